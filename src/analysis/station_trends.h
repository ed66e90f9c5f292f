// fof2db — GPL-3.0-or-later
// The trend of every station of the catalogue for one month and local hour, and
// their mean. The mean weights each station by 1/se², se its robust standard
// error (clustered by year with six years or more, else Newey–West); beside it,
// the DerSimonian–Laird random-effects mean (DerSimonian & Laird 1986, Control.
// Clin. Trials 7, 177): Q = Σ wᵢ(βᵢ − β̄)², τ² = max(0, (Q − (k − 1)) /
// (Σ wᵢ − Σ wᵢ²/Σ wᵢ)), and the mean again with weights 1/(seᵢ² + τ²).
// A station's se is taken no smaller than what its measurements resolve: half
// the 0.1 MHz step of foF2 over the span of its pairs, 10·0.05 MHz/(t_last −
// t_first) per decade (carried to Ne, and to the per cent of the model, at the
// trend's level), so that a station of constant values cannot take all the weight.
#pragma once
#include "fit.h"

#include "store/sinks.h"

#include <algorithm>
#include <cmath>

namespace fof2 {

struct StationTrend {
    int station = 0;
    int years = 0, n = 0;
    double perDecade = 0, seCluster = 0, seHac = 0;
    Interval ci95Robust;
    double nEff = 0;
    std::optional<double> perDecadePercent;
    double seFloor = 0; // what the measurements resolve over the span, per decade
    double RobustSe() const { return years >= 6 ? seCluster : seHac; }
    double WeightSe() const { return std::max(RobustSe(), seFloor); } // the se the means weigh by
};

// Half the 0.1 MHz step of foF2, in the quantity's unit at the trend's level (a
// mean Ne for Ne, the mean model foF2 for rfof2), over the span of the trend, per decade.
double ResolvedSe(Quantity quantity, double level, double spanYears);

struct SkippedStation {
    int station = 0;
    Message reason;
};

struct TrendMean {
    double perDecade = 0, se = 0, tau2 = 0, meanRandom = 0, seRandom = 0;
    int stations = 0;
};

struct StationTrends {
    std::vector<StationTrend> stations;
    std::vector<SkippedStation> skipped; // too few years, no fit, or files that could not be read
    std::optional<TrendMean> mean;       // when a station has a trend
};

// Each station fitted as the request asks (its station and band are set here),
// with the trend; a station with fewer than minYears distinct years is skipped.
// Each station's month is read and fitted in turn (told through progress).
StationTrends TrendsOfStations(Store& store, FitRequest request, int minYears, const Progress& progress = kNoProgress,
                               const Echo& note = kNoEcho);

// The weighted and the random-effects mean of the stations' trends.
TrendMean MeanOfTrends(const std::vector<StationTrend>& trends);

// The stations' rows as CSV, with a header line.
std::string TrendsCsv(const Store& store, const StationTrends& trends);

} // namespace fof2
