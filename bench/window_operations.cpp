// dorvanex-bench-window-operations: the whole-model operations as the user meets them in the
// window, each until its result is painted: a received image decoded into a full directory,
// a full ".dat" opened, 1000 names in reverse order sorted; and a repaint of the whole window
// with a full directory, against painting only the change a write block makes. Waits of the
// link take no time here; only the work is timed.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>

#include "bench/BenchPrompts.h"
#include "bench/FullModel.h"
#include "bench/InstantClock.h"
#include "bench/MemorySerialPort.h"
#include "link/EepromImage.h"
#include "link/LinkProtocol.h"
#include "ui/MainUnit.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TWindow {
    TMemorySerialPort port;
    TInstantClock clock;
    TBenchPrompts prompts;
    TForm1 form{port, clock, prompts};

    TWindow() {
        form.show();
        Settle();
    }

    // Paints whatever is pending, so that the timed part starts from a quiet window.
    static void Settle() { QCoreApplication::processEvents(); }
};

// Times `operation` and the painting it leaves pending.
template <typename Operation>
void TimeUntilPainted(benchmark::State& state, Operation operation) {
    const auto start = Clock::now();
    operation();
    QCoreApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

QByteArray FullImage() {
    TConfiguration configuration;
    FullModel::Fill(configuration);
    return TEepromImage::Encode(configuration);
}

void DecodeImageIntoGrid(benchmark::State& state) {
    TWindow window;
    const QByteArray image = FullImage();
    for (auto _ : state) {
        // Up to the last byte of the image: "Leggi", the reply, the read command.
        window.form.Bleggi()->click();
        window.port.Deliver(QByteArrayView(LinkProtocol::HandshakeReply.data(),
                                           LinkProtocol::HandshakeReply.size()));
        window.clock.FireTimers();
        TWindow::Settle();
        TimeUntilPainted(state, [&] { window.port.Deliver(image); });
    }
    if (!window.prompts.Errors().isEmpty() ||
        TEepromImage::Encode(window.form.Configuration()) != image) {
        state.SkipWithError("the image was not decoded");
    }
}
BENCHMARK(DecodeImageIntoGrid)->UseManualTime()->Unit(benchmark::kMillisecond);

void OpenFullDat(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.dat"));
    FullModel::WriteDat(path);
    TWindow window;
    window.prompts.SetFileName(path);
    for (auto _ : state) {
        window.form.NumberDirectory().ClearAll();
        TWindow::Settle();
        TimeUntilPainted(state, [&] { window.form.Apri1()->trigger(); });
    }
    if (!window.prompts.Errors().isEmpty() ||
        window.form.NumberDirectory().Entry(999).Name.trimmed() != QStringLiteral("NOME 999")) {
        state.SkipWithError("the file was not opened");
    }
}
BENCHMARK(OpenFullDat)->UseManualTime()->Unit(benchmark::kMillisecond);

void SortReverseNames(benchmark::State& state) {
    TWindow window;
    for (auto _ : state) {
        FullModel::FillReverseNames(window.form.NumberDirectory());
        TWindow::Settle();
        TimeUntilPainted(state, [&] { window.form.Ordina()->click(); });
    }
    if (window.form.NumberDirectory().Entry(0).Name.trimmed() != QStringLiteral("0000")) {
        state.SkipWithError("the names were not sorted");
    }
}
BENCHMARK(SortReverseNames)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window painted whole, as when it is uncovered.
void RepaintFullWindow(benchmark::State& state) {
    TWindow window;
    FullModel::Fill(window.form.Configuration());
    TWindow::Settle();
    for (auto _ : state) {
        TimeUntilPainted(state, [&] { window.form.repaint(); });
    }
}
BENCHMARK(RepaintFullWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a write block changes: the bar's new position, painted at the start of the block's pause.
void PaintProgressStepOnly(benchmark::State& state) {
    TWindow window;
    FullModel::Fill(window.form.Configuration());
    TWindow::Settle();
    QProgressBar& bar = *window.form.ProgressBar1();
    for (auto _ : state) {
        const auto start = Clock::now();
        bar.setValue((bar.value() + LinkProtocol::WriteBlockSize) % bar.maximum());
        bar.repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(PaintProgressStepOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
