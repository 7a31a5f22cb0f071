// dorvanex-bench-window-startup: the program's window against two yardsticks, side by side in
// one run, each started as a child process (StartupReport.h): an empty main window of the same
// size and one that shows a single label. Needs a display (scripts/bench gives it Xvfb) and
// valgrind, whose callgrind counts instructions: the same count on a busy machine as on an
// idle one, where times move by tens of percent.
//   - instructions from the process start to the first paint, against the one-label window;
//   - instructions to scroll the grid one page down with a full directory;
//   - resident memory at rest, the program with a full directory opened through "&Apri" and
//     its file dialog, against the empty window (median of several runs);
//   - the wall time to the first paint, for reference only.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench/Callgrind.h"
#include "bench/FullModel.h"
#include "bench/Statistics.h"

namespace {

using Callgrind::Fail;
using Callgrind::Millions;
using Clock = std::chrono::steady_clock;

constexpr int kRestRuns = 5;
constexpr int kScrollPages = 10;
constexpr int kChildTimeoutMs = 60000;

constexpr double kStartupAim = 1.6;        // at most, times the one-label window
constexpr double kScrollAimMillions = 15;  // under, a page
constexpr double kMemoryAim = 1.2;         // at most, times the empty window

struct TChild {
    const char* What;
    QString Program;
};

struct TRest {
    double ShownMs;
    double ResidentKb;
};

struct TRestSeries {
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

TRest RestOnce(const TChild& child, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto started = Clock::now();
    process.start(child.Program, arguments);
    if (ReadLine(process) != "shown") {
        Fail(child.Program + QStringLiteral(" did not report its first paint"));
    }
    const auto shown = Clock::now();
    const QByteArray rss = ReadLine(process);
    process.waitForFinished(kChildTimeoutMs);
    if (!rss.startsWith("rss ")) {
        Fail(child.Program + QStringLiteral(" did not report its memory"));
    }
    return {std::chrono::duration<double, std::milli>(shown - started).count(),
            rss.mid(4).toDouble()};
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    Callgrind::Valgrind();
    const QDir here(QCoreApplication::applicationDirPath());
    const TChild form{"program window",
                      here.filePath(QStringLiteral("dorvanex-bench-startup-form"))};
    const TChild label{"one-label main window",
                       here.filePath(QStringLiteral("dorvanex-bench-startup-label"))};
    const TChild minimal{"empty main window",
                         here.filePath(QStringLiteral("dorvanex-bench-startup-minimal"))};

    QTemporaryDir work;
    if (!work.isValid()) {
        Fail(QStringLiteral("no temporary folder"));
    }
    const QString dat = work.filePath(QStringLiteral("full.dat"));
    FullModel::WriteDat(dat);
    const QDir outDir(work.path());

    // Alternating, so that a busy moment of the machine falls on all alike; this also warms the
    // caches (fonts, shared libraries) before the counts.
    TRestSeries formRest;
    TRestSeries labelRest;
    TRestSeries minimalRest;
    for (int run = 0; run < kRestRuns; ++run) {
        for (auto [child, series, arguments] :
             {std::tuple{&form, &formRest, QStringList{QStringLiteral("rest"), dat}},
              {&label, &labelRest, QStringList{QStringLiteral("rest")}},
              {&minimal, &minimalRest, QStringList{QStringLiteral("rest")}}}) {
            const TRest rest = RestOnce(*child, arguments);
            series->ShownMs.push_back(rest.ShownMs);
            series->ResidentKb.push_back(rest.ResidentKb);
        }
    }

    const auto startup = [&outDir](const TChild& child) {
        return Callgrind::Instructions(outDir, QFileInfo(child.Program).fileName(), child.Program,
                                       {QStringLiteral("first-paint")});
    };
    const double formStartup = startup(form);
    const double labelStartup = startup(label);
    const double minimalStartup = startup(minimal);
    const double scroll =
        Callgrind::Instructions(outDir, QStringLiteral("scroll"), form.Program,
                                {QStringLiteral("scroll"), QString::number(kScrollPages), dat}, {0},
                                {QStringLiteral("--toggle-collect=*MeasuredGridPage*")}) /
        kScrollPages;

    const double startupRatio = formStartup / labelStartup;
    std::printf("== start-up to the first paint, instructions (callgrind)\n");
    std::printf("%-24s %8.1f M\n", form.What, Millions(formStartup));
    std::printf("%-24s %8.1f M\n", label.What, Millions(labelStartup));
    std::printf("%-24s %8.1f M\n", minimal.What, Millions(minimalStartup));
    std::printf("ratio to the one-label window %.2f (aim at most %.1f: %s)\n", startupRatio,
                kStartupAim, Verdict(startupRatio <= kStartupAim));

    std::printf("== one page of the grid scrolled, full directory (callgrind, mean of %d pages)\n",
                kScrollPages);
    std::printf("%-24s %8.1f M a page (aim under %.0f M: %s)\n", form.What, Millions(scroll),
                kScrollAimMillions, Verdict(Millions(scroll) < kScrollAimMillions));

    const double formKb = Statistics::Median(formRest.ResidentKb);
    const double minimalKb = Statistics::Median(minimalRest.ResidentKb);
    std::printf("== resident memory at rest, median of %d runs each\n", kRestRuns);
    std::printf("%-24s %8.0f kB (full directory opened through \"Apri\")\n", form.What, formKb);
    std::printf("%-24s %8.0f kB\n", label.What, Statistics::Median(labelRest.ResidentKb));
    std::printf("%-24s %8.0f kB\n", minimal.What, minimalKb);
    std::printf("ratio to the empty window %.2f (aim at most %.1f: %s)\n", formKb / minimalKb,
                kMemoryAim, Verdict(formKb / minimalKb <= kMemoryAim));

    std::printf("== wall time to the first paint, median of %d runs each (moves with the load)\n",
                kRestRuns);
    for (auto [child, series] :
         {std::pair{&form, &formRest}, {&label, &labelRest}, {&minimal, &minimalRest}}) {
        std::printf("%-24s %8.1f ms (min %.1f, max %.1f)\n", child->What,
                    Statistics::Median(series->ShownMs), Statistics::Percentile(series->ShownMs, 0),
                    Statistics::Percentile(series->ShownMs, 1));
    }
    return 0;
}
