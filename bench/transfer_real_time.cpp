// dorvanex-bench-transfer: a full read and a full write in real time through the window, the
// serial port and a pseudo-terminal to the simulated dialer at 9600 baud. Prints each
// transfer's time against its floor, how long a pending update waited to be painted during
// each, the write's pacing as the dialer saw it, and the delay of input posted to the window
// while the image arrives. Takes about three minutes.

#include <QApplication>
#include <QLabel>
#include <cstdio>

#include "bench/BlockGaps.h"
#include "bench/FullModel.h"
#include "bench/InputProbe.h"
#include "bench/Statistics.h"
#include "bench/TransferFloor.h"
#include "bench/TransferSession.h"
#include "link/EepromImage.h"
#include "link/LinkProtocol.h"
#include "model/Configuration.h"
#include "ui/AutoSizeLabel.h"
#include "ui/MainUnit.h"

using namespace std::chrono_literals;
using Clock = TTransferSession::Clock;
using TransferFloor::Milliseconds;

namespace {

// Five times a frame: enough samples for a 99th percentile over the 34 s of the image.
constexpr auto kProbePeriod = 3333us;
constexpr double kFrameMs = 16.0;
constexpr double kPacingMs = 400.0;
// From one block's start to the next: its time on the line, then the pause.
const double kBlockPeriodMs =
    TransferFloor::OnTheLine(LinkProtocol::WriteBlockSize).count() + kPacingMs;
constexpr double kUnpaintedAimMs = 50.0;

double Ms(Clock::duration duration) {
    return Milliseconds(duration).count();
}

// `paced`: the bytes whose time on the line the transfer waits for on a pseudo-terminal too
// (the dialer's image for a read, the program's blocks for a write); `sentByProgram`: the
// program's other bytes, which take line time only on a real line.
void PrintAgainstFloor(const char* what, double measuredMs, Milliseconds waits, Milliseconds paced,
                       Milliseconds sentByProgram) {
    const double floorMs = (waits + paced).count();
    const double lineFloorMs = (waits + paced + sentByProgram).count();
    std::printf("%s: %.3f s; floor %.3f s (waits %.3f s + %.3f s of paced bytes on the line)\n",
                what, measuredMs / 1000, floorMs / 1000, waits.count() / 1000,
                paced.count() / 1000);
    std::printf("  overhead %+.3f%% (ratio %.5f); aim within 0.1%%: %s\n",
                100 * (measuredMs / floorMs - 1), measuredMs / floorMs,
                measuredMs / floorMs - 1 <= 0.001 ? "met" : "MISSED");
    std::printf(
        "  floor on a real 9600 baud line, the program's %.3f s of bytes included: "
        "%.3f s\n",
        sentByProgram.count() / 1000, lineFloorMs / 1000);
}

void PrintSpread(const char* what, const std::vector<double>& samples) {
    std::printf("  %s: min %.2f ms, median %.2f ms, p99 %.2f ms, max %.2f ms (%zu)\n", what,
                Statistics::Percentile(samples, 0), Statistics::Median(samples),
                Statistics::Percentile(samples, 0.99), Statistics::Percentile(samples, 1),
                samples.size());
}

// From the click to the window ready again, waits included.
void ReportPainting(const TTransferSession::TRun& run) {
    std::vector<double> waited;
    double longest = 0;
    double longestAt = 0;
    for (const TPaintProbe::TSample& sample : run.Paints) {
        waited.push_back(Ms(sample.Painted - sample.Posted));
        if (waited.back() > longest) {
            longest = waited.back();
            longestAt = Ms(sample.Posted - run.Clicked);
        }
    }
    std::printf(
        "  painting: a pending update waited at most %.2f ms (posted %.1f s after the click; "
        "median %.2f ms, p99 %.2f ms, %zu requests); aim under %.0f ms: %s\n",
        longest, longestAt / 1000, Statistics::Median(waited), Statistics::Percentile(waited, 0.99),
        waited.size(), kUnpaintedAimMs, longest < kUnpaintedAimMs ? "met" : "MISSED");
}

bool ReportRead(TTransferSession& session, const TTransferSession::TRun& run,
                const TInputProbe& probe, const QByteArray& image) {
    TForm1& form = session.Form();
    const bool decoded = TEepromImage::Encode(form.Configuration()) == image;
    if (!decoded || run.ProgressSteps.empty()) {
        std::printf("read FAILED: status \"%s\"\n", qPrintable(form.Label13()->text()));
        return false;
    }
    const Clock::time_point complete = run.ProgressSteps.back();
    PrintAgainstFloor("read", Ms(run.Ended - run.Clicked), TransferFloor::ReadWaits,
                      TransferFloor::ReadFromDevice, TransferFloor::ReadToDevice);
    std::printf(
        "  click to read command %.1f ms (waits 6000), image %.1f ms (line %.1f), "
        "image complete to window ready %.1f ms (wait 12000)\n",
        Ms(run.TransferStarted - run.Clicked), Ms(complete - run.TransferStarted),
        TransferFloor::ReadFromDevice.count(), Ms(run.Ended - complete));
    ReportPainting(run);

    std::vector<double> delays;
    int caughtByClosingWait = 0;
    for (const TInputProbe::TSample& sample : probe.Samples()) {
        if (sample.Posted < run.TransferStarted || sample.Posted > complete) {
            continue;
        }
        delays.push_back(Ms(sample.Handled - sample.Posted));
        caughtByClosingWait += sample.Handled > complete + 1s;
    }
    const double p99 = Statistics::Percentile(delays, 0.99);
    std::printf("responsiveness while the image arrives, %zu receive events:\n",
                run.ProgressSteps.size());
    PrintSpread("input delay", delays);
    std::printf(
        "  aim p99 under %.0f ms: %s; %d event(s) posted just before the image was "
        "complete were handled more than 1 s after it\n",
        kFrameMs, p99 < kFrameMs ? "met" : "MISSED", caughtByClosingWait);
    return true;
}

bool ReportWrite(TTransferSession& session, const TTransferSession::TRun& run,
                 const QByteArray& image) {
    if (session.Device().StoredImage() != image) {
        std::printf("write FAILED: the dialer stored %d images, none matching\n",
                    session.Device().StoredImageCount());
        return false;
    }
    PrintAgainstFloor("write", Ms(run.Ended - run.Clicked), TransferFloor::WriteWaits,
                      TransferFloor::WriteBlocksOnTheLine, TransferFloor::WriteCommandsToDevice);
    std::printf(
        "  the pseudo-terminal takes the program's bytes at once; the link waits for each "
        "block's time on the line all the same, not for the commands'\n");
    ReportPainting(run);
    const BlockGaps::TBlockTiming timing = BlockGaps::Measure(session.Device().ReceivedBytes());
    std::printf(
        "  write command to first block %.1f ms (waits 1500), last block to disconnect "
        "%.1f ms (its line time and waits %.1f)\n",
        timing.CommandToFirstBlockMs, timing.LastBlockToDisconnectMs, kBlockPeriodMs + 1000);
    std::printf("write pacing as the dialer saw it, %d blocks:\n", timing.BlocksReceived);
    PrintSpread("gap after a block", timing.GapsMs);
    PrintSpread("block to block", timing.PeriodsMs);
    std::printf("  aim: no gap under %.0f ms: %s\n", kPacingMs,
                Statistics::Percentile(timing.GapsMs, 0) >= kPacingMs ? "met" : "MISSED");
    // The dialer stamps each block when its thread wakes, so a single period can show short;
    // the program never starts a block sooner than this after the one before.
    std::printf("  median block to block %.2f ms, against %.2f ms of line time and pause\n",
                Statistics::Median(timing.PeriodsMs), kBlockPeriodMs);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    TConfiguration configuration;
    FullModel::Fill(configuration);
    const QByteArray image = TEepromImage::Encode(configuration);

    TTransferSession session(image);
    TInputProbe probe(session.Form(), kProbePeriod);
    std::printf("real-time transfers against the simulated dialer on %s at 9600 baud\n",
                qPrintable(session.Device().PortPath()));
    std::fflush(stdout);

    const TTransferSession::TRun read = session.Read(&probe);
    bool ok = ReportRead(session, read, probe, image);
    std::fflush(stdout);

    const TTransferSession::TRun write = session.Write();
    ok = ReportWrite(session, write, image) && ok;

    for (const QString& error : session.Errors()) {
        std::printf("error box: %s\n", qPrintable(error));
    }
    return ok && session.Errors().isEmpty() ? 0 : 1;
}
