// fof2db — GPL-3.0-or-later
#include "analysis/fit.h"
#include "analysis/fit_json.h"
#include "analysis/fit_steps.h"
#include "analysis_fixture.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace fof2;
using namespace fof2::test;
using Outcome = FitResult::Outcome;

namespace {

// Present on the first `days` days of June at UT 14, missing elsewhere.
HourlyModel JuneDays(int days, float value = 6.0f)
{
    return [=](int, int m, int d, int h) { return m == 5 && h == 14 && d < days ? value + 0.1f * d : 0.0f; };
}

struct Fit : AnalysisTest {
    void SetUp() override { Open({{"AB123", "Station", 0.0f, 50.0f}}); }
    // Starts again with another flux record (a loaded table is never cleared).
    void ReopenWithFlux(int first, int last, float value)
    {
        db.WriteFluxYears(first, last, [=](int, int, int) { return value; });
        store = std::make_unique<Store>();
        SetUp();
    }
};

} // namespace

TEST_F(Fit, MoreThanTenPairsAreNeeded)
{
    store->Slope = 7, store->Intercept = 8;
    db.WriteStation("AB123", {1975}, JuneDays(10));
    Load(0);
    FitResult ten = Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2});
    EXPECT_EQ(ten.outcome, Outcome::TooFewPairs);
    EXPECT_EQ(ten.pairs.size(), 10u);
    EXPECT_TRUE(ten.report.empty());
    EXPECT_EQ(store->Slope, 7);
    EXPECT_EQ(store->Intercept, 8);

    db.WriteStation("AB123", {1975}, JuneDays(11));
    Load(0);
    FitResult eleven = Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2});
    ASSERT_EQ(eleven.outcome, Outcome::Made);
    // The values grow by 0.1 MHz a day while the flux grows by 1 a day.
    EXPECT_NEAR(eleven.slope, 0.1, 1e-4);
    EXPECT_EQ(store->Slope, eleven.slope);
    EXPECT_EQ(store->Intercept, eleven.intercept);
    EXPECT_EQ(eleven.line[0].x, 65);
    EXPECT_EQ(eleven.line[1].x, 350);
    EXPECT_NEAR(eleven.line[1].y, eleven.slope * 350.0 + eleven.intercept, 1e-3);
    EXPECT_THAT(eleven.report, testing::StartsWith("AB123 M05 LT14 fof2=0.1"));
}

TEST_F(Fit, OnlyYearsWithFluxTakePart)
{
    db.WriteStation("AB123", {1957, 2040, 1975, 2037}, JuneDays(30));
    Load(0);
    const FitResult fit = Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2});
    EXPECT_EQ(fit.pairs.size(), 60u); // 1975 and 2037 only
    EXPECT_EQ(fit.pairs[0].x, 60.0f + 0 + 10 + 17);
    EXPECT_EQ(fit.pairs[30].x, 60.0f + 0 + 10 + 79);
}

TEST_F(Fit, NeOfNineMegahertzIsOneMillion)
{
    db.WriteStation("AB123", {1975}, [](int, int m, int, int h) { return m == 5 && h == 3 ? 9.0f : 0.0f; });
    Load(0);
    const FitResult fit = Regress(*store, {.station = 0, .month = 5, .localHour = 3, .quantity = Quantity::Ne});
    ASSERT_EQ(fit.pairs.size(), 30u);
    for (const PlotPoint& p : fit.pairs)
        EXPECT_EQ(p.y, 1000000.0);
    ASSERT_EQ(fit.outcome, Outcome::Made);
    EXPECT_NEAR(fit.intercept, 1000000, 100); // float sums of values near 10⁶
    EXPECT_THAT(fit.report, testing::StartsWith("AB123 M05 LT03 Ne="));
}

TEST_F(Fit, ReportLine)
{
    EXPECT_EQ(ReportLine("AB123", 5, 14, "fof2", 0.05f, 3.5f), "AB123 M05 LT14 fof2=0.050000*F107+3.500000");
    EXPECT_EQ(ReportLine("Lat.(-10:-5)", 2, 12, "Ne", -1.25f, 0), "Lat.(-10:-5) M02 LT12 Ne=-1.250000*F107+0.000000");
}

TEST_F(Fit, EqualFluxHasNoSolution)
{
    ReopenWithFlux(1958, 1995, 100.0f);
    store->Slope = 7;
    db.WriteStation("AB123", {1990}, JuneDays(30));
    Load(0);
    const FitResult fit = Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2});
    EXPECT_EQ(fit.outcome, Outcome::NoSolution);
    EXPECT_EQ(fit.pairs.size(), 30u);
    ASSERT_TRUE(fit.error);
    EXPECT_THAT(fit.error->Text(), testing::HasSubstr("знаменатель равен нулю"));
    EXPECT_EQ(store->Slope, 7);
    // --json answers this outcome too, with why.
    EXPECT_THAT(FitJson({.month = 5, .localHour = 14}, fit, "AB123", 14),
                testing::HasSubstr("\"error\":\"Регрессия невозможна: знаменатель равен нулю, все 30 значений"));
}

TEST_F(Fit, DaysWithoutFluxAreNoPairs)
{
    // The record lacks 1990 and 10–14 June 1991 (the file has no record, or a 0).
    db.WriteFluxYears(1958, 1991,
                      [](int y, int m, int d) { return y == 1990 || (m == 5 && d >= 9 && d < 14) ? 0.0f : 80.0f + d; });
    store = std::make_unique<Store>();
    SetUp();
    db.WriteStation("AB123", {1990, 1991}, JuneDays(30));
    Load(0);
    const FitResult fit = Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2});
    ASSERT_EQ(fit.outcome, Outcome::Made);
    EXPECT_EQ(fit.pairs.size(), 25u);
    EXPECT_EQ(fit.noFlux, 35);
    for (const PlotPoint& p : fit.pairs)
        EXPECT_GE(p.x, 80);
    EXPECT_THAT(QualityLine(fit), testing::EndsWith(" no_flux=35"));
}

// The sums are floats rounded after every point; summing in double gives other
// digits for the same pairs.
TEST_F(Fit, SumsAreRoundedToFloatAfterEveryPoint)
{
    FitSums sums;
    float rounded = 0;
    double exact = 0;
    for (int i = 0; i < 1000; ++i) {
        const float x = 65.1f + static_cast<float>(i % 97) * 2.3f;
        sums.Add(x, 1.0f);
        rounded = static_cast<float>(static_cast<long double>(rounded) + x);
        exact += x;
    }
    EXPECT_EQ(sums.Sx, rounded);
    EXPECT_NE(static_cast<double>(sums.Sx), exact);
    EXPECT_EQ(sums.n, 1000.0f);
}

TEST_F(Fit, NoStationLoaded)
{
    EXPECT_THROW(Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2}), Fof2Error);
}

TEST(FitQuality, HandComputedCase)
{
    FitResult fit;
    fit.outcome = Outcome::Made;
    fit.pairs = {{1, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}};
    fit.slope = 0.8f, fit.intercept = 0.6f; // the least-squares line of these pairs
    AddQuality(fit);
    EXPECT_EQ(fit.n, 5);
    EXPECT_NEAR(fit.r, 0.8, 1e-12);                    // Σ(x−x̄)(y−ȳ) = 8, Σ(x−x̄)² = Σ(y−ȳ)² = 10
    EXPECT_NEAR(fit.residualSd, std::sqrt(1.2), 1e-6); // residuals −0.4 0.8 −1 1.2 −0.6: 3.6 / 3
    EXPECT_EQ(QualityLine(fit), "n=5 r=0.800000 sd=1.095445");
}

TEST_F(Fit, PairsOnALineHaveROneAndNoDeviation)
{
    // foF2 = 0.02·F10.7 + 3 exactly (flux 60 + day + 10 in June 1975… plus 17).
    db.WriteStation("AB123", {1975}, [](int, int m, int d, int h) {
        return m == 5 && h == 14 ? 0.02f * (60.0f + d + 10 + 17) + 3.0f : 0.0f;
    });
    Load(0);
    const FitResult fit = Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2});
    ASSERT_EQ(fit.outcome, Outcome::Made);
    EXPECT_EQ(fit.n, 30);
    EXPECT_NEAR(fit.r, 1.0, 1e-9);
    EXPECT_LT(fit.residualSd, 1e-4);
    EXPECT_NEAR(fit.slope, 0.02, 1e-5);
}
