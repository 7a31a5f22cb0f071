// dorvanex-bench-window-startup: starts the program's window and a minimal Qt Widgets window
// as child processes, in turn, several times each, and prints for each the median time from
// the process start to the window shown and the median resident memory at rest (the
// program's with a full directory), with the program's figures as ratios to the minimal ones.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <optional>

#include "bench/Statistics.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 9;
constexpr int kChildTimeoutMs = 30000;

struct TStartup {
    double ShownMs;
    double ResidentKb;
};

struct TSeries {
    std::vector<double> ShownMs;
    std::vector<double> ResidentKb;
};

QByteArray ReadLine(QProcess& child) {
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(kChildTimeoutMs)) {
            return {};
        }
    }
    return child.readLine().trimmed();
}

std::optional<TStartup> StartOnce(const QString& program) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto started = Clock::now();
    child.start(program, {});
    if (ReadLine(child) != "shown") {
        return std::nullopt;
    }
    const auto shown = Clock::now();
    const QByteArray rss = ReadLine(child);
    child.waitForFinished(kChildTimeoutMs);
    if (!rss.startsWith("rss ")) {
        return std::nullopt;
    }
    return TStartup{std::chrono::duration<double, std::milli>(shown - started).count(),
                    rss.mid(4).toDouble()};
}

void Print(const char* what, const TSeries& series) {
    std::printf("%-26s shown after %7.1f ms (min %.1f, max %.1f), resident %7.0f kB\n", what,
                Statistics::Median(series.ShownMs), Statistics::Percentile(series.ShownMs, 0),
                Statistics::Percentile(series.ShownMs, 1), Statistics::Median(series.ResidentKb));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QDir here(QCoreApplication::applicationDirPath());
    const QString form = here.filePath(QStringLiteral("dorvanex-bench-startup-form"));
    const QString minimal = here.filePath(QStringLiteral("dorvanex-bench-startup-minimal"));

    TSeries formSeries;
    TSeries minimalSeries;
    // Alternating, so that a busy moment of the machine falls on both alike.
    for (int run = 0; run < kRuns; ++run) {
        for (auto [program, series] : {std::pair{&form, &formSeries}, {&minimal, &minimalSeries}}) {
            const std::optional<TStartup> startup = StartOnce(*program);
            if (!startup) {
                std::fprintf(stderr, "%s did not report its start-up\n", qPrintable(*program));
                return 1;
            }
            series->ShownMs.push_back(startup->ShownMs);
            series->ResidentKb.push_back(startup->ResidentKb);
        }
    }
    std::printf("window start-up, median of %d runs each:\n", kRuns);
    Print("program, full directory:", formSeries);
    Print("minimal Qt Widgets window:", minimalSeries);
    std::printf(
        "ratios to the minimal window: start-up %.2f, resident memory %.2f\n",
        Statistics::Median(formSeries.ShownMs) / Statistics::Median(minimalSeries.ShownMs),
        Statistics::Median(formSeries.ResidentKb) / Statistics::Median(minimalSeries.ResidentKb));
    return 0;
}
