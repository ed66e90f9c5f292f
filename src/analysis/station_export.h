// fof2db — GPL-3.0-or-later
// The present hourly values of the loaded station with Ne and the day's F10.7,
// written to one of fof2_all.txt, fof2_tHH.txt, fof2_mMM.txt, fof2_mMM_tHH.txt.
#pragma once
#include "store/store.h"

#include <filesystem>

namespace fof2 {

struct Selection {
    bool allMonths = false;
    bool allHours = false;
    int month = 0; // index 0–11, when not all months
    int lt = 0;    // local hour, when not all hours
};

// Rows "DD-MM-YYYY [HH] foF2 Ne F10.7" in year-list order; HH is the UT hour.
std::filesystem::path SaveStationData(Store& store, int station, const Selection& selection);

} // namespace fof2
