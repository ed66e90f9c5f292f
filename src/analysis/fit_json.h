// fof2db — GPL-3.0-or-later
// A fit's whole result as one JSON object (fof2db-cli fit/band --json); numbers
// are written so that they read back to the same double.
#pragma once
#include "fit.h"
#include "station_trends.h"

#include <optional>
#include <string>
#include <vector>

namespace fof2 {

// station: the code, or none for a band; utHour: none for a band.
std::string FitJson(const FitRequest& request, const FitResult& fit, const std::optional<std::string>& station,
                    std::optional<int> utHour);

// fof2db-cli table --json: each of the 288 cells (months outer, local hours
// inner, with their UT hours) as a fit's object, or {"month", "local_hour", "error"}.
std::string TableJson(const std::string& station, const FitRequest& request, const std::vector<FitResult>& cells,
                      const std::vector<int>& utHours);

// fof2db-cli trends --json: the request, each station's trend, the stations
// skipped with why, and the mean.
std::string TrendsJson(const Store& store, const FitRequest& request, const StationTrends& trends);

// fof2db-cli atlas --json: the options, each cell's pooled mean and stations'
// trends with their p and FDR decision, the decisions' counts and the sign test.
struct AtlasChoice;
struct TrendAtlas;
std::string AtlasJson(const Store& store, const FitRequest& request, const AtlasChoice& choice,
                      const TrendAtlas& atlas);
// Its "options" alone.
std::string AtlasOptionsJson(const Store& store, const FitRequest& request, const AtlasChoice& choice);

} // namespace fof2
