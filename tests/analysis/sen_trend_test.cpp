// fof2db — GPL-3.0-or-later
// Theil–Sen's slope, Gilbert's interval, Kendall's S and τ-b and Hamed and Rao's
// correction, against values worked from the published formulas: the first
// case by hand, the others with the same formulas in numpy (scipy's theilslopes
// and kendalltau agree on β and τ).
#include "analysis/sen_trend.h"

#include "store/error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

using namespace fof2;

namespace {

struct Worked {
    const char* name;
    std::vector<double> t, y;
    double perDecade, low, high, s, varS, tau, varSCorrected, z, p;
    int lags;
};

std::vector<double> Years(double first, size_t n)
{
    std::vector<double> t(n);
    std::iota(t.begin(), t.end(), first);
    return t;
}

// 0.02 a year and a cycle of 11 years: the ranks about the slope are autocorrelated.
std::vector<double> Cycle()
{
    std::vector<double> y;
    for (int i = 0; i < 30; ++i)
        y.push_back(std::round((0.02 * i + 0.5 * std::sin(2 * M_PI * i / 11)) * 1e6) / 1e6);
    return y;
}

} // namespace

TEST(SenTrend, TheWorkedCases)
{
    const Worked cases[] = {
        // 15 slopes, median 1; S = 11, var S = 6·5·17/18; no lag beyond 1.96/√6.
        {"six years",
         Years(1, 6),
         {1, 3, 2, 5, 4, 6},
         10,
         -6.218033217024477,
         20,
         11,
         28.333333333333332,
         0.7333333333333333,
         28.333333333333332,
         1.8786728732554487,
         0.06028917399060213,
         0},
        // Two groups of ties (2, 2 and 4, 4, 4): var S less their terms, τ-b below τ-a.
        {"ties",
         Years(2000, 10),
         {1, 2, 2, 3, 1, 4, 4, 4, 3, 5},
         4,
         0,
         5,
         27,
         118.33333333333333,
         0.6445033866354896,
         118.33333333333333,
         2.390120510839993,
         0.016842845195262492,
         0},
        // Eleven significant lags of the ranks: var* S below var S here.
        {"a cycle", Years(1960, 30), Cycle(), 0.19999999999999997, -0.02813673553182172, 0.31724789082264193, 91,
         3141.6666666666665, 0.20919540229885059, 2885.726310322786, 1.6753862231725336, 0.09385847790395488, 11},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(c.name);
        const SenTrend sen = SenTrendOf(c.t, c.y);
        EXPECT_NEAR(sen.perDecade, c.perDecade, 1e-12);
        EXPECT_NEAR(sen.ci95.low, c.low, 1e-12);
        EXPECT_NEAR(sen.ci95.high, c.high, 1e-12);
        EXPECT_EQ(sen.s, c.s);
        EXPECT_NEAR(sen.varS, c.varS, 1e-9);
        EXPECT_NEAR(sen.tau, c.tau, 1e-12);
        EXPECT_EQ(sen.lags, c.lags);
        EXPECT_NEAR(sen.varSCorrected, c.varSCorrected, 1e-9);
        EXPECT_NEAR(sen.z, c.z, 1e-12);
        EXPECT_NEAR(sen.p, c.p, 1e-12);
        EXPECT_EQ(sen.years, static_cast<int>(c.t.size()));
    }
}

TEST(SenTrend, TooFewYearsOrNoSpreadIsNoTrend)
{
    EXPECT_THROW(SenTrendOf(Years(2000, 5), {1, 2, 3, 4, 5}), Fof2Error);
    EXPECT_THROW(SenTrendOf(Years(2000, 8), std::vector<double>(8, 0.5)), Fof2Error);
    const SenTrend flat = SenTrendOf(Years(2000, 6), {1, 2, 1, 2, 1, 2}); // S = 3, a spread without a trend
    EXPECT_EQ(flat.perDecade, 0);
    EXPECT_TRUE(std::isfinite(flat.z));
}
