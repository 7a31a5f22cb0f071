#pragma once

#include <QString>
#include <memory>

class ILinkClock;
class ILinkView;
class IOneShotTimer;
class ISerialPort;
class TDeviceSettings;
class TNumberDirectory;

// The serial link to the dialer: handshake, link-wait timer, receive handling, the read
// and write transfers and the signal readout. Its operations keep the names of the window
// handlers that run them. Port failures raise TError and end the operation at that step.
class TDeviceLink {
public:
    TDeviceLink(ISerialPort& port, ILinkClock& clock, ILinkView& view, TDeviceSettings& settings,
                TNumberDirectory& directory);
    ~TDeviceLink();

    void FormCreate();  // link side of start-up
    void FormClose();   // closes the port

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

private:
    ISerialPort& port_;
    ILinkClock& clock_;
    ILinkView& view_;
    TDeviceSettings& settings_;
    TNumberDirectory& directory_;
    std::unique_ptr<IOneShotTimer> timerAttConn_;

    QString rxBuffer_;
    int rxTotal_ = 0;
    bool rxActive_ = false;
    bool awaitingHandshake_ = false;
    bool linkUp_ = false;
    bool readPending_ = false;
    bool writePending_ = false;
};
