// fof2db — GPL-3.0-or-later
#pragma once
#include <stdexcept>

namespace fof2 {

// The one error of the system: a clear Russian message saying what failed and where.
struct Fof2Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace fof2
