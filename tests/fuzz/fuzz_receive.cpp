// Random chunks of received bytes in every state of the link, mixed with the handshake reply,
// signal line fragments, images with and without their marker, floods, clicks and waits, with
// Reset and the signal Leggi also between the blocks of a write: no crash, no hang, no read
// outside the buffers, and the receive buffer never holds more than the state it is in may keep.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "link/LinkProtocol.h"
#include "tests/support/LinkRig.h"

using namespace std::chrono_literals;

namespace {

// What one input may do, so that every run stays quick: what the device sends adds up to
// enough to fill the largest buffer and pass it by an image, and the clicks that go over the
// whole model or run a transfer (Leggi, Scrivi, Reset) are a handful. Past two whole images and
// the commands of every click, the port fails its writes as a line that went away would: a write
// of the whole image is 128 blocks, each through the fake port's records.
constexpr qsizetype kReceiveBudget = TDeviceLink::RxBufferLimit + TEepromImage::Size;
constexpr int kClickBudget = 12;
constexpr int kCommandsPerClick = 4;
constexpr int kWriteBudget =
    2 * TEepromImage::Size / LinkProtocol::WriteBlockSize + kClickBudget * kCommandsPerClick;
constexpr qsizetype kFloodUnit = 1024;

const QByteArray& ImageWithMarker() {
    static const QByteArray image = SampleImage();
    return image;
}

const QByteArray& ImageWithoutMarker() {
    static const QByteArray image = QByteArray(ImageWithMarker()).replace(0, 1, "\n");
    return image;
}

// Reads the fuzzer's bytes as a script of what the device sends and the user does.
class TScript {
public:
    TScript(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    uint8_t Byte() { return AtEnd() ? 0 : data_[pos_++]; }
    QByteArray Bytes(size_t count) {
        count = std::min(count, size_ - pos_);
        QByteArray bytes(reinterpret_cast<const char*>(data_ + pos_), qsizetype(count));
        pos_ += count;
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void Require(bool condition) {
    if (!condition) {
        abort();
    }
}

// What each state may keep once a receive event has run, and what none may exceed.
void RequireBufferBound(const TDeviceLink& link, bool afterReceiveEvent) {
    qsizetype bound = TDeviceLink::RxBufferLimit;
    if (afterReceiveEvent && !link.RxActive()) {
        bound = TDeviceLink::IdleBufferLimit;
    } else if (link.RxActive() && link.RxTotal() > TDeviceLink::ImageCompleteAfter) {
        bound = TEepromImage::Size;
    }
    Require(link.RxBuffer().size() <= bound);
}

class TRun {
public:
    TRun(TLinkRig& rig, const uint8_t* data, size_t size) : rig_(rig), script_(data, size) {
        // The window lets its messages run between the blocks of a write: received bytes, and
        // the two buttons that stay enabled then.
        rig_.View.OnProcessMessages = [this] { Guarded([this] { NestedStep(); }); };
    }
    ~TRun() { rig_.View.OnProcessMessages = nullptr; }
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

    void Play() {
        Guarded([this] { EnterState(script_.Byte()); });
        while (!script_.AtEnd()) {
            Guarded([this] { Step(); });
            Require(rig_.View.TransferProgress >= 0 &&
                    rig_.View.TransferProgress <= TEepromImage::Size);
            RequireBufferBound(rig_.Link, false);
        }
    }

private:
    // As the window's guard: a failure ends the handler, never the program.
    template <typename F>
    static void Guarded(F handler) {
        try {
            handler();
        } catch (const TError&) {
        }
    }

    bool Click() {
        if (clicksLeft_ == 0) {
            return false;
        }
        --clicksLeft_;
        return true;
    }

    void EnterState(uint8_t state) {
        if (!Click()) {
            return;
        }
        TDeviceLink& link = rig_.Link;
        switch (state % 8) {
            case 0:  // idle
                break;
            case 1:  // signal watch
                link.BleggiGSMClick();
                break;
            case 2:  // handshake for a read
                link.BleggiClick();
                break;
            case 3:  // handshake for a write
                link.BScriviClick();
                break;
            case 4:  // reading
                rig_.StartRead();
                break;
            case 5:  // after a read
                rig_.StartRead();
                Receive(ImageWithMarker());
                break;
            case 6:  // a whole write, the script going on between its blocks
                rig_.ConnectForWrite();
                rig_.RunTimer();
                break;
            case 7:  // another port
                link.BComClick();
                break;
        }
    }

    void Reset() {
        if (Click()) {
            rig_.Link.BResetClick();
        }
    }

    void Receive(QByteArrayView bytes) {
        bytes = bytes.first(std::min(bytes.size(), receiveLeft_));
        receiveLeft_ -= bytes.size();
        rig_.Port.Inject(bytes);
        if (rig_.Port.DeliverReceiveEvent()) {
            RequireBufferBound(rig_.Link, true);
        }
    }

    // Much the same text, over and over.
    void Flood() {
        const qsizetype size = std::min(kFloodUnit * (script_.Byte() + 1), receiveLeft_);
        QByteArray pattern = script_.Bytes(script_.Byte() % 16 + 1);
        if (pattern.isEmpty()) {
            pattern = "x";
        }
        Receive(pattern.repeated(size / pattern.size() + 1).first(size));
    }

    void Step() {
        switch (script_.Byte() % 13) {
            case 0:
                return Receive("\r\nAT+Connesso\r\n");
            case 1:
                return Receive("+CSQ: " + script_.Bytes(script_.Byte() % 8));
            case 2:
                return Receive(ImageWithMarker().left(script_.Byte() * 160));
            case 3:
                return Receive(ImageWithoutMarker());
            case 4:
                return rig_.Clock.Advance(std::chrono::milliseconds(script_.Byte() * 50));
            case 5:
                return Reset();
            case 6:
                return EnterState(script_.Byte());
            case 7:
                return Flood();
            default:
                return Receive(script_.Bytes(script_.Byte()));
        }
    }

    void NestedStep() {
        if (script_.AtEnd()) {
            return;
        }
        switch (script_.Byte() % 8) {
            case 0:
                return Reset();
            case 1:
                return rig_.Link.BleggiGSMClick();
            case 2:
                return Flood();
            case 3:
                return Receive("+CSQ: " + script_.Bytes(script_.Byte() % 8));
            case 4:
            case 5:
                return Receive(script_.Bytes(script_.Byte()));
            default:
                return;
        }
    }

    TLinkRig& rig_;
    TScript script_;
    qsizetype receiveLeft_ = kReceiveBudget;
    int clicksLeft_ = kClickBudget;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once; started again for every input as the window would start.
    static TLinkRig rig;
    rig.Restart();
    rig.Port.SetWriteFailure(QStringLiteral("Write budget spent"), kWriteBudget);
    TRun(rig, data, size).Play();
    return 0;
}
