// fof2db — GPL-3.0-or-later
// The daily flux file f107.bin.
#pragma once
#include "sinks.h"
#include "store.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace fof2 {

inline constexpr uint64_t kMaxFluxBytes = uint64_t{65536} * 12 * 31 * sizeof(FluxDay); // every date a record can name

struct FluxLoad {
    int FluxYearSpan = 1; // years counted by grouping records, as the overview plot expects
    int LastYear = 0;     // greatest year stored in the table, 0 when none
    int Skipped = 0;      // records whose date has no slot in the table
};

// Each whole 8-byte record of an index file's bytes, in file order; a partial last record is ignored.
template <class Visit> void ForEachFluxDay(std::string_view data, Visit&& visit)
{
    for (size_t at = 0; at + sizeof(FluxDay) <= data.size(); at += sizeof(FluxDay)) {
        FluxDay day;
        std::memcpy(&day, data.data() + at, sizeof day);
        visit(day);
    }
}

// Reads f107.bin (8-byte records) into Flux; a partial last record is ignored.
FluxLoad LoadFlux(Store& store, const Echo& note, const std::filesystem::path& file);
// The database's own, f107.bin of the store's Folder.
FluxLoad LoadFlux(Store& store, const Echo& note);

// Reads ap.bin of the store's Folder (the same 8-byte records, the value the
// day's Ap) into Ap, with NaN for the days it lacks, unless it was read already.
void EnsureAp(Store& store);

// Which flux f107.bin holds, as its side file f107.kind names it in one word:
// the flux observed at the Earth, the flux adjusted to 1 AU, or both in one
// record (a per-month fit over such a record sees a step of up to 3.4 %).
enum class FluxKind { Unknown, Observed, Adjusted, Mixed };
inline constexpr const char* kFluxKindFile = "f107.kind";
const char* FluxKindName(FluxKind kind); // "unknown", "observed", "adjusted", "mixed"
// The kind f107.kind names: Unknown when the file is absent, unreadable or holds another word.
FluxKind ReadFluxKind(const std::filesystem::path& file);
// The kind of a record after days of `added` went into one of kind `held`.
FluxKind MergedFluxKind(FluxKind held, bool heldEmpty, FluxKind added);

// One 12-byte record of ig12.bin, little-endian: a month's IG12 and R12.
struct Ig12Month {
    int16_t year;
    uint8_t month; // 1–12
    uint8_t unused;
    float ig12, r12;
};
static_assert(sizeof(Ig12Month) == 12);
inline constexpr const char* kIg12File = "ig12.bin";

// Reads ig12.bin of the store's Folder into Ig12 and R12 (NaN for the months it
// lacks), Ig12Held true; where there is no such file, Ig12Held false.
void LoadIg12Record(Store& store);

// The start-up's flux step, the same in every front end: the month table reset,
// then f107.bin of the working folder, and ig12.bin where there is one. The 81-day
// mean waits until a fit asks for it.
FluxLoad LoadFluxRecord(Store& store, const Echo& note);

} // namespace fof2
