// fof2db — GPL-3.0-or-later
// Yearly scaled-parameter files of the Australian space weather data centre
// (ASWFC), named SSSSPP.YY: one record per station, parameter and day.
//   columns 1–4    station number
//   columns 5–6    URSI parameter code: 00 foF2, 03 M(3000)F2, 04 h'F2, 07 MUF(3000)F2,
//                  10 foF1, 16 h'F, 20 foE, 30 foEs, 42 fmin
//   columns 7–12   YYMMDD; YY 50–99 is 19YY, 00–49 is 20YY
//   columns 13–132 24 fields QVVVD for UT hours 00–23: Q a qualifying letter or
//                  blank, VVV the value in the code's unit (0.1 MHz; 0.01 MHz for
//                  foF1 and foE; 0.01 for M(3000)F2; km), blank or not a number: none,
//                  D a descriptive letter or blank
#pragma once
#include "archive_file.h"
#include "imported_hours.h"

#include <optional>
#include <string>
#include <string_view>

namespace fof2 {

// A station of the centre's public table.
struct AswfcStation {
    int number;
    const char* name;
    float latitude, longitude; // degrees; longitudes above 180 as the table writes them
};
const AswfcStation* FindAswfcStation(int number);

// Reads the records of one file into hours, each parameter the database holds
// into its characteristic. Other parameters, values with a qualifying letter
// (bounds, not measurements; kept with keepQualified) and values of no value
// (foF2 not above 1 MHz, the others zero) are skipped and counted; a line that is no record is refused.
// Every record must be of one station: the first one's number is kept in station.
void ReadAswfc(const LineSource& lines, const std::string& file, bool keepQualified, std::optional<int>& station,
               ImportedHours& hours, ReadLog& log);

} // namespace fof2
