// fof2db — GPL-3.0-or-later
#pragma once
#include <functional>

namespace fof2 {

// Told before each step of a long command: position of max. The window moves
// its progress bar and repaints.
using Progress = std::function<void(int position, int max)>;

} // namespace fof2
