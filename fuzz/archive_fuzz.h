// fof2db — GPL-3.0-or-later
// What every archive reader must hold to, whatever its input: each hour it
// gives is a value of its characteristic (foF2 above 1 MHz, another above
// 0), finite and on a real date. A breach aborts, so that
// libFuzzer keeps the input.
#pragma once
#include "archive/archive_file.h"
#include "archive/imported_hours.h"
#include "store/calendar.h"

#include <cmath>
#include <cstdlib>

namespace fuzz {

// foF2 above 1 MHz, every other characteristic above 0; all finite, on real dates.
inline void CheckSeries(const fof2::ImportedSeries& series, float above)
{
    for (const auto& [year, y] : series.years)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < 31; ++d)
                for (int h = 0; h < 24; ++h)
                    if (y.given[m][d][h] && (!(y.value[m][d][h] > above) || !std::isfinite(y.value[m][d][h]) ||
                                             !fof2::IsGregorianDate(year, m + 1, d + 1)))
                        std::abort();
}

inline void CheckHours(const fof2::ImportedHours& hours)
{
    CheckSeries(hours, 1.0f);
    for (const auto& [c, series] : hours.further)
        CheckSeries(series, 0.0f);
}

} // namespace fuzz
