// fof2db — GPL-3.0-or-later
#include "regression_table.h"

#include "series_load.h"
#include "fit_steps.h"

#include "store/calendar.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/paths.h"
#include "store/station_load.h"

#include <initializer_list>
#include <optional>

namespace fof2 {

// A row of the table's files: "%2d %2d" of the cell, its number of pairs as " %d"
// where given, then each value as " %f".
static void AppendCell(std::string& text, int month, int hour, std::initializer_list<double> values,
                       std::optional<int> pairs = std::nullopt)
{
    AppendInt(text, month, 2);
    text += ' ';
    AppendInt(text, hour, 2);
    if (pairs) {
        text += ' ';
        AppendInt(text, *pairs);
    }
    for (double value : values) {
        text += ' ';
        AppendFixed6(text, value);
    }
    text += '\n';
}

CellChoice CellChoiceOf(const std::vector<int>& monthIndexes, const std::vector<int>& hours)
{
    CellChoice choice;
    if (!monthIndexes.empty())
        choice.months.fill(false);
    for (int m : monthIndexes)
        choice.months.at(static_cast<size_t>(m)) = true;
    if (!hours.empty())
        choice.hours.fill(false);
    for (int h : hours)
        choice.hours.at(static_cast<size_t>(h)) = true;
    return choice;
}

void ForEachChosenCell(Store& store, int station, FitRequest request, const CellChoice& choice,
                       const std::function<void(int month, int localHour, FitResult&)>& each, const Progress& progress)
{
    CheckLoaded(store, station);
    request.station = station;
    request.band.reset();
    for (int m = 0; m < 12; ++m) {
        if (!choice.months[static_cast<size_t>(m)])
            continue;
        // The month is walked once for its hours; each cell then is the fit Regress would make.
        request.month = m;
        std::array<FitResult, 24> byUt;
        CollectPairsOfEveryHour(store, request, byUt);
        for (int h = 0; h < 24; ++h) {
            if (!choice.hours[static_cast<size_t>(h)])
                continue;
            progress(m * 24 + h, 288);
            request.localHour = h;
            FitResult cell = std::move(byUt[static_cast<size_t>(UtHourOf(store, h, station))]);
            FinishFit(store, request, store.StationCode[station], cell);
            each(m, h, cell);
        }
    }
    progress(0, 288);
}

void ForEachCell(Store& store, int station, FitRequest request, const std::function<void(FitResult&)>& each,
                 const Progress& progress)
{
    ForEachChosenCell(
        store, station, std::move(request), CellChoice(), [&](int, int, FitResult& fit) { each(fit); }, progress);
}

RegressionTable RegressionTableOf(Store& store, int station, const FitRequest& what,
                                  const std::function<void(FitResult&)>& eachFit, const Progress& progress,
                                  CellDetail detail)
{
    CheckLoadedSeries(store, station, what.series);
    const std::string& code = store.StationCode[station];
    RegressionTable table;
    // Tables against F10.7 keep their names; another index gets its own files,
    // so that one never overwrites the other.
    const std::string name = code + TableStemOf(what.quantity, what.series) + InfoOf(what.proxy).fileSuffix +
                             ModelFileSuffix(what.quantity, what.maps, what.dailyModel);
    table.file = StationFile(store, station, name + ".txt");
    table.statsFile = StationFile(store, station, name + "_stats.txt");
    std::string& text = table.text;
    std::string& stats = table.statsText;
    // The map's trend keeps the pairs' sources; the files alone keep none.
    FitRequest request{.station = station,
                       .quantity = what.quantity,
                       .series = what.series,
                       .maps = what.maps,
                       .dailyModel = what.dailyModel,
                       .ig12Source = what.ig12Source,
                       .proxy = what.proxy,
                       .trend = detail == CellDetail::ForMap,
                       .countBursts = false,
                       .keepSources = false};
    int cellIndex = 0;
    ForEachCell(
        store, station, request,
        [&](FitResult& fit) {
            const int m = cellIndex / 24, h = cellIndex % 24;
            ++cellIndex;
            eachFit(fit);
            TableCell cell{
                fit.outcome == FitResult::Outcome::Made, fit.slope, fit.intercept, fit.n, fit.r, fit.residualSd};
            if (cell.made && fit.trend) {
                cell.seSlope = fit.uncertainty.seSlope;
                cell.trendPerDecade = fit.trend->perDecade;
                cell.trendIncludesZero = fit.trend->ci95Robust.low <= 0 && 0 <= fit.trend->ci95Robust.high;
            }
            table.cells.push_back(cell);
            // A cell without a fit says so rather than repeating an earlier fit's coefficients.
            if (fit.outcome == FitResult::Outcome::Made) { // "%2d %2d %f %f" and "%2d %2d %d %f %f %f %f"
                AppendCell(text, m, h, {fit.slope, fit.intercept});
                AppendCell(stats, m, h, {fit.slope, fit.intercept, fit.r, fit.residualSd}, fit.n);
            } else {
                text += Format("%2d %2d nan nan\n", m, h);
                stats += Format("%2d %2d %d nan nan nan nan\n", m, h, fit.n);
                ++(fit.outcome == FitResult::Outcome::TooFewPairs ? table.cellsWithTooFewPairs : table.cellsDegenerate);
            }
        },
        progress);
    return table;
}

RegressionTable SaveRegressionTable(Store& store, int station, const FitRequest& what,
                                    const std::function<void(FitResult&)>& eachFit, const Progress& progress,
                                    CellDetail detail)
{
    RegressionTable table = RegressionTableOf(store, station, what, eachFit, progress, detail);
    WriteFilesAtomically({{table.file, table.text}, {table.statsFile, table.statsText}});
    return table;
}

Message RegressionTable::Note(const std::string& shownFile) const
{
    return Message(
        "Таблица %1: нет регрессии в %2 клетках из 288 (записано nan): мало пар — %3, вырожденные данные — %4",
        {shownFile, CellsWithoutFit(), cellsWithTooFewPairs, cellsDegenerate});
}

} // namespace fof2
