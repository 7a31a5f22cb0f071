#pragma once

#include <QString>

// Text bars for the terminal.
namespace ProgressText {

// "[#########...........]  12800/32768 bytes  39%  0:42 left": the bytes moved, the share
// and the time left at the rate so far (none until `elapsedMs` and `position` say something).
QString TransferLine(int position, int maximum, qint64 elapsedMs);

// "12800/32768 bytes  39%": a transfer's progress as one line of a log.
QString TransferCounts(int position, int maximum);

// The signal bar as the window draws it: 0..100, anything above shows full.
QString SignalBar(int level);

}  // namespace ProgressText
