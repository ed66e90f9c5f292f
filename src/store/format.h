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
// "%02d" of 0–99 and "%4d" of any int.
void AppendTwoDigits(std::string& text, int value);
void AppendWidth4(std::string& text, int value);

} // namespace fof2
