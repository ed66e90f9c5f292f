// fof2db — GPL-3.0-or-later
// The automatically scaled factor files of NICT's Japanese ionosondes
// (Kokubunji, Wakkanai, Yamagawa, Okinawa), one line per sounding:
//   # STA,YYYYMMDDhhmmss:foF2,foF1,foE,h'F,h'F2,fmin,foEs
//   TO,20200301210000:0645 ,0420A,0310 ,3060 ,    /,0150 ,0400
// The header names the values after the colon; each value is digits in
// hundredths of a unit for frequencies and the M factor, tenths of a km for
// heights (h'F "3060" is 306.0 km), then a qualifying letter or a blank; no
// digits is no value. Times are Japanese Standard Time, UT + 9 h.
#pragma once
#include "archive_file.h"
#include "hour_sampler.h"

#include <optional>
#include <string>

namespace fof2 {

// Whether a line is a sounding of these files: "STA,YYYYMMDDhhmmss:".
bool IsNictSounding(std::string_view line);

// Reads one file: each characteristic the database holds by the listing rule
// (hour_sampler.h), its time made UT. A value with a qualifying letter is a
// bound or doubtful, kept with keepQualified. A sounding before the header, or
// whose time cannot be read, is refused with its line; another station than the
// file's first is a Fof2Error. The station's code is the file's STA field.
void ReadNict(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
              std::optional<std::string>& station, ReadLog& log);

} // namespace fof2
