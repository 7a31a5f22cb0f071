/*
 * Turns the dialer's log of timestamped bytes into timings of the write's blocks. The bytes are
 * copied into one array to search for the command, and since both keep the same order, an index
 * found there also picks the arrival time in the log.
 */
#include "bench/BlockGaps.h"

#include <QByteArray>

#include "link/EepromImage.h"
#include "link/LinkProtocol.h"

namespace BlockGaps {

namespace {

double Milliseconds(std::chrono::nanoseconds duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

TBlockTiming Measure(const std::vector<TReceivedByte>& received) {
    QByteArray data;
    data.reserve(qsizetype(received.size()));
    for (const TReceivedByte& byte : received) {
        data.append(byte.Byte);
    }
    TBlockTiming timing;
    const qsizetype command = data.lastIndexOf(LinkProtocol::WriteCommand);
    if (command < 0) {
        return timing;
    }
    const auto first = std::size_t(command + LinkProtocol::WriteCommand.size());
    // Capped at the image's size, so that the disconnect command after a full image is not counted
    // as block data; the division below drops an incomplete block.
    const auto available = std::min<std::size_t>(received.size() - first, TEepromImage::Size);
    timing.BlocksReceived = int(available / LinkProtocol::WriteBlockSize);
    if (timing.BlocksReceived == 0) {
        return timing;
    }
    // first - 1 is the command's last byte, so it exists whenever the command was found.
    timing.CommandToFirstBlockMs = Milliseconds(received[first].At - received[first - 1].At);
    const std::size_t end =
        first + std::size_t(timing.BlocksReceived) * LinkProtocol::WriteBlockSize;
    if (end < received.size()) {
        timing.LastBlockToDisconnectMs = Milliseconds(received[end].At - received[end - 1].At);
    }
    // Starts at the second block, as each entry compares a block with the one before: 3 blocks
    // give 2 gaps and 2 periods.
    for (int block = 1; block < timing.BlocksReceived; ++block) {
        const std::size_t start = first + std::size_t(block) * LinkProtocol::WriteBlockSize;
        const std::size_t previousStart = start - LinkProtocol::WriteBlockSize;
        timing.GapsMs.push_back(Milliseconds(received[start].At - received[start - 1].At));
        timing.PeriodsMs.push_back(Milliseconds(received[start].At - received[previousStart].At));
    }
    return timing;
}

}  // namespace BlockGaps
