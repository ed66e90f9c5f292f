// fof2db — GPL-3.0-or-later
// What every archive reader must hold to, whatever its input: each hour it
// gives is above 1 MHz, finite and on a real date. A breach aborts, so that
// libFuzzer keeps the input.
#pragma once
#include "archive/archive_file.h"
#include "archive/imported_hours.h"
#include "store/calendar.h"

#include <cmath>
#include <cstdlib>

namespace fuzz {

inline void CheckHours(const fof2::ImportedHours& hours)
{
    for (const auto& [year, y] : hours.years)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < 31; ++d)
                for (int h = 0; h < 24; ++h)
                    if (y.given[m][d][h] && (!(y.value[m][d][h] > 1.0f) || !std::isfinite(y.value[m][d][h]) ||
                                             !fof2::IsGregorianDate(year, m + 1, d + 1)))
                        std::abort();
}

} // namespace fuzz
