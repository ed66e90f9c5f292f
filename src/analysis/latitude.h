// fof2db — GPL-3.0-or-later
// Latitude bands: the stations' distribution over bands of a chosen step (the
// fit pooled over the stations of one band is a FitRequest with a band, fit.h).
#pragma once
#include "fit.h"
#include "store/sinks.h"

#include <string>
#include <vector>

namespace fof2 {

// The step text as a whole number of degrees, 1–180.
int ParseStep(const std::string& text);

struct Distribution {
    int step = 0;
    std::vector<std::string> bands; // "%d : %d", lower and upper edge
    std::vector<int> counts;        // stations per band, lower ≤ latitude < upper
    std::vector<PlotPoint> points;  // (lower edge, count)
    int selected = 0;               // the middle band
};

Distribution LatitudeDistribution(const Store& store, const std::string& stepText);

} // namespace fof2
