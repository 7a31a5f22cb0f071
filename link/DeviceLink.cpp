#include "link/DeviceLink.h"

#include <QByteArrayView>
#include <climits>

#include "link/EepromImage.h"
#include "link/LinkClock.h"
#include "link/LinkProtocol.h"
#include "link/LinkView.h"
#include "link/PortNames.h"
#include "link/SerialPort.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "texts/Italian.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kReopenPause = 500ms;
constexpr auto kConnectingTextPause = 500ms;
constexpr auto kConnectedPause = 2000ms;
constexpr auto kFailedHandshakePause = 10000ms;
constexpr auto kResetPause = 2000ms;
constexpr auto kSignalPause = 2000ms;
constexpr auto kWriteCommandPause = 500ms;
constexpr auto kBeforeBlocksPause = 1000ms;
constexpr auto kAfterBlocksPause = 1000ms;
constexpr auto kDisconnectPause = 12000ms;

// A signal line is read once more than this many characters follow its '+'.
constexpr int kSignalLineMinimum = 11;
// From the '+' of "+CSQ:" to the level digits.
constexpr int kSignalFirstDigit = 6;
constexpr int kSignalSecondDigit = 7;
constexpr int kSignalScale = 3;

int SaturatingAdd(int a, qsizetype b) {
    return b > qsizetype(INT_MAX - a) ? INT_MAX : a + int(b);
}

bool IsDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// The bytes the accumulated characters arrived as: each one came from a byte of the page.
QByteArray ReceivedBytes(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes[i] = AnsiCodePage::PageByte(text[i]).value_or('?');
    }
    return bytes;
}

}  // namespace

static_assert(TDeviceLink::WriteBlockCount * LinkProtocol::WriteBlockSize == TEepromImage::Size);

TDeviceLink::TDeviceLink(ISerialPort& port, ILinkClock& clock, ILinkView& view,
                         TConfiguration& configuration)
    : port_(port),
      clock_(clock),
      view_(view),
      configuration_(configuration),
      timerAttConn_(clock.MakeTimer([this] { RunTimerEvent(); })) {
    port_.SetReceiveHandler([this](int count) { RunReceiveEvent(count); });
}

TDeviceLink::~TDeviceLink() {
    port_.SetReceiveHandler({});
}

bool TDeviceLink::TimerRunning() const {
    return timerAttConn_->IsActive();
}

void TDeviceLink::FormCreate() {
    timerAttConn_->Stop();
    rxActive_ = false;
    awaitingHandshake_ = false;
    linkUp_ = false;
    readPending_ = false;
    writePending_ = false;
    SelectPort(port_.PortName());
    ResetAccumulator();
    SetTransferProgress(0);
    EnterStage(TStage::None);
}

void TDeviceLink::FormClose() {
    port_.Close();
}

void TDeviceLink::SelectPort(const QString& name) {
    selectedPort_ = name;
    view_.SetPortCaption(selectedPort_);
}

void TDeviceLink::BComClick() {
    // The names in turn, compared exactly; after the last, or from any other name, the first.
    const QStringList names = PortNames::ComPortNames();
    const qsizetype current = names.indexOf(selectedPort_);
    SelectPort(names.value(current + 1, names.first()));
}

void TDeviceLink::BleggiClick() try {
    port_.Close();
    clock_.Sleep(kReopenPause);
    OpenSelectedPort();

    rxActive_ = false;
    awaitingHandshake_ = true;
    readPending_ = true;
    writePending_ = false;

    view_.SetStatusText(Italian::Connecting());
    ResetAccumulator();
    clock_.Sleep(kConnectingTextPause);
    view_.SetStatusText(QString());

    SetTransferProgress(0);

    configuration_.ClearForDeviceRead();

    rxActive_ = true;
    linkUp_ = false;

    EnableTimerAttConn();
    SendCommand(LinkProtocol::ConnectCommand);
    EnterStage(TStage::None);
} catch (const TError&) {
    view_.OperationEnded(TLinkOutcome::PortError);
    throw;
}

void TDeviceLink::BScriviClick() try {
    port_.Close();
    clock_.Sleep(kReopenPause);
    OpenSelectedPort();

    // A reply left by an earlier attempt stays to be found; but hours of readings kept after
    // a read would count as a complete image at the first byte and stop the write.
    if (!rxActive_ && rxTotal_ > ImageCompleteAfter) {
        ResetAccumulator();
    }
    awaitingHandshake_ = true;
    readPending_ = false;
    writePending_ = true;
    rxActive_ = true;
    linkUp_ = false;

    EnableTimerAttConn();
    SendCommand(LinkProtocol::ConnectCommand);
    EnterStage(TStage::None);
} catch (const TError&) {
    view_.OperationEnded(TLinkOutcome::PortError);
    throw;
}

void TDeviceLink::BleggiGSMClick() try {
    OpenSelectedPort();
    // Hours of readings kept after a read would pass for a complete image instead of being
    // shown; fewer are shown as they are.
    if (!rxActive_ && rxTotal_ > ImageCompleteAfter) {
        ResetAccumulator();
    }
    rxActive_ = true;
    PublishPhase();
} catch (const TError&) {
    view_.OperationEnded(TLinkOutcome::PortError);
    throw;
}

void TDeviceLink::BResetClick() try {
    ResetAccumulator();
    port_.SetPortName(selectedPort_);
    port_.Close();

    SetTransferProgress(0);
    view_.SetStatusText(QString());

    configuration_.ApplyResetDefaults();
    view_.ClearEditors();

    OpenSelectedPort();
    SendCommand(LinkProtocol::DisconnectCommand);

    rxActive_ = false;
    awaitingHandshake_ = false;
    EnterStage(TStage::None);

    view_.SetLinkText(Italian::LinkDown());
    view_.RepaintNow();

    clock_.Sleep(kResetPause);

    SetTransferProgress(0);
    view_.SetSignalLevel(0);
    ResetAccumulator();

    view_.SetLinkButtonsEnabled(true);
    port_.Close();
} catch (const TError&) {
    // The dialer is out of reach (unplugged, its port gone or held), but the window's side of
    // the link goes idle all the same: with the link buttons left off, no other port could be
    // chosen and nothing read again until the program restarts.
    rxActive_ = false;
    awaitingHandshake_ = false;
    EnterStage(TStage::None);
    view_.SetLinkText(Italian::LinkDown());
    view_.SetLinkButtonsEnabled(true);
    view_.OperationEnded(TLinkOutcome::PortError);
    throw;
}

void TDeviceLink::RunTimerEvent() {
    if (const std::optional<TError> error = ErrorLeaving([this] { TimerAttConnTimer(); })) {
        view_.HandlerFailed(TLinkEvent::TimerExpiry, *error);
    }
}

// The error goes on to the port too: that is what stops its receive events until it is
// opened again.
void TDeviceLink::RunReceiveEvent(int count) {
    if (const std::optional<TError> error =
            ErrorLeaving([this, count] { ComPort1RxChar(count); })) {
        view_.HandlerFailed(TLinkEvent::ReceivedBytes, *error);
        throw *error;
    }
}

void TDeviceLink::TimerAttConnTimer() try {
    timerAttConn_->Stop();
    if (!linkUp_) {
        FailedHandshake();
        return;
    }
    if (readPending_) {
        ReadStart();
    }
    if (writePending_) {
        WriteStart();
    }
} catch (const TError&) {
    view_.OperationEnded(TLinkOutcome::PortError);
    throw;
}

void TDeviceLink::FailedHandshake() {
    timerAttConn_->Stop();
    view_.SetStatusText(Italian::ConnectionFailed());
    view_.SetLinkButtonsEnabled(false);
    view_.RepaintNow();

    OpenSelectedPort();
    SendCommand(LinkProtocol::DisconnectCommand);
    port_.Close();

    rxActive_ = false;
    awaitingHandshake_ = false;
    EnterStage(TStage::FailedWait);

    clock_.Sleep(kFailedHandshakePause);
    view_.SetStatusText(Italian::Retry());
    view_.SetLinkButtonsEnabled(true);
    EnterStage(TStage::None);
    view_.OperationEnded(TLinkOutcome::NoAnswer);
}

void TDeviceLink::ReadStart() {
    rxTotal_ = 0;
    SendCommand(LinkProtocol::ReadPrefix);
    SendCommand(LinkProtocol::ReadCommand);
    rxActive_ = true;
    view_.SetLinkButtonsEnabled(false);
    view_.SetStatusText(Italian::Reading());
    ResetAccumulator();
    readPending_ = false;
    EnterStage(TStage::Reading);
}

void TDeviceLink::WriteStart() {
    timerAttConn_->Stop();
    view_.SetStatusText(Italian::Writing());

    OpenSelectedPort();
    clock_.Sleep(kWriteCommandPause);
    rxTotal_ = 0;

    try {
        SendCommand(LinkProtocol::WriteCommand);
    } catch (const TError&) {
        view_.SetStatusText(Italian::WriteFailed());
        view_.OperationEnded(TLinkOutcome::WriteRefused);
        return;
    }
    EnterStage(TStage::Writing);

    clock_.Sleep(kWriteCommandPause);
    const QByteArray image = TEepromImage::Encode(configuration_);

    view_.SetLinkButtonsEnabled(false);
    view_.SetLinkText(Italian::LinkUp());
    view_.RepaintNow();

    clock_.Sleep(kBeforeBlocksPause);
    SetTransferProgress(0);

    SendImageBlocks(image);

    clock_.Sleep(kAfterBlocksPause);
    writePending_ = false;

    OpenSelectedPort();
    SendCommand(LinkProtocol::DisconnectCommand);

    rxActive_ = false;
    awaitingHandshake_ = false;
    EnterStage(TStage::ClosingWait);

    port_.SetPortName(selectedPort_);
    port_.Close();
    ResetAccumulator();

    clock_.Sleep(kDisconnectPause);

    SetTransferProgress(0);
    view_.SetLinkText(Italian::LinkDown());
    view_.SetStatusText(QString());
    view_.SetLinkButtonsEnabled(true);
    EnterStage(TStage::None);
    view_.OperationEnded(TLinkOutcome::Done);
}

// The dialer acknowledges nothing: it is paced by the pause after each block alone. A driver
// can report a write done while its buffers still hold much of the block (a USB adapter, a
// pseudo-terminal), so the pause begins no sooner than the block can have left the line.
void TDeviceLink::SendImageBlocks(const QByteArray& image) {
    for (qsizetype offset = 0; offset < image.size(); offset += LinkProtocol::WriteBlockSize) {
        AdvanceTransferProgress(LinkProtocol::WriteBlockSize);
        const QByteArrayView block =
            QByteArrayView(image).sliced(offset, LinkProtocol::WriteBlockSize);
        const std::chrono::microseconds started = clock_.Now();
        port_.Write(block);
        SleepUntil(started + LinkProtocol::LineTime(block.size()));
        clock_.Sleep(LinkProtocol::WriteBlockPause);
        view_.ProcessMessages();
        view_.RepaintNow();
    }
}

// In whole milliseconds, rounded up: never sooner.
void TDeviceLink::SleepUntil(std::chrono::microseconds moment) {
    const std::chrono::microseconds left = moment - clock_.Now();
    if (left > std::chrono::microseconds::zero()) {
        clock_.Sleep(std::chrono::ceil<std::chrono::milliseconds>(left));
    }
}

void TDeviceLink::ComPort1RxChar(int count) try {
    const QByteArray bytes = port_.Read(count);
    rxTotal_ = SaturatingAdd(rxTotal_, bytes.size());
    Accumulate(bytes);

    if (!rxActive_) {
        return;
    }
    AdvanceTransferProgress(int(bytes.size()));

    if (rxTotal_ > ImageCompleteAfter) {
        CompleteImage();
        return;
    }
    if (!awaitingHandshake_) {
        ReadSignalLevel();
        return;
    }
    if (rxBuffer_.contains(LinkProtocol::HandshakeReply)) {
        awaitingHandshake_ = false;
        linkUp_ = true;
        rxActive_ = false;
        EnterStage(TStage::None);
        view_.SetStatusText(Italian::Connected());
        view_.SetLinkText(Italian::LinkUp());
        clock_.Sleep(kConnectedPause);
        view_.SetStatusText(QString());
        ResetAccumulator();
    }
} catch (const TError&) {
    view_.OperationEnded(TLinkOutcome::PortError);
    throw;
}

void TDeviceLink::CompleteImage() {
    if (!TEepromImage::Decode(rxBuffer_, configuration_)) {
        view_.SetStatusText(Italian::Uninitialised());
        EnterStage(TStage::Refused);
        view_.OperationEnded(TLinkOutcome::Uninitialised);
        return;
    }
    const QByteArray image = ReceivedBytes(
        QStringView(rxBuffer_).first(std::min<qsizetype>(rxBuffer_.size(), TEepromImage::Size)));
    rxActive_ = false;
    ResetAccumulator();

    OpenSelectedPort();
    SendCommand(LinkProtocol::DisconnectCommand);

    rxActive_ = false;
    awaitingHandshake_ = false;
    ResetAccumulator();
    EnterStage(TStage::ClosingWait);
    view_.ImageReceived(image);

    clock_.Sleep(kDisconnectPause);

    SetTransferProgress(0);
    view_.SetStatusText(QString());
    view_.SetLinkText(Italian::LinkDown());
    view_.SetLinkButtonsEnabled(true);
    view_.RepaintNow();
    EnterStage(TStage::None);
    view_.OperationEnded(TLinkOutcome::Done);
}

// A level that is not made of digits has no meaning: the line is dropped like a shown one,
// so later readings are not stuck behind it.
void TDeviceLink::ReadSignalLevel() {
    const qsizetype index = rxBuffer_.indexOf(LinkProtocol::SignalTag);
    if (index < 0) {
        return;
    }
    // Positions count from the start of everything accumulated, dropped characters included.
    const qint64 position = qint64(index) + 1 + rxDropped_;
    if (qint64(rxTotal_) - position <= kSignalLineMinimum ||
        index + kSignalSecondDigit >= rxBuffer_.size()) {
        return;
    }
    const QChar first = rxBuffer_.at(index + kSignalFirstDigit);
    const QChar second = rxBuffer_.at(index + kSignalSecondDigit);
    const bool oneDigit = second == u',';
    if (!IsDigit(first) || (!oneDigit && !IsDigit(second))) {
        ResetAccumulator();
        return;
    }
    const int value = oneDigit ? first.digitValue() : 10 * first.digitValue() + second.digitValue();
    view_.SetSignalLevel(kSignalScale * value);
    view_.SetSignalText(Italian::SignalReading() + first + second);
    ResetAccumulator();
    clock_.Sleep(kSignalPause);
    view_.SetStatusText(QString());
}

void TDeviceLink::OpenSelectedPort() {
    port_.SetPortName(selectedPort_);
    port_.Open();
}

bool TDeviceLink::DisconnectAtOnce() {
    const bool held = HoldsLink(phase_) && port_.IsOpen();
    timerAttConn_->Stop();
    rxActive_ = false;
    awaitingHandshake_ = false;
    EnterStage(TStage::None);
    if (held) {
        SendCommand(LinkProtocol::DisconnectCommand);
    }
    return held;
}

// The stages come first: within a sequence they tell what the flags cannot (a read under way
// from a signal watch, a write from the link up before it). Outside one, the flags give the
// situations the link can be in; a running timer with the link up means a transfer is due,
// even after a Reset.
TLinkPhase TDeviceLink::DerivedPhase() const {
    switch (stage_) {
        case TStage::Reading:
            return TLinkPhase::Reading;
        case TStage::Writing:
            return TLinkPhase::Writing;
        case TStage::ClosingWait:
            return TLinkPhase::ClosingWait;
        case TStage::FailedWait:
            return TLinkPhase::FailedHandshake;
        case TStage::Refused:
            return TLinkPhase::Uninitialised;
        case TStage::None:
            break;
    }
    if (rxActive_ && awaitingHandshake_) {
        return TLinkPhase::Connecting;
    }
    if (linkUp_ && timerAttConn_->IsActive()) {
        return TLinkPhase::Linked;
    }
    return rxActive_ ? TLinkPhase::SignalWatch : TLinkPhase::Idle;
}

void TDeviceLink::EnterStage(TStage stage) {
    stage_ = stage;
    PublishPhase();
}

void TDeviceLink::PublishPhase() {
    const TLinkPhase phase = DerivedPhase();
    if (phase != phase_) {
        phase_ = phase;
        view_.PhaseChanged(phase_);
    }
}

// The port's write returns once the bytes have left it.
void TDeviceLink::SendCommand(QByteArrayView command) {
    port_.Write(command);
}

void TDeviceLink::EnableTimerAttConn() {
    // Enabling a running timer keeps its expiry: a second click does not postpone it.
    if (!timerAttConn_->IsActive()) {
        timerAttConn_->Start(LinkProtocol::HandshakeTimeout);
    }
}

void TDeviceLink::ResetAccumulator() {
    rxBuffer_.clear();
    rxTotal_ = 0;
    rxDropped_ = 0;
}

// Each state keeps what its checks can still read. While nothing processes the input, only its
// most recent part: a dialer that keeps reporting its signal after a read would otherwise grow
// the buffer without end. Once the image counts as complete, every further event decodes the
// same first characters again until something empties the buffer, and no signal line can be
// shown from past them (it needs 12 characters after its '+' before the count makes the image
// complete): only a whole image is kept. Any other state holds less than an image received since
// the count last started, on top of what was kept before it.
void TDeviceLink::Accumulate(QByteArrayView bytes) {
    if (rxActive_ && rxTotal_ > ImageCompleteAfter) {
        rxBuffer_.truncate(TEepromImage::Size);
        const qsizetype room = TEepromImage::Size - rxBuffer_.size();
        rxBuffer_ += AnsiCodePage::Decode(bytes.first(qMin(room, bytes.size())));
        return;
    }
    if (!rxActive_ && bytes.size() >= IdleBufferLimit) {
        // All that stays is the end of these bytes: nothing before it is decoded.
        const qsizetype skipped = bytes.size() - IdleBufferLimit;
        rxDropped_ += rxBuffer_.size() + skipped;
        rxBuffer_ = AnsiCodePage::Decode(bytes.sliced(skipped));
        return;
    }
    rxBuffer_ += AnsiCodePage::Decode(bytes);
    if (!rxActive_ && rxBuffer_.size() > IdleBufferLimit) {
        const qsizetype excess = rxBuffer_.size() - IdleBufferLimit;
        rxBuffer_.remove(0, excess);
        rxDropped_ += excess;
    }
}

void TDeviceLink::SetTransferProgress(int position) {
    transferProgress_ = position;
    view_.SetTransferProgress(transferProgress_);
}

void TDeviceLink::AdvanceTransferProgress(int step) {
    SetTransferProgress(qMin(TransferProgressMaximum, SaturatingAdd(transferProgress_, step)));
}
