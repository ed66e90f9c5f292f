// fof2db — GPL-3.0-or-later
// The URSI characteristic codes the database holds, with the unit the yearly and
// tabulated archives write them in (URSI Handbook of Ionogram Interpretation and
// Reduction, UAG-23; the code table of the UK Solar System Data Centre).
#pragma once
#include "store/characteristics.h"

#include <string_view>

namespace fof2 {

struct UrsiCode {
    const char* code;
    Characteristic id;
    float per; // fields per unit of the characteristic: 10 for 0.1 MHz
};
inline constexpr UrsiCode kUrsiCodes[] = {
    {"00", Characteristic::FoF2, 10}, {"03", Characteristic::M3000F2, 100}, {"04", Characteristic::HF2, 1},
    {"07", Characteristic::MufD, 10}, {"10", Characteristic::FoF1, 100},    {"16", Characteristic::HF, 1},
    {"20", Characteristic::FoE, 100}, {"30", Characteristic::FoEs, 10},     {"42", Characteristic::Fmin, 10},
};

inline const UrsiCode* UrsiCodeNamed(std::string_view code)
{
    for (const UrsiCode& c : kUrsiCodes)
        if (code == c.code)
            return &c;
    return nullptr;
}

} // namespace fof2
