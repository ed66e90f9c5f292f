// fof2db — GPL-3.0-or-later
#pragma once
#include <string>

namespace fof2 {

// printf-style formatting into a string; the system's lines and file rows are
// defined by C print patterns, so they are printed by them.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* pattern, ...);

} // namespace fof2
