// fof2db — GPL-3.0-or-later
// Reading the files of the public archives: plain or gzip-compressed text, line
// by line through a bounded buffer, so that memory does not grow with a file's
// size, and telling their format from their content.
#pragma once
#include "imported_hours.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <cstring>
#include <string>
#include <string_view>

namespace fof2 {

inline constexpr uint64_t kMaxArchiveBytes = uint64_t{4} << 30; // per file, decompressed
inline constexpr size_t kMaxLineBytes = size_t{64} * 1024;      // a longer line is refused

// Lines of an input as they stand in its buffer: whole lines, each ending in
// LF (the last of an input perhaps not), the first of them numbered `first`
// (from 1). The text lasts until the visit of the block returns.
struct LineBlock {
    long first;
    std::string_view text;
    ReadLog* log;             // where a line longer than kMaxLineBytes is refused,
    const std::string* shown; // as FILE:LINE
};
// Visits the blocks of an input in order; returns the number of lines in the
// block, or −1 to stop the reading there.
using LineVisitor = std::function<long(const LineBlock& block)>;
// Gives every line of one input to the visitor.
using LineSource = std::function<void(const LineVisitor&)>;

// Refuses a line of the block as longer than kMaxLineBytes.
void RefuseLongLine(const LineBlock& block, long number);

// The first LF in [p, end), or end.
inline const char* FindLineEnd(const char* p, const char* end)
{
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
    return lf ? static_cast<const char*>(lf) : end;
}

// The visitor that hands each line of a block to perLine(number, text), without
// its break (LF or CR LF), and refuses the lines too long; perLine returns false to stop.
template <class PerLine> LineVisitor EachLine(PerLine perLine)
{
    return [perLine](const LineBlock& block) mutable {
        long number = block.first;
        const char* p = block.text.data();
        const char* const end = p + block.text.size();
        while (p < end) {
            const char* stop = FindLineEnd(p, end);
            std::string_view line(p, static_cast<size_t>(stop - p));
            p = stop + 1;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.size() > kMaxLineBytes)
                RefuseLongLine(block, number);
            else if (!perLine(number, line))
                return -1L;
            ++number;
        }
        return number - block.first;
    };
}

// The lines of FILE; a name ending in ".gz" is inflated (zlib). A stream that
// ends early, fails its check, has bytes after its end or inflates past
// kMaxArchiveBytes is «повреждённый архив gzip: FILE» (a Fof2Error). A line
// longer than kMaxLineBytes is not visited but refused in log as FILE:LINE,
// with FILE as `shown`.
LineSource FileLines(const std::filesystem::path& file, const std::string& shown, ReadLog& log);

// The same lines of a text in memory (as a file of that content would give them).
LineSource TextLines(std::string_view text, const std::string& shown, ReadLog& log);

// A number field of a table or listing: a float that is finite as a float,
// with a comma for the point when decimalComma; "---" or nothing is missing.
enum class NumberField { Missing, Bad, Value };
NumberField ReadNumberField(std::string_view text, bool decimalComma, float& value);

// Whether a field is digits alone (and not empty).
bool Digits(std::string_view text);

enum class ArchiveFormat { Aswfc, Csv, Iiwg, SaoXml, Sao, Nict };

// A format by the name --format takes: "aswfc", "csv", "iiwg", "saoxml", "sao" or "nict"; none for another.
std::optional<ArchiveFormat> ArchiveFormatNamed(std::string_view name);

// The format of a station file when its first records show it unambiguously:
// ASWFC records are 132 columns that start with 12 digits, listing records
// start with an ISO date, an IIWG record's second line starts with its
// year, month and the month's days as 3I4, SAO-XML starts "<?xml" or "<SAORecord",
// an SAO record starts with two lines of 40I3 counts, and a NICT sounding with
// "STA,YYYYMMDDhhmmss:".
std::optional<ArchiveFormat> DetectFormat(const LineSource& lines);

} // namespace fof2
