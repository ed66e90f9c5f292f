// fof2db — GPL-3.0-or-later
// The flux record and Ap the program ships (data/, installed in share/fof2db),
// as a new database's working folder gets them.
#pragma once
#include "store/flux_file.h"

#include <filesystem>
#include <string>

namespace fof2 {

// The contents of f107.bin (observed, or adjusted to 1 AU), f107.kind and, where
// the data hold it, ap.bin.
struct BundledIndices {
    std::string flux, kind, ap;
};
BundledIndices ReadBundledIndices(const std::filesystem::path& dataDir, FluxKind kind);

// A working folder without f107.bin gets the bundled observed f107.bin, its
// f107.kind and ap.bin, written as one unit; true when it did. A folder with a
// flux record of its own keeps it untouched.
bool ProvideBundledIndices(const std::filesystem::path& folder, const std::filesystem::path& dataDir);

} // namespace fof2
