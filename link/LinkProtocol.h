#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <chrono>

// What travels between the program and the dialer. Commands end with LF before CR; the read
// and write commands carry a NUL after that.
namespace LinkProtocol {

inline constexpr QByteArrayView ConnectCommand{"AT+PC_CONN\n\r", 12};
inline constexpr QByteArrayView DisconnectCommand{"AT+PC_SCON\n\r", 12};
inline constexpr QByteArrayView ReadPrefix{"\r\0", 2};
inline constexpr QByteArrayView ReadCommand{"AT&R\n\r\0", 7};
inline constexpr QByteArrayView WriteCommand{"AT&S\n\r\0", 7};

// The dialer's answer to the connect command, anywhere in what it sends.
inline constexpr QLatin1StringView HandshakeReply{"AT+Connesso"};
// Starts a signal quality line: "+CSQ: 18,99".
inline constexpr QLatin1StringView SignalTag{"+CSQ:"};

// A write sends the image in blocks, each followed by a pause for the dialer to store it.
inline constexpr int WriteBlockSize = 256;
inline constexpr std::chrono::milliseconds WriteBlockPause{400};

// The line: 9600 baud, 10 bits a byte (a start bit, 8 data bits, a stop bit).
inline constexpr int BaudRate = 9600;
inline constexpr int BitsPerByte = 10;
// The time `bytes` take on the line, rounded up to the microsecond: 266667 us for a block.
constexpr std::chrono::microseconds LineTime(long long bytes) {
    return std::chrono::microseconds((bytes * BitsPerByte * 1000000 + BaudRate - 1) / BaudRate);
}

// The dialer must answer the connect command within this time.
inline constexpr std::chrono::milliseconds HandshakeTimeout{5000};

}  // namespace LinkProtocol
