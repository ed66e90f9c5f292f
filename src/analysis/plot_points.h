// fof2db — GPL-3.0-or-later
// The points of the time-series and flux plots, in the order they are added.
#pragma once
#include "store/flux_file.h"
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

} // namespace fof2
