// fof2db — GPL-3.0-or-later
// The daily solar and geomagnetic indices of the public tables:
//   - the geomagnetic observatory's Kp_ap_Ap_SN_F107_*.txt: '#' comment lines, then
//     per day "YYYY MM DD days days_m Bsr dB Kp1…Kp8 ap1…ap8 Ap SN F10.7obs F10.7adj D",
//     a negative index meaning none;
//   - the space-weather table SW-All.csv, whose header names DATE (YYYY-MM-DD),
//     AP_AVG, F10.7_OBS and F10.7_ADJ; an empty field meaning none.
#pragma once
#include "database_writer.h"
#include "imported_hours.h"

#include <string>
#include <string_view>

namespace fof2 {

struct DailyIndices {
    DailyValues flux; // F10.7, observed or adjusted
    DailyValues ap;   // daily Ap
};

// Reads one table (its kind told by its content) into indices: the observed
// F10.7, or with adjusted the flux adjusted to 1 AU. Days outside the flux
// table's years 1958–2037 are skipped and counted.
void ReadIndexTable(std::string_view text, const std::string& file, bool adjusted, DailyIndices& indices, ReadLog& log);

} // namespace fof2
