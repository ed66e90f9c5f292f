// fof2db — GPL-3.0-or-later
// SAO 4.x records (4.2 and 4.3), the Digisonde's Standard Archiving Output, one
// record per ionogram ("Standard Archiving Output (SAO) Format", University of
// Massachusetts Lowell; INAG bulletin 62). A record is:
//   2 lines   the data-file index, 40I3 each: the element count of groups 1–79,
//             then the format's version number
//   groups    each present group in its order, in lines of its fixed Fortran
//             format (16F7.3, A120, 15F8.3, 60I2, 40I3, 120I1, 10E11.6 …), a
//             group starting a line
// of which this reads:
//   1         geophysical constants: gyrofrequency, dip, latitude, longitude (east) …
//   2         the sounder's description, where a station may write its URSI code
//   3         the time stamp: version letters, YYYY DDD MM DD HH MM SS (UT) …
//   4         the scaled characteristics, 15F8.3: foF2, foF1, M(D), MUF(D),
//             fmin, foEs, fminF, fminE, foE, fxI, h'F, h'F2 … hmF2 as the 32nd
//   54        the URSI qualifying letters of group 4's characteristics, 120A1
// 9999 (written 9999.000 or 9999.0) is no value.
#pragma once
#include "archive_file.h"
#include "csv_listing.h"
#include "hour_sampler.h"

#include <optional>
#include <string>

namespace fof2 {

// Whether a line is one of the data-file index: 40 right-aligned I3 counts.
bool IsSaoIndexLine(std::string_view line);

// Reads every record of one file: each characteristic the database holds by the
// listing rule (hour_sampler.h). A value with a qualifying letter is a bound or
// doubtful, kept with keepQualified. The station's URSI code comes from the file
// name ("AT138_2020061120000.SAO") or else the sounder's description, and its
// place from the geophysical constants; another station is a Fof2Error. An index
// that cannot be read, or one with a group whose layout is not known, ends the
// file's reading there, with its line; a record without a time or place is refused.
void ReadSao4(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
              std::optional<ListedStation>& station, ReadLog& log);

} // namespace fof2
