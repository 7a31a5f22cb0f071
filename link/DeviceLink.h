#pragma once

#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <memory>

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
// for. Other callers use the entry points named for what they do, which run the same handlers.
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
    static constexpr int TransferProgressMaximum = 32768;

    TDeviceLink(ISerialPort& port, ILinkClock& clock, ILinkView& view,
                TConfiguration& configuration);
    ~TDeviceLink();

    // Entry points for callers other than the window.
    void StartUp() { FormCreate(); }
    void StartRead() { BleggiClick(); }
    void StartWrite() { BScriviClick(); }
    void WatchSignal() { BleggiGSMClick(); }
    // Ends any link the dialer holds; the configuration takes the Reset defaults.
    void Reset() { BResetClick(); }

    // Link side of start-up. Everything the link holds starts over, so a link started again
    // is in the same state as a new one.
    void FormCreate();
    void FormClose();  // closes the port

    void BComClick();
    void BleggiClick();
    void BScriviClick();
    void BleggiGSMClick();
    void BResetClick();  // link and model side; asks the view to empty the editors
    void TimerAttConnTimer();
    void ComPort1RxChar(int count);

    // State, for the tests and the command-line tool.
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

    ISerialPort& port_;
    ILinkClock& clock_;
    ILinkView& view_;
    TConfiguration& configuration_;
    std::unique_ptr<IOneShotTimer> timerAttConn_;

    QString rxBuffer_;
    int rxTotal_ = 0;
    // Characters trimmed from the front of rxBuffer_ since it was last emptied.
    qint64 rxDropped_ = 0;
    bool rxActive_ = false;
    bool awaitingHandshake_ = false;
    bool linkUp_ = false;
    bool readPending_ = false;
    bool writePending_ = false;
    int transferProgress_ = 0;
};
