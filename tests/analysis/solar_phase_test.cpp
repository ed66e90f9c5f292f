// fof2db — GPL-3.0-or-later
// The phase of the solar cycle from a daily record: a cycle of known shape, a
// month without its mean, and the record's ends.
#include "analysis/solar_phase.h"

#include "store/calendar.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace fof2;

namespace {

// A record whose every day of month i (from 1958-01) has the value of f(i).
template <class F> std::vector<float> Record(F f)
{
    std::vector<float> daily(size_t{kFluxYears} * 12 * 31, NAN);
    for (int i = 0; i < kFluxYears * 12; ++i)
        for (int d = 0; d < DaysInMonth(kFluxFirstYear + i / 12, i % 12); ++d)
            daily[static_cast<size_t>(i * 31 + d)] = f(i);
    return daily;
}

} // namespace

TEST(SolarPhase, RisingAndFallingAboutTheCyclesTurns)
{
    // A triangle of 132 months, its minimum at month 0 of each cycle and its maximum at 66.
    const auto triangle = [](int i) { return 70.0f + 2.0f * static_cast<float>(std::abs((i % 132) - 66)); };
    const std::vector<int8_t> phase = MonthPhases(Record([&](int i) { return 200.0f - triangle(i) + 70.0f; }).data());
    // The first 6 + 3 months have no 13-month mean 3 months before them, nor the last.
    EXPECT_EQ(phase[0], 0);
    EXPECT_EQ(phase[8], 0);
    EXPECT_NE(phase[9], 0);
    EXPECT_EQ(phase[kFluxYears * 12 - 1], 0);
    const struct {
        int month;
        int expected;
    } cases[] = {{132 + 20, 1}, {132 + 60, 1}, {132 + 70, -1}, {132 + 120, -1}, {132 + 66, 0}, {264, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(phase[static_cast<size_t>(c.month)], c.expected) << c.month;
    // A month with fewer than half its days valued has no mean, nor do the 13-month means that take it.
    std::vector<float> gap = Record([&](int i) { return static_cast<float>(100 + i); }); // rising throughout
    for (int d = 0; d < 16; ++d)
        gap[static_cast<size_t>(300 * 31 + d)] = NAN;
    const std::vector<int8_t> withGap = MonthPhases(gap.data());
    // A month's phase takes the months 9 before it to 9 after.
    const struct {
        int month;
        int expected;
    } around[] = {{290, 1}, {291, 0}, {300, 0}, {309, 0}, {310, 1}};
    for (const auto& c : around)
        EXPECT_EQ(withGap[static_cast<size_t>(c.month)], c.expected) << c.month;
}
