// fof2db — GPL-3.0-or-later
// The trend of every station, month and local hour at once: each station's cube
// is read once and walked month by month (regression_table.h), each cell's trend
// made as the trends of one month and hour are (station_trends.h). Stations are
// walked on as many threads as the machine has, each with a store of its own.
// Then, over the field of station-cells:
//   - each trend's two-sided p from t with its robust interval's degrees of
//     freedom (Bell–McCaffrey's by solar cycle, years − 1 for the wild one by year);
//   - per cell the stations' pooled mean, its p from the random-effects mean and
//     its HKSJ se with K − 1 degrees of freedom;
//   - the Benjamini–Hochberg decision at false-discovery rate q over all
//     station-cells, and apart over the pooled means;
//   - the share of negative trends with its Clopper–Pearson interval, over all
//     station-cells and by month and by hour (field_significance.h).
#pragma once
#include "regression_table.h"
#include "station_trends.h"

#include <map>
#include <string>
#include <vector>

namespace fof2 {

struct AtlasChoice {
    CellChoice cells;
    int minYears = 11;
    double fdrQ = 0.10; // Wilks 2016: α_FDR = 2·α_global
};

inline constexpr double kSignificantBeforeFdr = 0.05;

// The method in a line, for the JSON and the NetCDF file's attributes.
inline constexpr const char* kAtlasMethod =
    "trend of each station, month and local hour as fof2db-cli trends makes it; robust interval CR2 clustered by "
    "solar cycle, or the wild cluster bootstrap by year with fewer than 3 cycles; p from t with the robust "
    "interval's degrees of freedom; pooled: random-effects mean (REML tau2, HKSJ); Benjamini-Hochberg "
    "false-discovery rate over all station-cells and over the pooled means; Clopper-Pearson sign test";

struct AtlasStationCell {
    StationTrend trend;
    double p = 0;
    bool significantFdr = false;
};

struct AtlasCell {
    int month = 0, localHour = 0;               // month index 0–11
    std::vector<AtlasStationCell> stations;     // in catalogue order
    std::map<std::string, int> skippedByReason; // the skipped stations' reason codes, counted
    std::optional<TrendMean> pooled;            // when a station has a trend
    double pooledP = 0;                         // NaN where the random-effects se is none
    bool pooledSignificantFdr = false;
};

struct FdrCount {
    int tested = 0, significantBefore = 0, significantAfter = 0; // p finite; p < 0.05; rejected by BH
};

struct NegativeShare {
    int negative = 0, n = 0;
    double share = 0; // NaN without trends
    Interval ci95;    // Clopper–Pearson
};

struct TrendAtlas {
    std::vector<AtlasCell> cells;           // the chosen months outer, hours inner
    std::vector<SkippedStation> unreadable; // stations whose files could not be read
    int without = 0;                        // stations without the characteristic asked for
    double fdrQ = 0;
    FdrCount stationCells, pooled;
    NegativeShare sign;
    std::vector<std::pair<int, NegativeShare>> byMonth, byHour; // the chosen months (index) and hours
};

// The atlas of the request's trends (its month, hour, station and band are set
// here) over the chosen cells; a station with fewer than minYears years in a cell
// is skipped there. Notes come in catalogue order, each text once; progress is
// told as stations are done.
TrendAtlas AtlasOf(const Store& store, FitRequest request, const AtlasChoice& choice,
                   const Progress& progress = kNoProgress, const Echo& note = kNoEcho);

// Refuses an atlas in which no station has a trend: nothing in it to show.
void CheckAtlasHasTrends(const TrendAtlas& atlas);

// Each station-cell as CSV, with a header line.
std::string AtlasCsv(const Store& store, const TrendAtlas& atlas);

} // namespace fof2
