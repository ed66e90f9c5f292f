// fof2db — GPL-3.0-or-later
// Reading the files of the public archives: plain or gzip-compressed text, line
// by line, and telling their format from their content.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fof2 {

inline constexpr uint64_t kMaxArchiveBytes = uint64_t{1} << 30; // decompressed, per file

// The text of FILE; a name ending in ".gz" is decompressed (zlib).
std::string ReadArchiveFile(const std::filesystem::path& file);

// Each line with its number from 1, without its line break (LF or CR LF).
void ForEachLine(std::string_view text, const std::function<void(long number, std::string_view line)>& visit);

// A date of the calendar (Gregorian: 29 February only in leap years, 1900 not one).
bool IsRealDate(int year, int month, int day);

enum class ArchiveFormat { Aswfc, Csv };

// The format of a station file when its content shows it unambiguously: ASWFC
// records are 132 columns that start with 12 digits, CSV records with an ISO date.
std::optional<ArchiveFormat> DetectFormat(std::string_view text);

} // namespace fof2
