// fof2db — GPL-3.0-or-later
#include "regression_table.h"

#include "store/calendar.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/paths.h"

namespace fof2 {

RegressionTable SaveRegressionTable(Store& store, int station, Quantity quantity,
                                    const std::function<void(FitResult&)>& shown, const Progress& progress)
{
    CheckLoaded(store, station);
    const std::string& code = store.StationCode[station];
    RegressionTable table;
    table.file = StationFile(store, station, code + (quantity == Quantity::FoF2 ? "fof2_reg.txt" : "ne_reg.txt"));
    std::string text;
    for (int m = 0; m < 12; ++m)
        for (int h = 0; h < 24; ++h) {
            progress(m * 24 + h, 288);
            FitResult fit = RegressMonthHour(store, station, m, UtHourOf(store, h, station), h, quantity);
            shown(fit);
            // A cell without a fit says so rather than repeating an earlier fit's coefficients.
            if (fit.outcome == FitResult::Outcome::Made)
                text += Format("%2d %2d %f %f\n", m, h, fit.slope, fit.intercept);
            else
                text += Format("%2d %2d nan nan\n", m, h), ++table.cellsWithoutFit;
        }
    progress(0, 288);
    WriteFileAtomically(table.file, text);
    return table;
}

} // namespace fof2
