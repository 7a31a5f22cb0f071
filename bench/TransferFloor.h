#pragma once

#include <chrono>

#include "link/EepromImage.h"
#include "link/LinkProtocol.h"

// The shortest time a read or a write can take, from the click to the window being ready
// again: the link's fixed waits plus the time the bytes need on a 9600 baud line
// (10 bits a byte: start, 8 data, stop). Waits that overlap another (the handshake's
// 2000 ms pause runs inside the 5000 ms link wait) count once.
namespace TransferFloor {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr Milliseconds OnTheLine(long long bytes) {
    return Milliseconds(1000.0 * double(bytes * LinkProtocol::BitsPerByte) /
                        LinkProtocol::BaudRate);
}

constexpr Milliseconds ReopenPause{500};
constexpr Milliseconds ConnectingTextPause{500};
constexpr Milliseconds LinkWait{LinkProtocol::HandshakeTimeout};
constexpr Milliseconds WriteCommandPause{500};
constexpr Milliseconds BeforeBlocksPause{1000};
constexpr Milliseconds AfterBlocksPause{1000};
constexpr Milliseconds DisconnectPause{12000};
constexpr int BlockCount = TEepromImage::Size / LinkProtocol::WriteBlockSize;

// The read ends at the byte that makes the image complete: the link decodes once more than
// 32766 bytes have arrived.
constexpr long long ReadImageBytes = 32767;

constexpr Milliseconds ReadWaits = ReopenPause + ConnectingTextPause + LinkWait + DisconnectPause;
constexpr Milliseconds ReadFromDevice = OnTheLine(ReadImageBytes);
constexpr Milliseconds ReadToDevice =
    OnTheLine(LinkProtocol::ReadPrefix.size() + LinkProtocol::ReadCommand.size() +
              LinkProtocol::DisconnectCommand.size());

constexpr Milliseconds WriteWaits =
    ReopenPause + LinkWait + WriteCommandPause + WriteCommandPause + BeforeBlocksPause +
    Milliseconds(LinkProtocol::WriteBlockPause) * BlockCount + AfterBlocksPause + DisconnectPause;
// The link waits for each block's time on the line whatever the port says, so these count
// on a pseudo-terminal too; the commands' do only on a real line.
constexpr Milliseconds WriteBlocksOnTheLine = OnTheLine(TEepromImage::Size);
constexpr Milliseconds WriteCommandsToDevice =
    OnTheLine(LinkProtocol::WriteCommand.size() + LinkProtocol::DisconnectCommand.size());

}  // namespace TransferFloor
