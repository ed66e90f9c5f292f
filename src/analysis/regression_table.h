// fof2db — GPL-3.0-or-later
// The fit for all 12 months × 24 local hours of the loaded station, written to
// <code>fof2_reg.txt (or <code>ne_reg.txt) in the station's folder; against
// F10.7A or P to <code>fof2_reg_f107a.txt, <code>fof2_reg_p.txt (and ne_…).
#pragma once
#include "fit.h"
#include "store/sinks.h"

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

namespace fof2 {

// One month and local hour of the table.
struct TableCell {
    bool made = false; // a fit was made
    float slope = 0, intercept = 0;
    int n = 0;
    double r = 0, residualSd = 0;
    // With CellDetail::ForMap:
    double seSlope = 0;            // the slope's standard error
    double trendPerDecade = 0;     // the residuals' long-term trend, per decade
    bool trendIncludesZero = true; // its robust 95 % interval holds 0 (trend_inference.h)
};

// What a cell holds besides the numbers of the files: the map shows each cell's
// trend and slope error, and the window each fit's pairs with their dates; the
// files alone need none of it.
enum class CellDetail { FilesOnly, ForMap };

struct RegressionTable {
    std::vector<TableCell> cells; // 288, months outer, hours inner
    std::filesystem::path file;
    std::filesystem::path statsFile; // beside it: <name>_stats.txt, with n, r and the deviation
    int cellsWithTooFewPairs = 0;    // cells without a fit, written as "nan nan": ten or fewer pairs
    int cellsDegenerate = 0;         // and those whose pairs admit no line (equal flux, non-finite sums)
    std::string text, statsText;     // the two files' contents
    int CellsWithoutFit() const { return cellsWithTooFewPairs + cellsDegenerate; }
    // "Таблица FILE: нет регрессии в N клетках из 288 (записано nan): мало пар — A, вырожденные данные — B",
    // with the file as the reader of the note sees it.
    Message Note(const std::string& shownFile) const;
};

// The months and local hours of a walk over the cells; every one by default.
struct CellChoice {
    std::array<bool, 12> months;
    std::array<bool, 24> hours;
    CellChoice() { months.fill(true), hours.fill(true); }
};
// The months (indexes 0–11) and local hours listed; all of either where its list is empty.
CellChoice CellChoiceOf(const std::vector<int>& monthIndexes, const std::vector<int>& hours);

// The fit of each chosen cell of the loaded station, months outer, local hours
// inner, handed to each with its month index and local hour; each month's cube
// is walked once for its chosen hours.
void ForEachChosenCell(Store& store, int station, FitRequest request, const CellChoice& choice,
                       const std::function<void(int month, int localHour, FitResult&)>& each,
                       const Progress& progress = kNoProgress);

// The fit of each of the 288 cells of the loaded station (months outer, local
// hours inner) as the request asks, its month and hour set here; each month's
// cube is walked once for its 24 hours.
void ForEachCell(Store& store, int station, FitRequest request, const std::function<void(FitResult&)>& each,
                 const Progress& progress = kNoProgress);

// Each cell's fit is handed to eachFit (the window draws it, and may take its
// pairs) before its line is written: "%2d %2d %f %f" with month index, local hour, slope, intercept.
// The companion file gets "%2d %2d %d %f %f %f %f": month, hour, n, slope, intercept, r, deviation.
// Both files are written as a unit: replaced together or not at all.
// The cells are fits of `what`: its quantity, index and reference model (its
// month, hour and research options are not used).
RegressionTable SaveRegressionTable(Store& store, int station, const FitRequest& what,
                                    const std::function<void(FitResult&)>& eachFit, const Progress& progress,
                                    CellDetail detail = CellDetail::ForMap);
// The same table, its files' names and contents, with nothing written (a figure of its map).
RegressionTable RegressionTableOf(Store& store, int station, const FitRequest& what,
                                  const std::function<void(FitResult&)>& eachFit, const Progress& progress,
                                  CellDetail detail = CellDetail::ForMap);

} // namespace fof2
