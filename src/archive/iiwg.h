// fof2db — GPL-3.0-or-later
// URSI IIWG station-month records, the World Data Centres' format for the long
// series of scaled characteristics (the description of the UK Solar System Data
// Centre; Gamache & Reinisch 1989). A record is one station and month, in lines
// of fixed-width fields, 120 columns at most:
//   1      A30 station name, A5 code, I4 meridian of the station's time (degrees
//          east), F5.1 latitude, F5.1 longitude, A10 scaling, A10 editing, A30 sounder
//   2…     30I4 a line: year, month, days M, characteristics C, measurements N,
//          then the measurements of each of the M days
//   …      12A10 the C names, 12A10 their dimensions, 60A2 their URSI codes
//   …      20(3I2) the N sample times HHMMSS
//   …      for each characteristic: each day's values, 24(I3,A2) a line (a day
//          starts a line), then six lines of medians, counts, quartiles and deciles
// A value is an I3 in the dimension's unit (a leading number, "0.1 MHz"; else
// the URSI code's unit), then a qualifying and a descriptive letter; a blank I3
// is none. Times are in the meridian's mean time and become UT.
#pragma once
#include "archive_file.h"
#include "csv_listing.h"
#include "hour_sampler.h"

#include <optional>
#include <string>

namespace fof2 {

// Reads every record of one file: the hourly values of each characteristic the
// database holds (found by its URSI code, else its name) by the listing rule;
// medians and quartiles are not read. Values with a qualifying letter are bounds
// or doubtful (kept with keepQualified). The station is the records'; another
// station in a later record is a Fof2Error. A record whose counts cannot be read
// refuses the rest of the file, with its line.
void ReadIiwg(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
              std::optional<ListedStation>& station, ReadLog& log);

} // namespace fof2
