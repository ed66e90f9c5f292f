// fof2db — GPL-3.0-or-later
#pragma once
#include "calendar.h"

#include <cfloat>
#include <cmath>
#include "store.h"

namespace fof2 {

// What a walk over the loaded station's data covers.
struct Walk {
    bool fluxYearsOnly; // skip years without a flux slot (1958–2037)
    int firstMonth, lastMonth;
    int firstHour, lastHour; // UT hours
};

// Walks the loaded data in the order every analysis uses: years in list order
// (February set from each), months, days of the month, hours; visit(y, m, d, h, v)
// runs for each present value.
// A value is present by the rule of the characteristic held (IsPresentValue):
// foF2 above 1.0 MHz, any other above 0 and finite (NaN is none).
template <class Visit> void ForEachPresent(Store& store, const Walk& walk, Visit&& visit)
{
    const bool foF2 = store.Held == Characteristic::FoF2;
    const float above = foF2 ? 1.0f : 0.0f, most = foF2 ? INFINITY : FLT_MAX;
    for (int y = 0; y < store.YearCount; ++y) {
        if (walk.fluxYearsOnly && !HasFluxSlot(store.Years[y]))
            continue;
        SetFebruary(store, store.Years[y]);
        for (int m = walk.firstMonth; m <= walk.lastMonth; ++m)
            for (int d = 0; d < store.MonthDays[m]; ++d)
                for (int h = walk.firstHour; h <= walk.lastHour; ++h) {
                    const float v = store.Hourly[y][m][d][h];
                    if (v > above && v <= most)
                        visit(y, m, d, h, v);
                }
    }
}

} // namespace fof2
