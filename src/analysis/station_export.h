// fof2db — GPL-3.0-or-later
// The present hourly values of the loaded station with Ne and the day's F10.7,
// written to one of fof2_all.txt, fof2_tHH.txt, fof2_mMM.txt, fof2_mMM_tHH.txt;
// for a departure from the reference model, with the model and the departure in
// place of Ne, to dfof2_… or rfof2_… (+ "_ccir", "_daily"), under a header line.
#pragma once
#include "selection.h"

#include "store/message.h"

#include <filesystem>
#include <optional>

namespace fof2 {

struct StationExport {
    std::filesystem::path file;
    size_t rows = 0;
    size_t withoutModel = 0; // a departure's values left out: no flux in their month's 13-month window
    // "Строк без модели пропущено: N (…)", when some were.
    std::optional<Message> Note() const;
};

// Rows "DD-MM-YYYY [HH] foF2 Ne F10.7" (or "… foF2 MODEL DEPARTURE F10.7") of
// the selection's station, in year-list order, years with flux only; HH is the UT hour.
// A departure leaves out the values whose month the model cannot be driven for.
// With csv, the same rows go to that file instead, comma-separated under a
// header row ("date,ut_hour,fof2,ne,f107" or "date,ut_hour,fof2,model,dfof2,f107"),
// each date as YYYY-MM-DD.
StationExport SaveStationData(Store& store, const Selection& selection,
                              const std::optional<std::filesystem::path>& csv = std::nullopt);

} // namespace fof2
