// fof2db — GPL-3.0-or-later
// One trend over all stations: y = a_s + b_s·x [+ c_s·x²] + d·(t − t̄) by least
// squares, each station s with its own offset and flux terms and the trend d common
// to all. Stations share year effects (a year of a weaker ionosphere everywhere) and
// solar cycles, so a mean of station trends that treats them as independent is too
// sure of itself; the panel's Driscoll–Kraay errors sum the scores of all stations
// in each calendar year before the lags, and so allow for both (cluster_robust.h),
// k counting every station's offset and flux terms. Each station's flux terms are
// partialled out of y and t first (Frisch–Waugh–Lovell), which gives the same d.
#pragma once
#include "fit.h"

#include "store/message.h"

#include <optional>
#include <variant>

namespace fof2 {

struct PanelTrend {
    double perDecade = 0, se = 0; // OLS
    Interval ci95;
    double seHac = 0; // Driscoll–Kraay across stations and years
    Interval ci95Hac; // ± t₀.₉₇₅,Y−1·se_hac
    int hacLags = 0;  // in years
    int years = 0, stations = 0, n = 0;
    std::vector<std::string> warnings;
};

// The panel of the stations' fits (each with its pairs, sources and times), or why there is none.
std::variant<PanelTrend, Message> PanelTrendOf(const std::vector<FitResult>& stations, bool quadratic,
                                               std::optional<int> lags);

} // namespace fof2
