// fof2db — GPL-3.0-or-later
// The bootstrap by year: the same seed gives the same intervals, and the years
// are what is drawn.
#include "analysis/bootstrap.h"

#include <gtest/gtest.h>

using namespace fof2;

namespace {

// Twenty years of twelve pairs: value = 2 + 0.01·x plus a year effect, flux by day.
FitResult YearsOfPairs(double yearEffect)
{
    FitResult fit;
    fit.outcome = FitResult::Outcome::Made;
    for (int y = 0; y < 20; ++y)
        for (int d = 0; d < 12; ++d) {
            const double x = 70 + 10 * d + y;
            fit.pairs.push_back({x, 2 + 0.01 * x + yearEffect * ((y * 7) % 5 - 2)});
            fit.sources.push_back({1970 + y, 2, d, 12});
        }
    return fit;
}

} // namespace

TEST(Bootstrap, TheSameSeedGivesTheSameIntervals)
{
    const FitResult fit = YearsOfPairs(0.3);
    const FitRequest request{.trend = true};
    const Bootstrap a = BootstrapByYear(fit, request, 300, 1), b = BootstrapByYear(fit, request, 300, 1);
    const Bootstrap other = BootstrapByYear(fit, request, 300, 2);
    EXPECT_EQ(a.slopeCi95.low, b.slopeCi95.low);
    EXPECT_EQ(a.slopeCi95.high, b.slopeCi95.high);
    ASSERT_TRUE(a.trendCi95 && other.trendCi95);
    EXPECT_EQ(a.trendCi95->low, b.trendCi95->low);
    EXPECT_NE(a.trendCi95->low, other.trendCi95->low);
    EXPECT_LT(a.slopeCi95.low, a.slopeCi95.high);
    EXPECT_EQ(a.skipped, 0);
}

TEST(Bootstrap, WithoutAYearEffectEveryDrawGivesTheLine)
{
    // The pairs lie on one line: whatever years are drawn, the float fit is that line.
    const Bootstrap b = BootstrapByYear(YearsOfPairs(0), {}, 50, 7);
    EXPECT_NEAR(b.slopeCi95.low, 0.01, 1e-6);
    EXPECT_NEAR(b.slopeCi95.high, 0.01, 1e-6);
    EXPECT_FALSE(b.trendCi95);
}

TEST(Bootstrap, DrawsOfTooFewPairsAreSkippedAndCounted)
{
    FitResult fit = YearsOfPairs(0.3);
    fit.pairs.resize(24), fit.sources.resize(24); // two years of twelve pairs: a draw of one year twice has 24
    const Bootstrap b = BootstrapByYear(fit, {.trend = true}, 200, 3);
    EXPECT_GT(b.skipped, 50); // about half draw the same year twice: no trend over one year
    EXPECT_LT(b.skipped, 150);
}

TEST(Bootstrap, OneYearGivesNoIntervalButWhy)
{
    FitResult fit = YearsOfPairs(0.3);
    fit.pairs.resize(12), fit.sources.resize(12);
    const Bootstrap b = BootstrapByYear(fit, {.trend = true}, 100, 1);
    ASSERT_TRUE(b.error);
    EXPECT_EQ(b.error->Text(), "бутстреп не выполнен: пары охватывают меньше двух календарных лет");
    EXPECT_FALSE(b.trendCi95);
}
