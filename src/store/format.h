// fof2db — GPL-3.0-or-later
#pragma once
#include <string>

namespace fof2 {

// printf-style formatting into a string; the system's lines and file rows are
// defined by C print patterns, so they are printed by them.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* pattern, ...);

// The same bytes as printf's "%.1f" and "%.0f" of a float, appended without
// printf. A float times 10 is exact in double, so rounding it to an integer (to
// nearest, ties to even, as printf rounds the exact value) gives the digits.
void AppendFixed1(std::string& text, float value);
void AppendFixed0(std::string& text, float value);
// printf's "%f" of a double (a float's exact value included), from
// std::to_chars, which rounds the exact value as printf does.
void AppendFixed6(std::string& text, double value);
// "%02d" of 0–99, and "%*d" of any int (width 0: "%d").
void AppendTwoDigits(std::string& text, int value);
void AppendInt(std::string& text, int value, size_t width = 0);
// The shortest text that reads back to the same float: 5.9, not 5.9000001.
std::string ShortestText(float value);
// A field of a CSV row as RFC 4180 has it: in double quotes, its quotes doubled,
// when it holds a comma, a quote or a line break; otherwise as it is.
std::string CsvField(const std::string& text);

} // namespace fof2
