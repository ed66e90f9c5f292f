// fof2db — GPL-3.0-or-later
// Latitude bands: the stations' distribution over bands of a chosen step, and
// the fit pooled over all stations of one band.
#pragma once
#include "fit.h"
#include "progress.h"

#include "store/file_io.h"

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

struct BandFit {
    int latLo = 0, latHi = 0; // band edges, both inclusive
    FitResult fit;
    std::string reloadError;  // why the selected station could not be loaded again, if it could not
};

// Pools the pairs of every station with latLo ≤ latitude ≤ latHi for a month and
// local hour, reading only that month of each station; afterwards the station `selected`
// (−1: none) is loaded again, whatever happened (a failure of that reload is
// told in reloadError). A station whose files cannot be read is left out and
// told through note.
BandFit RegressLatitudeBand(Store& store, int month, int lt, const std::string& stepText, int band,
                            Quantity quantity, int selected, const Progress& progress, const Echo& note,
                            Proxy proxy = Proxy::F107);

} // namespace fof2
