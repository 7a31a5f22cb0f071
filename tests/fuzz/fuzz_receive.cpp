// Random chunks of received bytes in every state of the link, mixed with the handshake
// reply, signal line fragments and images with and without their marker: no crash, no hang,
// no read outside the buffers, and the idle buffer stays bounded.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "tests/support/LinkRig.h"

using namespace std::chrono_literals;

namespace {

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

void EnterState(TLinkRig& rig, uint8_t state) {
    switch (state % 5) {
        case 0:  // idle
            break;
        case 1:  // signal watch
            rig.Link.BleggiGSMClick();
            break;
        case 2:  // handshake
            rig.Link.BleggiClick();
            break;
        case 3:  // reading
            rig.Link.BleggiClick();
            rig.Port.Receive("AT+Connesso");
            rig.Clock.Advance(5000ms);
            break;
        case 4:  // after a read
            rig.Link.BleggiClick();
            rig.Port.Receive("AT+Connesso");
            rig.Clock.Advance(5000ms);
            rig.Port.Receive(ImageWithMarker());
            break;
    }
}

// Returns true when the link handled received bytes (a closed port delivers nothing).
bool Receive(TLinkRig& rig, QByteArrayView bytes) {
    rig.Port.Inject(bytes);
    return rig.Port.DeliverReceiveEvent();
}

// Returns true when the step delivered received bytes to the link.
bool Step(TLinkRig& rig, TScript& script) {
    switch (script.Byte() % 10) {
        case 0:
            return Receive(rig, "\r\nAT+Connesso\r\n");
        case 1:
            return Receive(rig, "+CSQ: " + script.Bytes(script.Byte() % 8));
        case 2:
            return Receive(rig, ImageWithMarker().left(script.Byte() * 160));
        case 3:
            return Receive(rig, ImageWithoutMarker());
        case 4:
            rig.Clock.Advance(std::chrono::milliseconds(script.Byte() * 50));
            return false;
        case 5:
            rig.Link.BResetClick();
            return false;
        case 6:
            EnterState(rig, script.Byte());
            return false;
        default:
            return Receive(rig, script.Bytes(script.Byte()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TScript script(data, size);
    TLinkRig rig;
    EnterState(rig, script.Byte());
    while (!script.AtEnd()) {
        const bool wasIdle = !rig.Link.RxActive();
        const bool received = Step(rig, script);
        if (rig.View.TransferProgress < 0 || rig.View.TransferProgress > TEepromImage::Size) {
            abort();
        }
        // Input that nothing processes is kept only in its most recent part.
        if (received && wasIdle && !rig.Link.RxActive() &&
            rig.Link.RxBuffer().size() > TDeviceLink::IdleBufferLimit) {
            abort();
        }
    }
    return 0;
}
