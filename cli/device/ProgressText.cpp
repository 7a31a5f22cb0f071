/*
 * Builds text bars and transfer counts from plain numbers, keeping no state. Positions and levels
 * are clamped first, so that the filled and empty parts of a bar are not negative and add up to
 * its width.
 */
#include "cli/device/ProgressText.h"

#include <algorithm>

namespace ProgressText {

namespace {

constexpr int kTransferBarWidth = 30;
constexpr int kSignalBarWidth = 20;
constexpr int kSignalMaximum = 100;

QString Bar(int filled, int width) {
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
           QString(width - filled, QLatin1Char('.')) + QLatin1Char(']');
}

QString Duration(qint64 seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString TransferCounts(int position, int maximum) {
    position = std::clamp(position, 0, maximum);
    // `maximum` must be above zero, as it divides here. The product is taken in 64 bits so that a
    // large position cannot overflow.
    const int percent = int(qint64(position) * 100 / maximum);
    return QStringLiteral("%1/%2 bytes  %3%")
        .arg(position, QString::number(maximum).size())
        .arg(maximum)
        .arg(percent, 3);
}

QString TransferLine(int position, int maximum, qint64 elapsedMs) {
    position = std::clamp(position, 0, maximum);
    const int filled = int(qint64(position) * kTransferBarWidth / maximum);
    QString line = QStringLiteral("%1  %2").arg(Bar(filled, kTransferBarWidth),
                                                TransferCounts(position, maximum));
    if (position > 0 && elapsedMs > 0) {
        // Time so far, times bytes left, over bytes done: 12800 of 32768 after 27000 ms leaves
        // 42120 ms, rounded up to 43 s and shown as 0:43.
        const qint64 leftMs = elapsedMs * (maximum - position) / position;
        line += QStringLiteral("  %1 left").arg(Duration((leftMs + 999) / 1000));
    }
    return line;
}

QString SignalBar(int level) {
    const int shown = std::clamp(level, 0, kSignalMaximum);
    // The division rounds down: level 4 shows an empty bar, level 5 the first mark.
    return Bar(shown * kSignalBarWidth / kSignalMaximum, kSignalBarWidth);
}

}  // namespace ProgressText
