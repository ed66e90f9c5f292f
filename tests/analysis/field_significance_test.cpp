// fof2db — GPL-3.0-or-later
// The p of a t statistic, the Benjamini–Hochberg decision and the Clopper–Pearson
// interval against scipy 1.10 (stats.t.sf, binomtest(...).proportion_ci("exact"))
// and statsmodels 0.13 (multipletests(method="fdr_bh")).
#include "analysis/field_significance.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace fof2;

TEST(FieldSignificance, TwoSidedPOfT)
{
    const struct {
        double estimate, se, df, p;
    } cases[] = {
        {0.3, 0.1, 5, 0.03009924789746257}, {-1.2, 0.5, 2.5, 0.11306983050302226}, {0.01, 1.0, 40, 0.9920709969599448}};
    for (const auto& c : cases)
        EXPECT_NEAR(TwoSidedP(c.estimate, c.se, c.df), c.p, 1e-12 * c.p) << c.estimate;
    for (const auto& [se, df] : {std::pair{0.0, 5.0}, {-1.0, 5.0}, {0.1, 0.0}, {NAN, 5.0}, {0.1, INFINITY}})
        EXPECT_TRUE(std::isnan(TwoSidedP(1, se, df))) << se << " " << df;
}

TEST(FieldSignificance, BenjaminiHochbergStepsUp)
{
    const std::vector<double> p{0.041, 0.001, 0.205, 0.039, 0.008, 0.06, 0.042, 0.074};
    const struct {
        double q;
        std::vector<bool> rejected;
    } cases[] = {{0.05, {0, 1, 0, 0, 1, 0, 0, 0}}, {0.1, {1, 1, 0, 1, 1, 1, 1, 1}}, {0.3, {1, 1, 1, 1, 1, 1, 1, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(BenjaminiHochberg(p, c.q), c.rejected) << c.q;
    // Step-up: the largest p passes k·q/m, so all do though the smallest fails q/m.
    EXPECT_EQ(BenjaminiHochberg({0.02, 0.03, 0.04, 0.05}, 0.05), std::vector<bool>(4, true));
    // A NaN is not tested: m counts the others.
    EXPECT_EQ(BenjaminiHochberg({0.02, NAN, 0.03, 0.04, 0.05}, 0.05), (std::vector<bool>{1, 0, 1, 1, 1}));
    EXPECT_TRUE(BenjaminiHochberg({}, 0.1).empty());
}

TEST(FieldSignificance, ClopperPearson)
{
    const struct {
        int x, n;
        double low, high;
    } cases[] = {{0, 10, 0.0, 0.30849710781876294},
                 {3, 10, 0.06673951117773447, 0.652452850060008},
                 {10, 10, 0.6915028921812371, 1.0},
                 {7, 20, 0.1539092047845412, 0.5921885345328283},
                 {22927, 41472, 0.5480299815011154, 0.5576242713014312}};
    for (const auto& c : cases) {
        const Interval i = ClopperPearson95(c.x, c.n);
        EXPECT_NEAR(i.low, c.low, 1e-12) << c.x << "/" << c.n;
        EXPECT_NEAR(i.high, c.high, 1e-12) << c.x << "/" << c.n;
    }
    EXPECT_TRUE(std::isnan(ClopperPearson95(0, 0).low));
}
