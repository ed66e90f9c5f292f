// fof2db — GPL-3.0-or-later
// The window on the offscreen platform, on the full demo database: start-up to
// the first drawn window (against an empty window of the same size), the view
// of every hour of the largest station, the regression table from the menu
// (against the core's table for the same station), and the window's picture as
// a PNG by the program's writer and by Qt's own.
//   window_bench [benchmark options]   the benchmarks
//   window_bench --view-everything     one start-up and one view of everything, then exit
//                                      (for the peak memory of the window)
#include "bench_db.h"

#include "analysis/regression_table.h"
#include "store/catalogue.h"
#include "store/flux_file.h"
#include "store/station_load.h"
#include "ui/Unit1.h"
#include "ui/png_file.h"

#include <QApplication>
#include <QBuffer>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstring>
#include <memory>

namespace {

constexpr int kLargestStation = 187;

std::unique_ptr<TForm1> OpenWindow()
{
    auto form = std::make_unique<TForm1>([](QWidget*, const QString&) {});
    form->show();
    form->RedrawCharts();
    QApplication::processEvents();
    return form;
}

void ViewEverything(TForm1& form)
{
    form.CheckAllMon->setChecked(true);
    form.CheckAllTime->setChecked(true);
    form.N1->trigger();
    form.RedrawCharts();
    QApplication::processEvents();
}

void BM_StartUp(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenWindow().get());
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// The yardstick: an empty window of the same size, shown and drawn.
void BM_EmptyWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(1006, 627);
        window.show();
        window.repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_EmptyWindow)->Unit(benchmark::kMillisecond);

void BM_StartUpEmptyFolder(benchmark::State& state)
{
    const auto db = std::filesystem::current_path();
    const auto empty = std::filesystem::temp_directory_path() / "fof2db-bench-empty";
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenWindow().get());
    std::filesystem::current_path(db);
}
BENCHMARK(BM_StartUpEmptyFolder)->Unit(benchmark::kMillisecond);

void BM_ViewEverything(benchmark::State& state)
{
    auto form = OpenWindow();
    for (auto _ : state) {
        ViewEverything(*form);
        state.counters["points"] = form->Chart1->Series(0).Count();
    }
}
BENCHMARK(BM_ViewEverything)->Unit(benchmark::kMillisecond);

void BM_WindowRegressionTable(benchmark::State& state)
{
    auto form = OpenWindow();
    for (auto _ : state) {
        form->N3->trigger();
        state.PauseTiming();
        form->Button3->click(); // Memo1 does not grow from one run to the next
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowRegressionTable)->Unit(benchmark::kMillisecond);

void BM_PngOfWindow(benchmark::State& state)
{
    const QImage picture = OpenWindow()->grab().toImage();
    for (auto _ : state)
        state.counters["bytes"] = static_cast<double>(PngOf(picture).size());
}
BENCHMARK(BM_PngOfWindow)->Unit(benchmark::kMillisecond);

void BM_QtPngOfWindow(benchmark::State& state)
{
    const QImage picture = OpenWindow()->grab().toImage();
    for (auto _ : state) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        picture.save(&png, "PNG");
        state.counters["bytes"] = static_cast<double>(png.size());
    }
}
BENCHMARK(BM_QtPngOfWindow)->Unit(benchmark::kMillisecond);

void BM_CoreRegressionTable(benchmark::State& state)
{
    auto store = std::make_unique<fof2::Store>();
    const fof2::Echo ignore = [](const fof2::Message&) {};
    fof2::LoadCatalogue(*store, ignore);
    fof2::LoadFlux(*store, ignore);
    fof2::LoadStationQuietly(*store, kLargestStation, ignore);
    for (auto _ : state)
        benchmark::DoNotOptimize(fof2::SaveRegressionTable(
            *store, kLargestStation, {}, [](fof2::FitResult&) {}, [](int, int) {}));
}
BENCHMARK(BM_CoreRegressionTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("fof2db");
    std::setlocale(LC_NUMERIC, "C"); // as the program's main does
    EnterBenchDatabase();
    if (argc > 1 && std::strcmp(argv[1], "--view-everything") == 0) {
        auto form = OpenWindow();
        ViewEverything(*form);
        return form->Chart1->Series(0).Count() > 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
