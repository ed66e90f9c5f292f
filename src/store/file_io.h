// fof2db — GPL-3.0-or-later
// Every file is read or written whole by one call, which opens and closes it.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

namespace fof2 {

// Lines for Memo1 (or stdout): echo lines and notes about what was read.
using Echo = std::function<void(const std::string&)>;

// The path as the user sees it, with '/' separators.
std::string Shown(const std::filesystem::path& file);

// The whole content of a file; a Fof2Error naming the file when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

// Reads parts of a file in one opening: each range gets the bytes of the file
// from its offset, as far as the file reaches (the rest of the range is left as
// it was). Returns the file's size.
struct FileRange {
    uint64_t offset;
    size_t length;
    void* into;
};
uint64_t ReadFileRanges(const std::filesystem::path& file, const std::vector<FileRange>& ranges);

// Writes a whole file: first under a temporary name in the same folder, renamed
// over the target only when complete, so a failure leaves an earlier file intact.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

} // namespace fof2
