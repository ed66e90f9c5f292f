// fof2db — GPL-3.0-or-later
// Readers of the catalogue, the station files and the flux file into the store.
#pragma once
#include "file_io.h"
#include "store.h"

#include <filesystem>

namespace fof2 {

// The most any input can need; a larger file is refused rather than read.
inline constexpr size_t kMaxTokenLength = 1000;                       // a code or name in the catalogue
inline constexpr uint64_t kMaxCatalogueBytes = 4u << 20;              // 208 records of such tokens, with room
inline constexpr uint64_t kMaxYearListBytes = 1u << 20;               // 56 lines of three numbers, with room
inline constexpr uint64_t kMaxCubeBytes = uint64_t{kMaxYears} * 366 * 24 * sizeof(float); // 56 leap years
inline constexpr uint64_t kMaxFluxBytes = uint64_t{65536} * 12 * 31 * sizeof(FluxDay);    // every date a record can name
// Years a year list may name; another number ends the list.
inline constexpr int kEarliestYear = -9999, kLatestYear = 9999;

// Reads up to 208 records "code name longitude latitude" (white space of any kind
// between tokens). Stops at the first incomplete or unreadable record, or one
// with a code or name longer than kMaxTokenLength; the count loaded is kept in
// StationCount, and a shortfall is told through note.
void LoadCatalogue(Store& store, const Echo& note, const std::filesystem::path& file = "coord.txt");

// Reads the station's fof2.log: triples "year a b" in file order, up to 56 years;
// a year outside kEarliestYear…kLatestYear ends the list with a note.
// Unless quiet, echoes the path and one "%d %d %d" line per year.
void ReadYearList(Store& store, int station, bool quiet, const Echo& echo);

// Reads the station's fof2.dat for the years of the year list; days the file does
// not reach become missing (0) and are told through note.
void ReadHourlyData(Store& store, int station, const Echo& note);

// Reads only month m of every year of the year list from fof2.dat, with the same
// rule for days the file does not reach. The station counts as not loaded then,
// as the other months are not its own.
void ReadMonthData(Store& store, int station, int month, const Echo& note);

struct FluxLoad {
    int FluxYearSpan = 1; // years counted by grouping records, as the overview plot expects
    int LastYear = 0;     // greatest year stored in the table, 0 when none
    int Skipped = 0;      // records whose date has no slot in the table
};

// Reads f107.bin (8-byte records) into Flux; a partial last record is ignored.
FluxLoad LoadFlux(Store& store, const Echo& note, const std::filesystem::path& file = "f107.bin");

} // namespace fof2
