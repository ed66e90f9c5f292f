// fof2db — GPL-3.0-or-later
// The station catalogue coord.txt.
#pragma once
#include "sinks.h"
#include "store.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace fof2 {

inline constexpr size_t kMaxTokenLength = 1000;          // a code or name
inline constexpr uint64_t kMaxCatalogueBytes = 4u << 20; // 208 records of such tokens, with room

// Reads up to 208 records "code name longitude latitude" (white space of any kind
// between tokens). Stops at the first incomplete or unreadable record, or one
// with a code or name longer than kMaxTokenLength; the count loaded is kept in
// StationCount, and a shortfall is told through note.
void LoadCatalogue(Store& store, const Echo& note, const std::filesystem::path& file);
// The database's own, coord.txt of the store's Folder.
void LoadCatalogue(Store& store, const Echo& note);

// The station of a code: the one of exactly that code, else the one whose code
// it is in another case (a Fof2Error when several are); none when no code matches.
std::optional<int> FindStationCode(const Store& store, std::string_view code);

} // namespace fof2
