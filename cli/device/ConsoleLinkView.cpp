#include "cli/device/ConsoleLinkView.h"

#include <QCoreApplication>
#include <algorithm>

#include "cli/Console.h"
#include "cli/device/ProgressText.h"
#include "link/DeviceLink.h"

namespace {

const QString kClearLine = QStringLiteral("\r\033[K");

}  // namespace

TConsoleLinkView::TConsoleLinkView(QObject* parent)
    : QObject(parent), terminal_(Console::OutIsTerminal()) {}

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
    emit SignalRead(text);
}

void TConsoleLinkView::SetTransferProgress(int position) {
    emit TransferProgressChanged(position);
    if (shown_ != TShown::Transfer) {
        return;
    }
    if (position > 0 && transferPosition_ == 0) {
        transferClock_.start();
    }
    transferPosition_ = position;
    if (!terminal_) {
        LogStep();
    } else if (position == 0) {
        EndBar();
    } else {
        DrawBar();
    }
}

void TConsoleLinkView::LogStep() {
    const int maximum = TDeviceLink::TransferProgressMaximum;
    const int tenths = int(qint64(std::clamp(transferPosition_, 0, maximum)) * 10 / maximum);
    if (tenths > loggedTenths_) {
        PrintLine(ProgressText::TransferCounts(transferPosition_, maximum));
    }
    loggedTenths_ = tenths;
}

void TConsoleLinkView::RepaintNow() {
    Console::Out().flush();
}

void TConsoleLinkView::ProcessMessages() {
    QCoreApplication::processEvents();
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
