// fof2db — GPL-3.0-or-later
// A station's year list fof2.log and hourly cube fof2.dat.
#pragma once
#include "sinks.h"
#include "store.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fof2 {

inline constexpr uint64_t kMaxYearListBytes = 1u << 20; // 56 lines of three numbers, with room
inline constexpr uint64_t kMaxCubeBytes = uint64_t{kMaxYears} * 366 * 24 * sizeof(float); // 56 leap years
// Years a year list may name; another number ends the list.
inline constexpr int kEarliestYear = -9999, kLatestYear = 9999;

// The triples "year a b" of a year list, in file order, as far as the reader
// takes them: up to the first that is not three integers, or whose year is
// outside kEarliestYear…kLatestYear (kept in yearOutOfRange), at most kMaxYears
// (more tells that a further triple follows).
struct YearLine {
    int year, a, b;
};
struct YearListScan {
    std::vector<YearLine> lines;
    std::optional<int> yearOutOfRange;
    bool more = false;
};
YearListScan ScanYearList(std::string_view text);

// The years a station's list names, for an overview of the catalogue; a list
// that cannot be read gives none (the station's own load tells why).
std::vector<int> ListedYears(const Store& store, int station);

// Whether reading the year list writes its path and lines.
enum class YearListEcho { Quiet, Shown };

// Reads the station's fof2.log: triples "year a b" in file order, up to 56 years;
// a year outside kEarliestYear…kLatestYear ends the list with a note.
// When shown, echoes the path and one "%d %d %d" line per year.
void ReadYearList(Store& store, int station, YearListEcho shown, const Echo& echo);

// Reads the station's fof2.dat (or the cube of another characteristic) for the
// years of the year list; days the file does not reach become missing (0), told
// through note for fof2.dat (another cube ends where its last import did). A
// further characteristic the station does not hold is a Fof2Error.
void ReadHourlyData(Store& store, int station, const Echo& note, Characteristic c = Characteristic::FoF2);

// Reads only month m of every year of the year list from the cube, with the same
// rule for days the file does not reach. The station counts as not loaded then,
// as the other months are not its own.
void ReadMonthData(Store& store, int station, int month, const Echo& note, Characteristic c = Characteristic::FoF2);

} // namespace fof2
