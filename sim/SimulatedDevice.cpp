/*
 * Plays the dialer's end of a serial line on one thread, which owns the protocol state and sleeps
 * until something is due. Bytes read from the terminal go through Receive() to Interpret(), which
 * looks for commands, or to Store() while an image is arriving. Answers are queued by Send() and
 * leave through SendDueBytes() at the line rate, so reading goes on while an image is sent.
 * Results reach other threads through a mutex or atomics. The public class forwards to the runner
 * that Start() makes; it stays after Stop(), so the results can still be read.
 */
#include "sim/SimulatedDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "file/AtomicFile.h"
#include "link/EepromImage.h"
#include "link/LinkProtocol.h"
#include "model/Error.h"
#include "sim/DeviceImages.h"
#include "sim/PseudoTerminal.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A write that stops for this long (scaled, but never less than the real minimum) is given up.
constexpr auto kAbandonedWriteSilence = 10000ms;
constexpr auto kAbandonedWriteMinimum = 1000ms;
// Longest sleep of the device thread when nothing is due.
constexpr auto kIdleWait = 100ms;
// Must be at least as long as the longest command Interpret() looks for: a longer one could never
// match.
constexpr qsizetype kCommandWindow = 16;
// At 9600 baud this gives 960 bytes a second, so an image of 32768 bytes takes about 34 seconds.
constexpr int kBitsPerByte = 10;
// What a flooding dialer keeps ready to send.
constexpr qsizetype kFloodChunk = 4096;

}  // namespace

class TSimulatedDevice::TRunner {
public:
    TRunner(const TSimulatedDeviceOptions& options, std::function<void(const QString&)> onEvent)
        : options_(options), onEvent_(std::move(onEvent)) {
        memory_ = options_.Image.isEmpty() ? DeviceImages::Configured() : options_.Image;
        // Read before the pipe is made: when a constructor throws, the destructor does not run,
        // and descriptors opened by then would stay open.
        if (!options_.StatePath.isEmpty() && QFileInfo::exists(options_.StatePath)) {
            memory_ = DeviceImages::Read(options_.StatePath);
        }
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw TError(QStringLiteral("Cannot start the simulated device"));
        }
        // Computed in seconds as a double, since whole milliseconds would turn 1.04 ms into 1. A
        // tiny TimeScale can round it to zero, which SendDueBytes() takes as no pacing.
        byteTime_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            double(kBitsPerByte) / std::max(1, options_.BaudRate) * options_.TimeScale));
        // With a TimeScale of 0.01 the scaled silence would be 100 ms, so the minimum of 1000 ms
        // applies; with 0.5 it is 5000 ms.
        abandonSilence_ =
            std::max(Scaled(kAbandonedWriteSilence), Clock::duration(kAbandonedWriteMinimum));
        start_ = Clock::now();
        nextSendAt_ = start_;
        if (options_.SignalPeriod) {
            nextSignalAt_ = start_ + Scaled(*options_.SignalPeriod);
        }
        if (options_.FloodAfterSent == 0) {
            StartFlood();
        }
        // Last, because the new thread uses the members set above without a lock.
        thread_ = std::thread([this] { Run(); });
    }

    ~TRunner() {
        Stop();
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    // A second call returns at once, as a joined thread is no longer joinable. Not to be called
    // from the event handler on the device thread, which would then wait for itself.
    void Stop() {
        if (!thread_.joinable()) {
            return;
        }
        // Set before the byte is written, so the loop sees it when ppoll() wakes; the byte cuts
        // short a sleep of up to 100 ms.
        stopping_ = true;
        const char wake = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &wake, 1);
        thread_.join();
    }

    QString PortPath() const { return terminal_.SlavePath(); }

    std::vector<TReceivedByte> ReceivedBytes() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }
    QByteArray StoredImage() const {
        const std::lock_guard lock(mutex_);
        return storedImage_;
    }
    int StoredImageCount() const { return storedCount_; }
    int ConnectCount() const { return connectCount_; }
    int DisconnectCount() const { return disconnectCount_; }
    bool Vanished() const { return vanished_; }

private:
    Clock::duration Scaled(std::chrono::milliseconds duration) const {
        return std::chrono::duration_cast<Clock::duration>(duration * options_.TimeScale);
    }

    // Replaced in one step, so an interrupted run leaves the previous memory whole.
    void SaveState() const {
        // A failure is told, not thrown: an exception leaving the device thread would end the
        // process. The new image stays in use and still counts as stored.
        try {
            WriteFileAtomically(options_.StatePath, memory_);
        } catch (const TError& error) {
            Event(QStringLiteral("cannot keep the memory in %1: %2")
                      .arg(options_.StatePath, error.Message()));
            return;
        }
        Event(QStringLiteral("memory kept in %1").arg(options_.StatePath));
    }

    // Called with mutex_ released, so a handler may ask for the stored image or the received
    // bytes. The caller waits for it, so a slow handler holds up the line.
    void Event(const QString& text) const {
        if (onEvent_) {
            onEvent_(text);
        }
    }

    void Run() {
        char buffer[4096];
        while (!stopping_) {
            const auto now = Clock::now();
            // Before SendDueBytes(), so that an answer queued now can start on its way in the same
            // pass.
            RunDueActions(now);
            SendDueBytes(now);
            pollfd descriptors[] = {{terminal_.MasterDescriptor(), POLLIN, 0},
                                    {wake_[0], POLLIN, 0}};
            const timespec timeout = TimeUntilNextAction(now);
            if (::ppoll(descriptors, 2, &timeout, nullptr) <= 0) {
                continue;
            }
            const auto arrived = Clock::now();
            if (descriptors[0].revents & POLLIN) {
                const ssize_t count = ::read(terminal_.MasterDescriptor(), buffer, sizeof buffer);
                if (count > 0) {
                    Receive(QByteArrayView(buffer, count), arrived);
                }
            }
        }
    }

    // Takes the earliest of what is pending, at most 100 ms away: a byte due in 1 ms and an answer
    // in 50 ms give {0, 1000000}. A time already past gives zero, as ppoll() refuses a negative
    // timeout.
    timespec TimeUntilNextAction(Clock::time_point now) const {
        Clock::time_point next = now + kIdleWait;
        if (!output_.isEmpty()) {
            // When the terminal is full the bytes are due already: try again shortly.
            next = std::min(next, terminalFull_ ? std::max(nextSendAt_, now + 1ms) : nextSendAt_);
        }
        if (replyAt_) {
            next = std::min(next, *replyAt_);
        }
        if (nextSignalAt_) {
            next = std::min(next, *nextSignalAt_);
        }
        if (storing_) {
            next = std::min(next, lastStoredByteAt_ + abandonSilence_);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(next - now, Clock::duration::zero()));
        return timespec{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
    }

    void RunDueActions(Clock::time_point now) {
        if (replyAt_ && now >= *replyAt_) {
            replyAt_.reset();
            Send(options_.Reply, now);
            Event(QStringLiteral("answering the connect command"));
        }
        // A line that falls due while a link is up is dropped, not queued. The next time follows
        // the planned one but is never in the past: with a period of 1000 ms, a line planned for
        // 1000 and handled at 3500 puts the next at 3500, so missed lines are not all made up.
        if (nextSignalAt_ && now >= *nextSignalAt_) {
            // Quiet while a link is up, so a reading never lands inside a transfer.
            if (!linked_ && output_.isEmpty()) {
                Send(QStringLiteral("+CSQ: %1,99\r\n").arg(options_.SignalLevel).toLatin1(), now);
            }
            *nextSignalAt_ = std::max(*nextSignalAt_ + Scaled(*options_.SignalPeriod), now);
        }
        // memory_ is untouched, as Store() replaces it only with a complete image. From here on
        // bytes are read as commands again.
        if (storing_ && now - lastStoredByteAt_ > abandonSilence_) {
            storing_ = false;
            Event(QStringLiteral("write abandoned after %1 of %2 bytes")
                      .arg(store_.size())
                      .arg(TEepromImage::Size));
        }
    }

    void Send(QByteArrayView bytes, Clock::time_point now) {
        if (vanished_ || flooding_) {
            return;
        }
        // After an idle time the pace starts afresh: otherwise a second of silence at 9600 baud
        // would count as some 960 bytes already due and release them in a burst.
        if (output_.isEmpty()) {
            nextSendAt_ = std::max(nextSendAt_, now);
        }
        output_.append(bytes);
    }

    // Hands the terminal every byte whose time on the line has come.
    void SendDueBytes(Clock::time_point now) {
        if (output_.isEmpty() || now < nextSendAt_) {
            return;
        }
        qsizetype due = output_.size();
        // The byte at nextSendAt_ is itself due, hence the + 1: at 9600 baud and 5 ms late, 5 /
        // 1.04 gives 4, so 5 bytes go and nextSendAt_ moves on by 5.2 ms. Advancing from the
        // planned time keeps late wake-ups from lowering the rate.
        if (byteTime_ > Clock::duration::zero()) {
            due = std::min<qsizetype>(due, (now - nextSendAt_) / byteTime_ + 1);
        }
        // Both limits cut the write so that sentCount_ stops exactly at the chosen number: with a
        // limit of 100 and 97 sent, at most 3 bytes go.
        if (options_.VanishAfterSent) {
            due = std::min(due, *options_.VanishAfterSent - sentCount_);
        }
        if (options_.FloodAfterSent && !flooding_) {
            due = std::min(due, *options_.FloodAfterSent - sentCount_);
        }
        const ssize_t sent =
            due > 0 ? ::write(terminal_.MasterDescriptor(), output_.constData(), due) : 0;
        // A short or failed write leaves the rest queued. The flag makes TimeUntilNextAction()
        // wait at least 1 ms, where bytes already due would make the loop spin.
        terminalFull_ = sent < due;
        if (sent > 0) {
            output_.remove(0, sent);
            nextSendAt_ += sent * byteTime_;
            sentCount_ += sent;
        }
        if (options_.VanishAfterSent && sentCount_ >= *options_.VanishAfterSent) {
            Vanish();
        } else if (flooding_) {
            output_.append(QByteArray(kFloodChunk - output_.size(), options_.FloodByte));
        } else if (options_.FloodAfterSent && sentCount_ >= *options_.FloodAfterSent) {
            StartFlood();
        }
    }

    // Whatever the dialer was still to send gives way to the flood, which never runs out.
    void StartFlood() {
        flooding_ = true;
        output_ = QByteArray(kFloodChunk, options_.FloodByte);
        Event(QStringLiteral("flooding the line"));
    }

    void Vanish() {
        terminal_.Close();
        output_.clear();
        replyAt_.reset();
        vanished_ = true;
        Event(QStringLiteral("vanished"));
    }

    void Receive(QByteArrayView bytes, Clock::time_point arrived) {
        // With a limit of 100 and 90 received, a read of 20 bytes is cut to 10; the rest is
        // neither recorded nor interpreted.
        if (options_.VanishAfterReceived) {
            bytes =
                bytes.first(std::min(bytes.size(), *options_.VanishAfterReceived - receivedCount_));
        }
        receivedCount_ += bytes.size();
        if (options_.KeepReceived) {
            const std::lock_guard lock(mutex_);
            for (const char byte : bytes) {
                received_.push_back({byte, arrived - start_});
            }
        }
        // Decided for each byte, since one read can hold the end of the write command and the
        // start of the image, or the end of the image and the next command.
        for (const char byte : bytes) {
            if (storing_) {
                Store(byte, arrived);
            } else {
                Interpret(byte, arrived);
            }
        }
        if (options_.VanishAfterReceived && receivedCount_ >= *options_.VanishAfterReceived) {
            Vanish();
        }
    }

    void Store(char byte, Clock::time_point arrived) {
        store_.append(byte);
        lastStoredByteAt_ = arrived;
        if (store_.size() < TEepromImage::Size) {
            return;
        }
        storing_ = false;
        // The memory is kept before the image counts as stored, so whoever waits for the count
        // finds the state file already replaced.
        if (!options_.FixedImage) {
            memory_ = store_;
            if (!options_.StatePath.isEmpty()) {
                SaveState();
            }
        }
        {
            // Set before the count goes up, so whoever sees the new count also finds this image.
            const std::lock_guard lock(mutex_);
            storedImage_ = store_;
        }
        ++storedCount_;
        Event(QStringLiteral("image stored"));
    }

    void Interpret(char byte, Clock::time_point arrived) {
        // Matching the end of a sliding window finds a command after noise or split over several
        // reads. A match clears the window, so its bytes cannot count towards another command.
        command_.append(byte);
        if (command_.size() > kCommandWindow) {
            command_.remove(0, command_.size() - kCommandWindow);
        }
        if (command_.endsWith(LinkProtocol::ConnectCommand)) {
            // The link is up from the command, not from the answer, so signal lines stop even when
            // no answer is to come.
            linked_ = true;
            ++connectCount_;
            if (options_.ReplyDelay) {
                replyAt_ = arrived + Scaled(*options_.ReplyDelay);
            }
            Event(QStringLiteral("connect command"));
        } else if (command_.endsWith(LinkProtocol::ReadCommand)) {
            Send(memory_, arrived);
            Event(QStringLiteral("read command: sending the image"));
        } else if (command_.endsWith(LinkProtocol::WriteCommand)) {
            storing_ = true;
            store_.clear();
            // Counts the silence from the command, so a write whose first byte never comes is
            // given up too.
            lastStoredByteAt_ = arrived;
            Event(QStringLiteral("write command: storing the image"));
        } else if (command_.endsWith(LinkProtocol::DisconnectCommand)) {
            linked_ = false;
            ++disconnectCount_;
            Event(QStringLiteral("disconnect command"));
        } else {
            return;
        }
        command_.clear();
    }

    TSimulatedDeviceOptions options_;
    std::function<void(const QString&)> onEvent_;
    TPseudoTerminal terminal_;
    int wake_[2] = {-1, -1};
    // Started at the end of the constructor's body and joined in the destructor's, so the members
    // below exist as long as it runs.
    std::thread thread_;
    std::atomic<bool> stopping_ = false;

    // Owned by the device thread.
    Clock::time_point start_;
    Clock::duration byteTime_{};
    Clock::duration abandonSilence_{};
    QByteArray memory_;  // what a read sends
    QByteArray output_;
    Clock::time_point nextSendAt_;
    bool terminalFull_ = false;
    std::optional<Clock::time_point> replyAt_;
    std::optional<Clock::time_point> nextSignalAt_;
    QByteArray command_;
    bool linked_ = false;
    bool storing_ = false;
    QByteArray store_;
    Clock::time_point lastStoredByteAt_;
    qsizetype sentCount_ = 0;
    qsizetype receivedCount_ = 0;
    bool flooding_ = false;

    // Read by other threads.
    mutable std::mutex mutex_;
    std::vector<TReceivedByte> received_;
    QByteArray storedImage_;
    std::atomic<int> storedCount_ = 0;
    std::atomic<int> connectCount_ = 0;
    std::atomic<int> disconnectCount_ = 0;
    std::atomic<bool> vanished_ = false;
};

TSimulatedDevice::TSimulatedDevice(TSimulatedDeviceOptions options)
    : options_(std::move(options)) {}

// Defined here because the unique_ptr needs the complete TRunner to delete it.
TSimulatedDevice::~TSimulatedDevice() = default;

void TSimulatedDevice::SetEventHandler(std::function<void(const QString&)> handler) {
    eventHandler_ = std::move(handler);
}

// The runner takes copies of the options and the handler, so a handler set later is not heard. A
// second call does nothing, even after Stop(). If the runner's constructor throws, runner_ stays
// empty and Start() can be tried again.
void TSimulatedDevice::Start() {
    if (!runner_) {
        runner_ = std::make_unique<TRunner>(options_, eventHandler_);
    }
}

void TSimulatedDevice::Stop() {
    if (runner_) {
        runner_->Stop();
    }
}

QString TSimulatedDevice::PortPath() const {
    return runner_ ? runner_->PortPath() : QString();
}

std::vector<TReceivedByte> TSimulatedDevice::ReceivedBytes() const {
    return runner_ ? runner_->ReceivedBytes() : std::vector<TReceivedByte>();
}

QByteArray TSimulatedDevice::ReceivedData() const {
    QByteArray data;
    for (const TReceivedByte& received : ReceivedBytes()) {
        data.append(received.Byte);
    }
    return data;
}

QByteArray TSimulatedDevice::StoredImage() const {
    return runner_ ? runner_->StoredImage() : QByteArray();
}

int TSimulatedDevice::StoredImageCount() const {
    return runner_ ? runner_->StoredImageCount() : 0;
}
int TSimulatedDevice::ConnectCount() const {
    return runner_ ? runner_->ConnectCount() : 0;
}
int TSimulatedDevice::DisconnectCount() const {
    return runner_ ? runner_->DisconnectCount() : 0;
}
bool TSimulatedDevice::Vanished() const {
    return runner_ && runner_->Vanished();
}
