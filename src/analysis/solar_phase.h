// fof2db — GPL-3.0-or-later
// The phase of the solar cycle, rising or falling, on which the ionosphere
// answers the same flux differently (hysteresis; Ortiz de Adler & Elias 2008;
// Elias et al. 2014, Earth Planets Space 66, 113):
//   - the monthly means of the proxy's daily record, a month's mean present
//     when at least half of its days have a value;
//   - their 13-month centred mean, the end months at half weight, all 13 present;
//   - a month is rising when that mean 3 months after it exceeds the mean 3
//     months before, falling when it is below; a day takes its month's phase,
//     and a day without one is no pair of a fit that asks for a phase.
#pragma once
#include "store/store.h"

#include <optional>
#include <string_view>
#include <vector>

namespace fof2 {

enum class SolarPhase { Rising, Falling };
const char* NameOf(SolarPhase phase); // "rising", "falling"
std::optional<SolarPhase> SolarPhaseNamed(std::string_view name);

// The phase of every month of a [year − 1958][month][day] daily record, by
// (year − 1958)·12 + month: +1 rising, −1 falling, 0 none.
std::vector<int8_t> MonthPhases(const float* daily);

} // namespace fof2
