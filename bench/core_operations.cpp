// Encode, Decode, LoadConfig and SaveConfig of a full directory, and SortByName of 1000 names
// in reverse order.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "file/ConfigFile.h"
#include "link/EepromImage.h"
#include "model/AnsiCodePage.h"
#include "model/DeviceSettings.h"
#include "model/NumberDirectory.h"

namespace {

struct TModel {
    TDeviceSettings settings;
    TNumberDirectory directory;
    TConfigFile file{settings, directory};
};

// Every slot named and holding a number of 24 digits.
void FillModel(TModel& model) {
    model.settings.ApplyResetDefaults();
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        model.directory.StoreEntry(s, QStringLiteral("nome %1").arg(s),
                                   QStringLiteral("%1").arg(s, 24, 10, QLatin1Char('0')));
    }
}

void Encode(benchmark::State& state) {
    TModel model;
    FillModel(model);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TEepromImage::Encode(model.settings, model.directory));
    }
}
BENCHMARK(Encode);

void Decode(benchmark::State& state) {
    TModel source;
    FillModel(source);
    const QString received =
        AnsiCodePage::Decode(TEepromImage::Encode(source.settings, source.directory));
    TModel target;
    for (auto _ : state) {
        state.PauseTiming();
        target.directory.ClearNumbers();  // as a read transfer does before the image arrives
        state.ResumeTiming();
        benchmark::DoNotOptimize(TEepromImage::Decode(received, target.settings, target.directory));
    }
}
BENCHMARK(Decode);

void SaveConfig(benchmark::State& state) {
    TModel model;
    FillModel(model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    for (auto _ : state) {
        model.file.SaveConfig(path);
    }
}
BENCHMARK(SaveConfig);

void LoadConfig(benchmark::State& state) {
    TModel source;
    FillModel(source);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    source.file.SaveConfig(path);
    TModel target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(target.file.LoadConfig(path));
    }
}
BENCHMARK(LoadConfig);

void SortByName(benchmark::State& state) {
    TNumberDirectory directory;
    for (auto _ : state) {
        state.PauseTiming();
        for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
            const int rank = TNumberDirectory::SlotCount - 1 - s;
            directory.StoreEntry(s, QStringLiteral("%1").arg(rank, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("1"));
        }
        state.ResumeTiming();
        directory.SortByName();
    }
}
BENCHMARK(SortByName);

}  // namespace
