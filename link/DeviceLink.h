#pragma once

#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <memory>

#include "link/EepromLayout.h"
#include "link/LinkView.h"

class ILinkClock;
class IOneShotTimer;
class ISerialPort;
struct TConfiguration;

// The serial link to the dialer: handshake, link-wait timer, receive handling, the read
// and write transfers and the signal readout. Port failures raise TError and end the
// operation at that step.
//
// The operations keep the names of the window's handlers that run them (BleggiClick for
// "Leggi", BScriviClick for "Scrivi", TimerAttConnTimer for the link-wait timer,
// ComPort1RxChar for received bytes, ...), so each one traces back to the window it was built
// for; every caller uses the same names. The link tells its view where it is (TLinkPhase) and
// how each operation ended (TLinkOutcome).
//
// The handlers the event loop runs (the link-wait timer's expiry, a receive event) raise to
// nobody: an error that leaves one goes to the view (ILinkView::HandlerFailed), the one route
// that the window and the command-line tool each plug into.
class TDeviceLink {
public:
    // While receive processing is off, only this much of the most recent input is kept.
    static constexpr int IdleBufferLimit = 64 * 1024;
    // Once more than this many bytes have arrived while receive processing is on, the image
    // counts as complete.
    static constexpr int ImageCompleteAfter = 32766;
    // RxBuffer never holds more: what was kept while nothing processed the input, plus less
    // than an image received since. An image refused for its marker keeps only its first
    // TEepromImage::Size characters.
    static constexpr int RxBufferLimit = IdleBufferLimit + ImageCompleteAfter;
    // The transfer progress counts the image's bytes: the first bar's maximum.
    static constexpr int TransferProgressMaximum = EepromLayout::ImageSize;
    // A write sends the image in this many equal blocks. While they go out the transfer
    // progress is the count of the image's bytes handed to the port, the block under way
    // included.
    static constexpr int WriteBlockCount = 128;

    TDeviceLink(ISerialPort& port, ILinkClock& clock, ILinkView& view,
                TConfiguration& configuration);
    ~TDeviceLink();

    // Link side of start-up. Everything the link holds starts over, so a link started again
    // is in the same state as a new one; the selected port is the port's name.
    void FormCreate();
    void FormClose();  // closes the port

    void BComClick();  // the next of "COM1" to "COM8"
    void BleggiClick();
    void BScriviClick();
    void BleggiGSMClick();
    void BResetClick();  // link and model side; asks the view to empty the editors
    void TimerAttConnTimer();
    void ComPort1RxChar(int count);

    // The port the next operation opens, shown in LabelCom. A caller other than the window may
    // name any port; the window changes it only through BComClick.
    const QString& SelectedPort() const { return selectedPort_; }
    void SelectPort(const QString& name);

    // The phase last reported to the view.
    TLinkPhase Phase() const { return phase_; }

    // For a caller that must stop now, wherever the link is: sends the disconnect command when
    // the phase says the dialer may hold a link and the port is open, and leaves the link idle
    // with its timer off; the port stays as it is. Returns whether the command went out; a
    // failure to send it raises, with the link idle all the same.
    bool DisconnectAtOnce();

    // State, for the tests.
    const QString& RxBuffer() const { return rxBuffer_; }
    int RxTotal() const { return rxTotal_; }
    bool RxActive() const { return rxActive_; }
    bool AwaitingHandshake() const { return awaitingHandshake_; }
    bool LinkUp() const { return linkUp_; }
    bool ReadPending() const { return readPending_; }
    bool WritePending() const { return writePending_; }
    bool TimerRunning() const;
    int TransferProgress() const { return transferProgress_; }

private:
    // How far a sequence has got where the flags cannot tell.
    enum class TStage {
        None,
        Reading,      // the read command went out
        Writing,      // the write command went out
        ClosingWait,  // a transfer's disconnect command went out
        FailedWait,   // the failure path's disconnect command went out
        Refused,      // an image came without its marker
    };

    void OpenSelectedPort();
    void SendCommand(QByteArrayView command);
    void ResetAccumulator();
    void Accumulate(QByteArrayView bytes);
    void EnableTimerAttConn();
    void RunTimerEvent();
    void RunReceiveEvent(int count);
    void FailedHandshake();
    void ReadStart();
    void WriteStart();
    void SendImageBlocks(const QByteArray& image);
    void SleepUntil(std::chrono::microseconds moment);
    void CompleteImage();
    void ReadSignalLevel();
    void SetTransferProgress(int position);
    void AdvanceTransferProgress(int step);
    TLinkPhase DerivedPhase() const;
    // Tells the view the phase when it changed.
    void PublishPhase();
    void EnterStage(TStage stage);

    ISerialPort& port_;
    ILinkClock& clock_;
    ILinkView& view_;
    TConfiguration& configuration_;
    std::unique_ptr<IOneShotTimer> timerAttConn_;

    QString selectedPort_;
    QString rxBuffer_;
    int rxTotal_ = 0;
    // Characters trimmed from the front of rxBuffer_ since it was last emptied.
    qint64 rxDropped_ = 0;
    bool rxActive_ = false;
    bool awaitingHandshake_ = false;
    bool linkUp_ = false;
    bool readPending_ = false;
    bool writePending_ = false;
    TStage stage_ = TStage::None;
    TLinkPhase phase_ = TLinkPhase::Idle;
    int transferProgress_ = 0;
};
