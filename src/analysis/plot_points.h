// fof2db — GPL-3.0-or-later
// The points of the time-series and flux plots, in the order they are added.
#pragma once
#include "store/readers.h"
#include "store/calendar.h"
#include "store/store.h"

#include <vector>

namespace fof2 {

struct PlotPoint {
    double x; // position in years
    double y; // value
};

// The daily flux overview: every positive F10.7 of the table at its calendar
// position, from 1958 through the last year the flux file holds. Sets
// MaxYear/MinYear to the years plotted (−1 and 3000 when nothing is).
std::vector<PlotPoint> FluxOverview(Store& store, const FluxLoad& flux);

// Adds the value Hourly[y][m][d][h] at its position (calendar or month-stretched)
// and widens MaxYear/MinYear by its year; returns 1.
int AddHourPoint(Store& store, std::vector<PlotPoint>& values, int y, int m, int d, int h, Position mode);

// What a view of the loaded station plots, chosen by the two "all" boxes:
//   all months, all hours   every year, months 0–11, hours 0–23, calendar positions
//   all months, one hour    every year, months 0–11, UT hour of lt, calendar positions
//   one month, all hours    every year, that month, hours 0–23, month-stretched
//   one month, one hour     years with flux, that month, that UT hour, month-stretched,
//                           and the flux of each plotted day as a marker
// MaxYear/MinYear collect the years of the points (1958 and 2100 when none is).
struct StationView {
    std::vector<PlotPoint> values;      // foF2 in MHz
    std::vector<PlotPoint> fluxMarkers; // F10.7 of the plotted days, calendar positions
    bool singleMonthAndHour = false;    // the fit of that month and hour follows
    int ut = 0;
};
StationView ViewPoints(Store& store, int station, int month, int lt, bool allMonths, bool allHours);

} // namespace fof2
