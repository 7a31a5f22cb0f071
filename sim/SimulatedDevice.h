#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "link/LinkProtocol.h"

struct TSimulatedDeviceOptions {
    // Delay of the answer to the connect command; none: the dialer never answers.
    std::optional<std::chrono::milliseconds> ReplyDelay = std::chrono::milliseconds(200);
    // The answer to the connect command.
    QByteArray Reply =
        QByteArray(LinkProtocol::HandshakeReply.latin1(), LinkProtocol::HandshakeReply.size()) +
        "\r\n";
    // The memory the dialer starts with, sent after the read command until a write stores
    // another image; the configured image when empty.
    QByteArray Image;
    // Every read answers with Image, whatever a write stored since.
    bool FixedImage = false;
    // The memory is kept in this file across runs: when the file exists, Start() takes the
    // memory from it instead of Image; every image stored replaces it atomically.
    QString StatePath;
    // A signal line every period while no link is up; none: no signal lines.
    std::optional<std::chrono::milliseconds> SignalPeriod;
    int SignalLevel = 18;
    // Everything the dialer sends is paced at this rate, 10 bits a byte.
    int BaudRate = LinkProtocol::BaudRate;
    // Multiplies every delay, period and byte time of the dialer.
    double TimeScale = 1.0;
    // The dialer vanishes, as when it is unplugged, once it has sent or received this many
    // bytes in all: both ends of its line close and the port's path disappears.
    std::optional<qsizetype> VanishAfterSent;
    std::optional<qsizetype> VanishAfterReceived;
    // Once the dialer has sent this many bytes in all (0: from the start), it sends FloodByte
    // without end at its pace, and nothing else; it still takes what it receives.
    std::optional<qsizetype> FloodAfterSent;
    char FloodByte = '\0';
    // Every byte received is kept with its time, for ReceivedBytes() and ReceivedData(). Off,
    // nothing is kept per byte: a long session would otherwise grow without end.
    bool KeepReceived = false;
};
Q_DECLARE_METATYPE(TSimulatedDeviceOptions)

// One byte as the dialer received it, with its arrival time since Start().
struct TReceivedByte {
    char Byte;
    std::chrono::nanoseconds At;
};

// The dialer on a pseudo-terminal, played on a thread of its own so that it keeps reading
// while the program under test blocks. It answers the connect command with "AT+Connesso",
// sends its memory after the read command, stores the image that follows the write command
// as its memory, takes the disconnect command and reports its signal level while no link is
// up.
class TSimulatedDevice {
public:
    explicit TSimulatedDevice(TSimulatedDeviceOptions options = {});
    ~TSimulatedDevice();
    TSimulatedDevice(const TSimulatedDevice&) = delete;
    TSimulatedDevice& operator=(const TSimulatedDevice&) = delete;

    // Told, on the dialer's thread, what the dialer does; set before Start().
    void SetEventHandler(std::function<void(const QString&)> handler);

    // Creates the pseudo-terminal and starts playing; throws TError when there is none, or
    // when the state file exists but is no regular file, cannot be read or is not a whole image.
    void Start();
    void Stop();

    // The path the serial port opens, for example "/dev/pts/3".
    QString PortPath() const;

    // What was received, in order; empty unless the options keep it.
    std::vector<TReceivedByte> ReceivedBytes() const;
    QByteArray ReceivedData() const;
    // The last image stored completely after a write command; empty before the first.
    QByteArray StoredImage() const;
    int StoredImageCount() const;
    int ConnectCount() const;
    int DisconnectCount() const;
    bool Vanished() const;

private:
    class TRunner;
    TSimulatedDeviceOptions options_;
    std::function<void(const QString&)> eventHandler_;
    std::unique_ptr<TRunner> runner_;
};
