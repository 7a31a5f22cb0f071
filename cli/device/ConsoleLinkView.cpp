/*
 * Prints what the link reports as lines and a progress bar, and passes the same events on as
 * signals. Lines and bar share one terminal row, so each print clears the bar, writes its text and
 * draws the bar again below it. StartTransfer has to be called before progress is shown; until
 * then positions are only passed on.
 */
#include "cli/device/ConsoleLinkView.h"

#include <QCoreApplication>
#include <algorithm>

#include "cli/Console.h"
#include "cli/device/ProgressText.h"
#include "link/DeviceLink.h"

namespace {

// Returns to the first column and erases to the end of the line, so a shorter bar leaves no rest
// of a longer one.
const QString kClearLine = QStringLiteral("\r\033[K");

}  // namespace

TConsoleLinkView::TConsoleLinkView(QObject* parent)
    : QObject(parent), terminal_(Console::OutIsTerminal()) {}

void TConsoleLinkView::SetShown(TShown shown) {
    shown_ = shown;
    transferStarted_ = false;
}

void TConsoleLinkView::StartTransfer() {
    transferStarted_ = true;
    transferPosition_ = 0;
    loggedTenths_ = 0;
}

void TConsoleLinkView::Notice(const QString& text) {
    if (barShown_) {
        Console::Out() << kClearLine << Qt::flush;
    }
    Console::Err() << text << Qt::endl;
    if (barShown_) {
        DrawBar();
    }
}

void TConsoleLinkView::SetStatusText(const QString& text) {
    if (!text.isEmpty() && shown_ == TShown::Transfer) {
        PrintLine(text);
    }
}

void TConsoleLinkView::SetLinkText(const QString& text) {
    if (shown_ == TShown::Transfer) {
        PrintLine(text);
    }
}

void TConsoleLinkView::SetSignalText(const QString& text) {
    PrintLine(QStringLiteral("%1  %2").arg(text, ProgressText::SignalBar(signalLevel_)));
    // A reading is a new line even when it repeats the last one.
    lastLine_.clear();
    // Sent after the line is printed, so the last reading of a count is on the screen before a
    // listener ends the watch.
    emit SignalRead(text);
}

void TConsoleLinkView::SetTransferProgress(int position) {
    // Comes before the check below because the session's stall timer and interrupt handling need
    // the position even when nothing is drawn.
    emit TransferProgressChanged(position);
    if (shown_ != TShown::Transfer || !transferStarted_) {
        return;
    }
    // The clock starts with the first bytes counted, so the wait before them does not enter the
    // elapsed time given to the bar.
    if (position > 0 && transferPosition_ == 0) {
        transferClock_.start();
    }
    transferPosition_ = position;
    if (!terminal_) {
        LogStep();
    } else if (position == 0) {
        // Position 0 ends the bar: its last state stays on the screen and the following text
        // starts on a new line.
        EndBar();
    } else {
        DrawBar();
    }
}

void TConsoleLinkView::LogStep() {
    const int maximum = TDeviceLink::TransferProgressMaximum;
    // Integer division rounds down: a quarter of the maximum gives 2 and prints only if 2 was not
    // reached before. The clamp keeps the result within 0 to 10.
    const int tenths = int(qint64(std::clamp(transferPosition_, 0, maximum)) * 10 / maximum);
    if (tenths > loggedTenths_) {
        PrintLine(ProgressText::TransferCounts(transferPosition_, maximum));
    }
    // Assigned even when it falls, so a position back at 0 lets the tenths be logged again.
    loggedTenths_ = tenths;
}

void TConsoleLinkView::RepaintNow() {
    Console::Out().flush();
}

void TConsoleLinkView::ProcessMessages() {
    QCoreApplication::processEvents();
    // Runs after the events, so an interrupt they delivered is acted on before the next block.
    if (betweenBlocks_) {
        betweenBlocks_();
    }
}

// A text the link writes again unchanged (a repeated status) is printed once.
void TConsoleLinkView::PrintLine(const QString& text) {
    if (text == lastLine_) {
        return;
    }
    lastLine_ = text;
    QTextStream& out = Console::Out();
    if (barShown_) {
        out << kClearLine;
    }
    out << text << '\n';
    if (barShown_) {
        DrawBar();
    }
    out.flush();
}

void TConsoleLinkView::DrawBar() {
    if (!terminal_) {
        return;
    }
    Console::Out() << kClearLine
                   << ProgressText::TransferLine(transferPosition_,
                                                 TDeviceLink::TransferProgressMaximum,
                                                 transferClock_.elapsed())
                   << Qt::flush;
    barShown_ = true;
}

void TConsoleLinkView::EndBar() {
    if (barShown_) {
        Console::Out() << '\n' << Qt::flush;
        barShown_ = false;
    }
}
