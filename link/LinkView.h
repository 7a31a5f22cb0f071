#pragma once

#include <QByteArray>
#include <QString>

class TError;

// Where the link is, derived from its five flags and, where they cannot tell, from how far the
// running sequence has got. Whatever needs to follow the link (the command-line tool, a test)
// follows this and the outcomes, never the bytes on the wire or the texts shown.
enum class TLinkPhase {
    Idle,             // nothing awaited; the dialer holds no link from us
    Connecting,       // the connect command is out and its reply awaited
    Linked,           // the reply came; the transfer starts when the link-wait timer fires
    Reading,          // the read command is out and the image arriving
    Writing,          // the write command is out: the image's blocks, then the pause after them
    ClosingWait,      // a transfer's disconnect command is out: the wait before the buttons
    FailedHandshake,  // no reply in time: the disconnect command is out, the wait before RIPROVA
    SignalWatch,      // receive processing on without a transfer: readings are shown
    Uninitialised,    // the image came without its marker; the read waits until Reset
};

// True in the phases where a connect command went out and no disconnect command since.
constexpr bool HoldsLink(TLinkPhase phase) {
    switch (phase) {
        case TLinkPhase::Connecting:
        case TLinkPhase::Linked:
        case TLinkPhase::Reading:
        case TLinkPhase::Writing:
        case TLinkPhase::Uninitialised:
            return true;
        case TLinkPhase::Idle:
        case TLinkPhase::ClosingWait:
        case TLinkPhase::FailedHandshake:
        case TLinkPhase::SignalWatch:
            break;
    }
    return false;
}

// How a link operation ended. Whatever needs the result of a read or a write (the
// command-line tool, a benchmark) acts on this, never on the texts the link shows.
enum class TLinkOutcome {
    Done,           // a read decoded its image, or a write ended; the closing wait is over
    NoAnswer,       // no handshake reply: the failure path ran to its end
    Uninitialised,  // the image arrived without its marker ("EEPROM NON INIZIALIZZATA!")
    WriteRefused,   // the port refused the write command ("SCRITTURA NON RIUSCITA")
    PortError,      // a port failure ended the operation; the error itself goes to the caller,
                    // or to HandlerFailed when the event loop ran the handler
};

// The link's handlers that the event loop runs. Nobody called them, so an error that leaves
// one has no caller to go to.
enum class TLinkEvent {
    TimerExpiry,    // TimerAttConnTimer
    ReceivedBytes,  // ComPort1RxChar
};

// What the link may do with the window: the few controls it writes and the two services
// it asks for. The window implements it; tests and the command-line tool have their own.
class ILinkView {
public:
    virtual ~ILinkView() = default;

    // LabelCom: shows the port the link has selected; the link keeps the name itself.
    virtual void SetPortCaption(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;  // Label13
    virtual void SetLinkText(const QString& text) = 0;    // Label17
    virtual void SetSignalText(const QString& text) = 0;  // Label18

    // ProgressBar1 (0..32768). The link keeps the position itself and never passes more
    // than the maximum.
    virtual void SetTransferProgress(int position) = 0;
    // ProgressBar2 (0..100): lime bar; positions above the maximum show a full bar.
    virtual void SetSignalLevel(int position) = 0;

    // Bleggi, BScrivi and BCom, always the three together.
    virtual void SetLinkButtonsEnabled(bool enabled) = 0;
    // ENome and ENumero, emptied by Reset.
    virtual void ClearEditors() = 0;

    // Every change of the phase, as the step that makes it is done: Connecting once the
    // connect command is out, Reading and Writing once their command is, ClosingWait and
    // FailedHandshake once the disconnect command is. A failure leaves the phase where the
    // operation had got to.
    virtual void PhaseChanged(TLinkPhase phase) = 0;
    // The bytes of an image the link decoded, as they arrived (at most TEepromImage::Size), as
    // soon as it is decoded: before the disconnect command goes out, so that no wait in which
    // the operation can end lies between the image and whoever keeps it. After a read command
    // that is the dialer's memory; an image's worth that came during a handshake is reported
    // too (in the connecting phase, never the reading one).
    virtual void ImageReceived(const QByteArray& image) = 0;

    // Reported at the end of a read or a write, at each of their failures, and whenever a
    // port failure leaves a click's handler, the timer's or a receive event. An image without
    // its marker reports again with every receive event that checks it.
    virtual void OperationEnded(TLinkOutcome outcome) = 0;
    // The one way out for an error that leaves a handler the event loop runs, reported after
    // the outcome. The window shows a timer's in the error box and a receive event's nowhere;
    // the command-line tool ends with either. After a receive event's the port delivers no
    // further receive events until it is opened again.
    virtual void HandlerFailed(TLinkEvent event, const TError& error) = 0;

    // Paints every pending change before returning.
    virtual void RepaintNow() = 0;
    // Handles queued input, timer expiries and pending receive events before returning.
    virtual void ProcessMessages() = 0;
};
