// fof2db — GPL-3.0-or-later
#include "bundled_indices.h"

#include "store/file_io.h"

namespace fof2 {

BundledIndices ReadBundledIndices(const std::filesystem::path& dataDir, FluxKind kind)
{
    BundledIndices read;
    read.flux = ReadWholeFile(dataDir / (kind == FluxKind::Adjusted ? "f107-adjusted.bin" : "f107.bin"), kMaxFluxBytes);
    read.kind = std::string(FluxKindName(kind)) + "\n";
    std::error_code ignored;
    if (std::filesystem::exists(dataDir / "ap.bin", ignored))
        read.ap = ReadWholeFile(dataDir / "ap.bin", kMaxFluxBytes);
    return read;
}

bool ProvideBundledIndices(const std::filesystem::path& folder, const std::filesystem::path& dataDir)
{
    std::error_code ignored;
    if (std::filesystem::exists(folder / "f107.bin", ignored))
        return false;
    const BundledIndices indices = ReadBundledIndices(dataDir, FluxKind::Observed);
    std::vector<FileContent> files{{folder / "f107.bin", indices.flux}, {folder / kFluxKindFile, indices.kind}};
    if (!indices.ap.empty() && !std::filesystem::exists(folder / "ap.bin", ignored))
        files.push_back({folder / "ap.bin", indices.ap});
    WriteFilesAtomically(files);
    return true;
}

} // namespace fof2
