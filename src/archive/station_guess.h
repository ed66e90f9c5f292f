// fof2db — GPL-3.0-or-later
// The station a file of the archives stands for, proposed to the user before an
// import. A listing's location line names it with its URSI code. An ASWFC file
// gives the centre's station number, in its records or in its name SSSSPP.YY;
// the centre's table holds that station's name and place, and the catalogue
// its code when the catalogue has a station at that place.
#pragma once
#include "database_writer.h"

#include "store/store.h"

#include <filesystem>
#include <optional>
#include <string>

namespace fof2 {

struct StationGuess {
    std::string code;               // empty: neither the file nor the catalogue gives it
    NewStation record;              // the name and place the file or the table gives
    std::optional<int> aswfcNumber; // the centre's number, for an ASWFC file
};

// Nothing when the file names no station the guess knows. A file that cannot be
// read is a Fof2Error.
std::optional<StationGuess> GuessStation(const std::filesystem::path& file, const Store& catalogue);

// The catalogue's station within half a degree of the place, the nearest one; −1: none.
int CatalogueStationAt(const Store& catalogue, float latitude, float longitude);

} // namespace fof2
