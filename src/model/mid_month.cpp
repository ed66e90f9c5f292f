// fof2db — GPL-3.0-or-later
#include "mid_month.h"

#include "store/calendar.h"

namespace fof2 {

MidMonthBlend BlendOfDay(int year, int month, int day)
{
    constexpr int kMid = 14; // the 15th, 0-based
    if (day < kMid) {        // between the 15th of the month before and this one
        const int year0 = month == 0 ? year - 1 : year, month0 = (month + 11) % 12;
        const double before = static_cast<double>(kMid - day) / DaysInMonth(year0, month0);
        return {{year, month, 1 - before}, {year0, month0, before}};
    }
    const int year1 = month == 11 ? year + 1 : year, month1 = (month + 1) % 12;
    const double after = static_cast<double>(day - kMid) / DaysInMonth(year, month);
    return {{year, month, 1 - after}, {year1, month1, after}};
}

} // namespace fof2
