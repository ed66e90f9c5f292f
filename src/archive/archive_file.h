// fof2db — GPL-3.0-or-later
// Reading the files of the public archives: plain or gzip-compressed text, line
// by line through a bounded buffer, so that memory does not grow with a file's
// size, and telling their format from their content.
#pragma once
#include "imported_hours.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fof2 {

inline constexpr uint64_t kMaxArchiveBytes = uint64_t{4} << 30; // per file, decompressed
inline constexpr size_t kMaxLineBytes = 64 * 1024;              // a longer line is refused

// Visits a line with its number from 1, without its break (LF or CR LF);
// returns false to stop the reading there.
using LineVisitor = std::function<bool(long number, std::string_view line)>;
// Gives every line of one input to the visitor, in order.
using LineSource = std::function<void(const LineVisitor&)>;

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

// A date of the calendar (Gregorian: 29 February only in leap years, 1900 not one).
bool IsRealDate(int year, int month, int day);

enum class ArchiveFormat { Aswfc, Csv };

// The format of a station file when its first records show it unambiguously:
// ASWFC records are 132 columns that start with 12 digits, listing records
// start with an ISO date.
std::optional<ArchiveFormat> DetectFormat(const LineSource& lines);

} // namespace fof2
