// fof2db — GPL-3.0-or-later
#pragma once
#include "args.h"

namespace fof2::cli {

// Runs one command in the current working directory; returns the exit status.
int Run(const Args& args);

} // namespace fof2::cli
