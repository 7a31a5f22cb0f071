#pragma once

#include <QString>

class TError;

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

    virtual QString PortCaption() const = 0;  // LabelCom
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
