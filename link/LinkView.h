#pragma once

#include <QString>

// How a link operation ended. Whatever needs the result of a read or a write (the
// command-line tool, a benchmark) acts on this, never on the texts the link shows.
enum class TLinkOutcome {
    Done,           // a read decoded its image, or a write ended; the closing wait is over
    NoAnswer,       // no handshake reply: the failure path ran to its end
    Uninitialised,  // the image arrived without its marker ("EEPROM NON INIZIALIZZATA!")
    WriteRefused,   // the port refused the write command ("SCRITTURA NON RIUSCITA")
    PortError,      // a port failure ended the operation; the error itself is raised on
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

    // Paints every pending change before returning.
    virtual void RepaintNow() = 0;
    // Handles queued input, timer expiries and pending receive events before returning.
    virtual void ProcessMessages() = 0;
};
