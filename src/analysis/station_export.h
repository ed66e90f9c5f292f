// fof2db — GPL-3.0-or-later
// The present hourly values of the loaded station with Ne and the day's F10.7,
// written to one of fof2_all.txt, fof2_tHH.txt, fof2_mMM.txt, fof2_mMM_tHH.txt.
#pragma once
#include "selection.h"

#include <filesystem>

namespace fof2 {

struct StationExport {
    std::filesystem::path file;
    size_t rows = 0;
};

// Rows "DD-MM-YYYY [HH] foF2 Ne F10.7" of the selection's station, in year-list
// order, years with flux only; HH is the UT hour.
StationExport SaveStationData(Store& store, const Selection& selection);

} // namespace fof2
