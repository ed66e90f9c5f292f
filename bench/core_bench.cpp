// fof2db — GPL-3.0-or-later
// The core on the full demo database, in the process: the band fit over all
// stations against reading every cube whole, and the table, the view and the
// export of the largest station.
#include "bench_db.h"

#include "analysis/series_load.h"
#include "analysis/bootstrap.h"
#include "analysis/fit_steps.h"
#include "analysis/latitude.h"
#include "analysis/plot_points.h"
#include "analysis/regression_table.h"
#include "analysis/station_export.h"
#include "analysis/station_trends.h"
#include "analysis/station_view.h"
#include "store/calendar.h"
#include "store/file_io.h"
#include "store/paths.h"
#include "store/catalogue.h"
#include "store/station_files.h"
#include "store/flux_file.h"
#include "store/station_load.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace fof2;
constexpr int kLargestStation = 187;
const Echo kIgnore = [](const fof2::Message&) {};

std::unique_ptr<Store> OpenStore()
{
    auto store = std::make_unique<Store>();
    LoadCatalogue(*store, kIgnore);
    LoadFlux(*store, kIgnore);
    return store;
}

void BM_ReadEveryCubeWhole(benchmark::State& state)
{
    auto store = OpenStore();
    for (auto _ : state) {
        size_t bytes = 0;
        for (int s = 0; s < store->StationCount; ++s)
            bytes += ReadWholeFile(StationFile(*store, s, "fof2.dat"), kMaxCubeBytes).size();
        benchmark::DoNotOptimize(bytes);
        state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(bytes));
    }
}
BENCHMARK(BM_ReadEveryCubeWhole)->Unit(benchmark::kMillisecond);

void BM_BandFitAllStations(benchmark::State& state)
{
    auto store = OpenStore();
    for (auto _ : state) {
        const FitResult band = Regress(*store, {.band = BandChoice{180, 0}, .month = 0, .localHour = 12});
        benchmark::DoNotOptimize(band.slope);
    }
}
BENCHMARK(BM_BandFitAllStations)->Unit(benchmark::kMillisecond);

// The trend of every station for the band's month and hour: at most 3× the band fit.
void BM_TrendsAllStations(benchmark::State& state)
{
    auto store = OpenStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(TrendsOfStations(*store, {.month = 0, .localHour = 12}, 11, false).mean);
}
BENCHMARK(BM_TrendsAllStations)->Unit(benchmark::kMillisecond);

// --bootstrap 2000 with the trend on the 56-year station: under 0.5 s.
void BM_Bootstrap2000(benchmark::State& state)
{
    auto store = OpenStore();
    LoadStationQuietly(*store, kLargestStation, kIgnore);
    const FitRequest request{.station = kLargestStation, .month = 2, .localHour = 12, .trend = true};
    const FitResult fit = Regress(*store, request);
    for (auto _ : state)
        benchmark::DoNotOptimize(BootstrapByYear(fit, request, 2000, 1).trendCi95);
}
BENCHMARK(BM_Bootstrap2000)->Unit(benchmark::kMillisecond);

// One fit of the 56-year station, of foF2 and of its departure from the model: within 2×.
void BM_FitFoF2(benchmark::State& state)
{
    auto store = OpenStore();
    LoadStationQuietly(*store, kLargestStation, kIgnore);
    for (auto _ : state)
        benchmark::DoNotOptimize(Regress(*store, {.station = kLargestStation, .month = 2, .localHour = 12}).slope);
}
BENCHMARK(BM_FitFoF2)->Unit(benchmark::kMillisecond);

// What the Python module's station(...).fit(...) does: read the whole station, then fit it.
void BM_LoadStationAndFit(benchmark::State& state)
{
    auto store = OpenStore();
    for (auto _ : state) {
        LoadStationQuietly(*store, kLargestStation, kIgnore);
        benchmark::DoNotOptimize(
            Regress(*store, {.station = kLargestStation, .month = 2, .localHour = 12, .keepSources = true}).slope);
    }
}
BENCHMARK(BM_LoadStationAndFit)->Unit(benchmark::kMillisecond);

void BM_FitDFoF2(benchmark::State& state)
{
    auto store = OpenStore();
    LoadStationQuietly(*store, kLargestStation, kIgnore);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Regress(*store, {.station = kLargestStation, .month = 2, .localHour = 12, .quantity = Quantity::DFoF2})
                .slope);
}
BENCHMARK(BM_FitDFoF2)->Unit(benchmark::kMillisecond);

// One fit of another characteristic of the 56-year station: hmF2 as measured (its
// cube read in place of foF2's, within 1.2× of the foF2 fit) and derived from
// M(3000)F2 by Bilitza's formula (three cubes read and combined: the load).
void BM_FitHmF2(benchmark::State& state)
{
    auto store = OpenStore();
    const Series hmF2{.characteristic = Characteristic::HmF2};
    LoadSeries(*store, kLargestStation, -1, hmF2, kIgnore);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Regress(*store, {.station = kLargestStation, .month = 2, .localHour = 12, .series = hmF2}).slope);
}
BENCHMARK(BM_FitHmF2)->Unit(benchmark::kMillisecond);

void BM_LoadDerivedHmF2AndFit(benchmark::State& state)
{
    auto store = OpenStore();
    const Series derived{.characteristic = Characteristic::HmF2, .derived = HmFormula::Bilitza};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RegressReadingMonth(*store, {.station = kLargestStation, .month = 2, .localHour = 12, .series = derived},
                                kIgnore)
                .slope);
}
BENCHMARK(BM_LoadDerivedHmF2AndFit)->Unit(benchmark::kMillisecond);

void BM_RegressionTable(benchmark::State& state)
{
    auto store = OpenStore();
    LoadStationQuietly(*store, kLargestStation, kIgnore);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveRegressionTable(
            *store, kLargestStation, {}, [](FitResult&) {}, [](int, int) {}));
}
BENCHMARK(BM_RegressionTable)->Unit(benchmark::kMillisecond);

void BM_ViewEverything(benchmark::State& state)
{
    auto store = OpenStore();
    LoadStationQuietly(*store, kLargestStation, kIgnore);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ViewPoints(*store, {.station = kLargestStation, .allMonths = true, .allHours = true}).values.size());
}
BENCHMARK(BM_ViewEverything)->Unit(benchmark::kMillisecond);

void BM_ExportEverything(benchmark::State& state)
{
    auto store = OpenStore();
    LoadStationQuietly(*store, kLargestStation, kIgnore);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SaveStationData(*store, {.station = kLargestStation, .allMonths = true, .allHours = true}).rows);
}
BENCHMARK(BM_ExportEverything)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    EnterBenchDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
