// fof2db — GPL-3.0-or-later
// A new, empty database, as the CLI's init, the module's create and the window's
// "Новая база…" make it, and where a database's working folder is.
#pragma once
#include "store/error.h"

#include <filesystem>
#include <optional>

namespace fof2 {

// The layout under ROOT: ROOT/home/fof2db, the working folder, with an empty
// catalogue (coord.txt) and the bundled observed f107.bin, f107.kind and ap.bin;
// ROOT/base58 for the stations. A ROOT that holds a database already is refused
// and left as it is. Returns the working folder, absolute.
std::filesystem::path InitDatabase(const std::filesystem::path& root, const std::filesystem::path& dataDir);

// The working folder of the database at dir: dir itself when it holds
// coord.txt, or dir/home/fof2db when that does (dir is the database's root).
std::optional<std::filesystem::path> DatabaseWorkingFolder(const std::filesystem::path& dir);

// An import into a folder that is no database's working folder: it would put
// the station's files two levels above it, outside the folder chosen. Nothing is
// written; init makes a database there.
struct NotADatabase : Fof2Error {
    using Fof2Error::Fof2Error;
};
// Throws NotADatabase when the folder ("": the current one) holds no coord.txt
// and is not the layout's working folder, a ROOT/home/fof2db; else returns it, absolute.
std::filesystem::path CheckDatabaseFolder(const std::filesystem::path& work);

} // namespace fof2
