// Encode, Decode, LoadConfig and SaveConfig of a full directory, and SortByName of 1000 names
// in reverse order.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/FullModel.h"
#include "file/ConfigFile.h"
#include "link/EepromImage.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

namespace {

void Encode(benchmark::State& state) {
    TConfiguration model;
    FullModel::Fill(model);
    for (auto _ : state) {
        // The model is filled once, before the loop, so only the encoding is timed; DoNotOptimize
        // keeps the compiler from dropping a result nobody reads.
        benchmark::DoNotOptimize(TEepromImage::Encode(model));
    }
}
BENCHMARK(Encode);

void Decode(benchmark::State& state) {
    TConfiguration source;
    FullModel::Fill(source);
    // The decoder takes the image as text, so the bytes are converted once here and that
    // conversion stays out of the timing.
    const QString received = AnsiCodePage::Decode(TEepromImage::Encode(source));
    TConfiguration target;
    for (auto _ : state) {
        state.PauseTiming();
        target.Directory.ClearNumbers();  // as a read transfer does before the image arrives
        state.ResumeTiming();
        benchmark::DoNotOptimize(TEepromImage::Decode(received, target));
    }
}
BENCHMARK(Decode);

void SaveConfig(benchmark::State& state) {
    TConfiguration model;
    FullModel::Fill(model);
    TConfigFile file(model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    // From the second iteration on, the path already holds the file saved by the one before.
    for (auto _ : state) {
        file.SaveConfig(path);
    }
}
BENCHMARK(SaveConfig);

void LoadConfig(benchmark::State& state) {
    TConfiguration source;
    FullModel::Fill(source);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    // Written once, untimed; each iteration then loads this same file into the same target, which
    // is not cleared in between.
    TConfigFile(source).SaveConfig(path);
    TConfiguration target;
    TConfigFile file(target);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.LoadConfig(path));
    }
}
BENCHMARK(LoadConfig);

void SortByName(benchmark::State& state) {
    TNumberDirectory directory;
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting leaves the names in order, so they are reversed again before each pass;
        // otherwise later iterations would time an already sorted directory.
        FullModel::FillReverseNames(directory);
        state.ResumeTiming();
        directory.SortByName();
    }
}
BENCHMARK(SortByName);

}  // namespace
