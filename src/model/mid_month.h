// fof2db — GPL-3.0-or-later
// The maps give the monthly median, taken as the value of the 15th. For a given
// day the reference ionosphere interpolates linearly in time between the two
// mid-month values either side of it; the months are those of the system's
// calendar (calendar.h), and the neighbour of January or December is in the
// year before or after.
#pragma once

namespace fof2 {

struct MonthOfBlend {
    int year = 0, month = 0; // month 0–11
    double weight = 0;
};

// The two mid-month values a day (0-based) of a month blends, weights summing to
// 1; the day's own month comes first, and on the 15th it has all the weight.
struct MidMonthBlend {
    MonthOfBlend own, neighbour;
};
MidMonthBlend BlendOfDay(int year, int month, int day);

// A day's value from its own month's value and the neighbour's, which
// neighbourOf(year, month) gives and is asked for only when it has weight.
template <class NeighbourOf> double ValueOfDay(const MidMonthBlend& blend, double own, NeighbourOf&& neighbourOf)
{
    if (blend.neighbour.weight == 0)
        return own;
    return blend.own.weight * own + blend.neighbour.weight * neighbourOf(blend.neighbour.year, blend.neighbour.month);
}

} // namespace fof2
