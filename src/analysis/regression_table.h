// fof2db — GPL-3.0-or-later
// The fit for all 12 months × 24 local hours of the loaded station, written to
// <code>fof2_reg.txt (or <code>ne_reg.txt) in the station's folder.
#pragma once
#include "fit.h"
#include "progress.h"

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
};

struct RegressionTable {
    std::vector<TableCell> cells;    // 288, months outer, hours inner
    std::filesystem::path file;
    std::filesystem::path statsFile; // beside it: <name>_stats.txt, with n, r and the deviation
    int cellsWithoutFit = 0;         // written as "nan nan"
};

// Each cell's fit is handed to shown (the window draws it, and may take its
// pairs) before its line is written: "%2d %2d %f %f" with month index, local hour, slope, intercept.
// The companion file gets "%2d %2d %d %f %f %f %f": month, hour, n, slope, intercept, r, deviation.
RegressionTable SaveRegressionTable(Store& store, int station, Quantity quantity,
                                    const std::function<void(FitResult&)>& shown, const Progress& progress,
                                    Proxy proxy = Proxy::F107);

} // namespace fof2
