// fof2db — GPL-3.0-or-later
// The bootstrap by year: whole calendar years of a fit's pairs drawn with
// replacement, B times, each replicate refitted by the same method (the float
// line, the parabola, the trend). The 95 % intervals are the 2.5 and 97.5
// percentiles of the replicates, by linear interpolation between order
// statistics (value at (N − 1)·p). The draws are std::mt19937_64 seeded with the
// seed, a year taken as the generator's next number modulo the number of years:
// both fully specified, so a seed gives the same result on any machine.
#pragma once
#include "fit.h"

namespace fof2 {

// The bootstrap of a fit that was made, as the request made it.
// Progress is told before each replicate.
Bootstrap BootstrapByYear(const FitResult& fit, const FitRequest& request, int replicates, uint64_t seed,
                          const Progress& progress = kNoProgress);

} // namespace fof2
