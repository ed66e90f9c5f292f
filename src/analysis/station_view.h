// fof2db — GPL-3.0-or-later
// What a view of the loaded station plots, chosen by the two "all" boxes:
//   all months, all hours   every year, months 0–11, hours 0–23, calendar positions
//   all months, one hour    every year, months 0–11, UT hour of lt, calendar positions
//   one month, all hours    every year, that month, hours 0–23, month-stretched
//   one month, one hour     years with flux, that month, that UT hour, month-stretched,
//                           the flux of each plotted day as a marker, then the fit
#pragma once
#include "selection.h"

#include <optional>
#include <vector>

namespace fof2 {

struct StationView {
    std::vector<PlotPoint> values;      // foF2 in MHz
    std::vector<PairSource> sources;    // the day and UT hour of each value
    std::vector<PlotPoint> fluxMarkers; // F10.7 of the plotted days, calendar positions
    Position positions = Position::Calendar;
    // The years of the values, when there are any (also left in MinYear/MaxYear
    // of the store: 2100 and 1958 when nothing is plotted).
    int minYear = 0, maxYear = 0;
    std::optional<FitResult> fit; // the fit that follows a view of one month and one hour
};

StationView ViewPoints(Store& store, const Selection& selection);

} // namespace fof2
