// fof2db — GPL-3.0-or-later
// The points of the time-series and flux plots, in the order they are added.
#pragma once
#include "store/readers.h"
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

} // namespace fof2
