// fof2db — GPL-3.0-or-later
#pragma once
#include "store.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace fof2 {

// Where the bundled data are (the flux records, the foF2 maps): ../share/fof2db
// beside the running program when it is installed, otherwise the source tree's data folder.
std::filesystem::path BundledDataDir();

// Refuses a station index outside the loaded catalogue.
void CheckStation(const Store& store, int station);

// A station's folder, <work>/../../base58/<code> from the database's working
// folder; a code that is not a plain folder name (empty, "." or "..", with '/',
// '\\' or NUL) is refused.
std::filesystem::path StationFolder(const std::filesystem::path& work, const std::string& code);

// A file in a station's folder of the store's database, <Folder>/../../base58/<code>/<name>.
// A code that is not a plain folder name is refused.
std::filesystem::path StationFile(const Store& store, int station, std::string_view name);

// Refuses, with a Fof2Error, an output file (a figure, a CSV, a log) that would be
// a file of the database whose working folder is `work` ("": the current one):
// its catalogue, index files or lock, or a station's year list, cube (any .dat)
// or lock. Links and "..", followed as far as the file system has them.
void RefuseDatabaseFile(const std::filesystem::path& output, const std::filesystem::path& work);

// A file of the store's database's working folder: coord.txt, f107.bin, ap.bin, f107.kind.
inline std::filesystem::path WorkFile(const Store& store, std::string_view name) { return store.Folder / name; }

} // namespace fof2
