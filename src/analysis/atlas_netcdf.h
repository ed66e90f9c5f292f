// fof2db — GPL-3.0-or-later
// The trend atlas as a NetCDF-4 file (classic model) for the tools atmospheric
// scientists read fields with (xarray, Panoply, ncview): dimensions station,
// month and local_hour; per_decade, se_robust, ci95_lo, ci95_hi, p,
// significant_fdr, n and years over them, NaN or −1 where a station has no trend
// in a cell; the stations' codes, names and coordinates; the pooled means per
// cell; and attributes naming the method, the options, the flux record (f107.bin's kind) and the
// program. The stations are those with a trend in some cell.
#pragma once
#include "trend_atlas.h"

#include <filesystem>
#include <string>

namespace fof2 {

// Written through a temporary: a failure leaves an earlier file as it was.
// options: the atlas's options as JSON text, kept whole as an attribute.
void WriteAtlasNetcdf(const std::filesystem::path& file, const Store& store, const FitRequest& request,
                      const TrendAtlas& atlas, const std::string& options, const std::string& program);

} // namespace fof2
