#pragma once

#include <chrono>
#include <vector>

#include "sim/SimulatedDevice.h"

// The write's blocks as the dialer received them, found after the last write command.
namespace BlockGaps {

struct TBlockTiming {
    // From the last byte of one block to the first byte of the next: the dialer's time to
    // store a block.
    std::vector<double> GapsMs;
    // From the first byte of one block to the first byte of the next.
    std::vector<double> PeriodsMs;
    int BlocksReceived = 0;
    // From the write command to the first block, and from the last block to the disconnect
    // command, both as the dialer received them.
    double CommandToFirstBlockMs = 0;
    double LastBlockToDisconnectMs = 0;
};

TBlockTiming Measure(const std::vector<TReceivedByte>& received);

}  // namespace BlockGaps
