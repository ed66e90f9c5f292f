// fof2db — GPL-3.0-or-later
// Time-stamped listings: one measurement per line, an ISO 8601 UT time stamp
// (YYYY-MM-DDTHH:MM[:SS[.fff]][Z], or a blank in place of T), then columns
// separated by commas, semicolons, tabs or blanks. Lines starting with '#', and
// a first line that is no record (a header), are skipped.
#pragma once
#include "imported_hours.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace fof2 {

// The soundings of several files, kept until each UT hour has the one nearest to
// it: within ±7.5 minutes of the full hour, the earlier on a tie. Hours without
// such a sounding stay missing.
class CsvSoundings {
public:
    // Reads one listing; the value (MHz) is in column `column`, the time stamp
    // being column 1. An empty, non-numeric, NaN or non-positive value is no sounding.
    void Read(std::string_view text, const std::string& file, int column, ReadLog& log);
    // The hours, each with its nearest sounding.
    void MoveInto(ImportedHours& hours, ReadLog& log) const;

private:
    struct Nearest {
        double offset; // seconds from the full hour, negative before it
        float value;
    };
    std::map<std::tuple<int, int, int, int>, Nearest> hours_; // (year, month 0–11, day 0–30, UT hour)
};

} // namespace fof2
