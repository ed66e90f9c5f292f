// fof2db — GPL-3.0-or-later
// The reference ionosphere's table of its solar and ionospheric indices,
// ig_rz.dat: the 12-month running means IG12 (made from the noon foF2 of a
// dozen ionosondes) and R12 by month. After its comment lines ('#', or any line
// that does not begin with a number), the values are read as the reference
// ionosphere reads them, list-directed (blanks, commas and line ends alike):
//   - the date of the last update: day, month, year;
//   - the span: first month, first year, last month, last year;
//   - the IG12 block: one value a month from the month before the first to the
//     month after the last, (last − first in months) + 3 values;
//   - the R12 block, the same months.
#pragma once
#include "archive_file.h"
#include "imported_hours.h"

#include "store/flux_file.h"

#include <string>
#include <vector>

namespace fof2 {

// The months of the table (within the flux table's 1958–2037), in order. A
// Fof2Error names the file and what is wrong: a header that is not the four
// dates, a block shorter than its span, a value that is no finite number, an
// IG12 outside −50…400 or an R12 outside 0…1000.
std::vector<Ig12Month> ReadIgRz(const LineSource& lines, const std::string& file);

// Whether a file is such a table, by its name (ig_rz.dat, also .gz).
bool IsIgRzFile(const std::string& name);

} // namespace fof2
