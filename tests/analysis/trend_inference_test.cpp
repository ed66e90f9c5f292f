// fof2db — GPL-3.0-or-later
// The trend and its intervals against certified and independently computed values:
// NIST StRD Norris (a line) through the trend fit and through the float line,
// Pontius (a quadratic) through the parabola, and the sandwich standard errors
// against a plain re-computation of the published definitions.
#include "analysis/fit_steps.h"
#include "analysis/panel_trend.h"
#include "analysis/station_trends.h"
#include "analysis/trend_inference.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace fof2;

namespace {

// NIST StRD linear regression data set Norris: y, x.
const double kNorrisY[] = {0.1, 338.8, 118.1, 888.0, 9.2,   228.1, 668.5, 998.5, 449.1, 778.9, 559.2, 0.3,
                           0.1, 778.1, 668.8, 339.3, 448.9, 10.8,  557.7, 228.3, 998.0, 888.8, 119.6, 0.3,
                           0.6, 557.6, 339.3, 888.0, 998.5, 778.9, 10.2,  117.6, 228.9, 668.4, 449.2, 0.2};
const double kNorrisX[] = {0.2, 337.4, 118.2, 884.6, 10.1,  226.5, 666.3, 996.3, 448.6, 777.0, 558.2, 0.4,
                           0.6, 775.5, 666.9, 338.0, 447.5, 11.6,  556.0, 228.1, 995.8, 887.6, 120.2, 0.3,
                           0.3, 556.8, 339.1, 887.2, 999.0, 779.0, 11.1,  118.3, 229.2, 669.1, 448.9, 0.5};
// Certified: B0, B1 with their standard deviations, the residual standard deviation.
constexpr double kNorrisB0 = -0.262323073774029, kNorrisSeB0 = 0.232818234301152;
constexpr double kNorrisB1 = 1.00211681802045, kNorrisSeB1 = 0.429796848199937E-03;
constexpr double kNorrisSd = 0.884796396144373;

// NIST StRD Pontius: deflection y against load x, quadratic.
const double kPontiusY[] = {.11019,  .21956,  .32949,  .43899,  .54803,  .65694,  .76562,  .87487,  .98292,  1.09146,
                            1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947, 1.84646, 1.95392, 2.06128, 2.16844,
                            .11052,  .22018,  .32939,  .43886,  .54798,  .65739,  .76596,  .87474,  .98300,  1.09150,
                            1.20004, 1.30818, 1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829};
constexpr double kPontiusB[] = {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14};
constexpr double kPontiusSe[] = {0.107938612033077E-03, 0.157817399981659E-09, 0.486652849992036E-16};
constexpr double kPontiusSd = 0.205177424076185E-03, kPontiusR2 = 0.999999900178537;

void ExpectRelative(double actual, double expected, double tolerance, const char* what)
{
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected)) << what << ": " << actual;
}

// A fit whose line is y = 0, so that the residuals are the values themselves,
// at the times given (a pair's calendar year is its time's whole part).
FitResult ResidualsAt(const std::vector<double>& t, const std::vector<double>& u)
{
    FitResult fit;
    fit.outcome = FitResult::Outcome::Made;
    for (size_t i = 0; i < t.size(); ++i) {
        fit.pairs.push_back({100, u[i]});
        fit.sources.push_back({static_cast<int>(t[i]), 2, 0, 12});
    }
    fit.times = t;
    return fit;
}

} // namespace

TEST(CertifiedValues, NorrisThroughTheTrendFit)
{
    // The trend fit is u on t: with t = x and u = y it is Norris's line, per decade.
    FitResult fit = ResidualsAt(std::vector<double>(std::begin(kNorrisX), std::end(kNorrisX)),
                                std::vector<double>(std::begin(kNorrisY), std::end(kNorrisY)));
    AddTrend(fit, {.trend = true, .trendMethod = TrendMethod::TwoStep});
    ASSERT_TRUE(fit.trend);
    ExpectRelative(fit.trend->perDecade, 10 * kNorrisB1, 1e-12, "slope");
    ExpectRelative(fit.trend->se, 10 * kNorrisSeB1, 1e-10, "se of the slope");
    ExpectRelative(fit.trend->intercept, kNorrisB0, 1e-10, "intercept");
    ExpectRelative(fit.trend->sd, kNorrisSd, 1e-12, "residual sd");
}

TEST(CertifiedValues, NorrisThroughTheFloatLine)
{
    auto store = std::make_unique<Store>();
    FitResult fit;
    for (size_t i = 0; i < std::size(kNorrisX); ++i)
        fit.pairs.push_back({static_cast<float>(kNorrisX[i]), static_cast<float>(kNorrisY[i])});
    Solve(*store, SumsOf(fit.pairs), Proxy::F107, fit);
    AddUncertainty(fit, AddQuality(fit));
    ASSERT_EQ(fit.outcome, FitResult::Outcome::Made);
    // The system's sums are floats: the line agrees to float precision.
    ExpectRelative(fit.slope, kNorrisB1, 1e-5, "slope");
    ExpectRelative(fit.intercept, kNorrisB0, 1e-2, "intercept");
    ExpectRelative(fit.uncertainty.seSlope, kNorrisSeB1, 1e-3, "se of the slope");
    ExpectRelative(fit.uncertainty.seIntercept, kNorrisSeB0, 1e-3, "se of the intercept");
}

TEST(CertifiedValues, PontiusThroughTheParabola)
{
    FitResult fit;
    for (size_t i = 0; i < std::size(kPontiusY); ++i)
        fit.pairs.push_back({150000.0 * static_cast<double>(i % 20 + 1), kPontiusY[i]});
    AddQuadratic(fit, {});
    ASSERT_TRUE(fit.quadratic);
    const QuadraticFit& q = *fit.quadratic;
    const double c[] = {q.c0, q.c1, q.c2};
    for (int i = 0; i < 3; ++i) {
        ExpectRelative(c[i], kPontiusB[i], 1e-9, "coefficient");
        ExpectRelative(q.se[i], kPontiusSe[i], 1e-9, "its se");
    }
    ExpectRelative(q.sd, kPontiusSd, 1e-9, "residual sd");
    ExpectRelative(q.r2, kPontiusR2, 1e-12, "R²");
}

namespace {

// The fixture of tests/reference/trend_intervals.py: one or two stations, every
// third year for 34 years, two March days a year, a flux that wanders and a year
// effect; the second station reads 0.5 MHz higher and starts eight years later.
FitResult DenseFixture(int stations)
{
    FitResult fit;
    fit.outcome = FitResult::Outcome::Made;
    for (int s = 0; s < stations; ++s) {
        fit.stationStarts.push_back(fit.pairs.size());
        const int first = s == 0 ? 1962 : 1970;
        for (int year = first; year < first + 34; year += 3)
            for (int d = 0; d < 2; ++d) {
                const double t = year + (59.5 + 10 * d) / 365, x = 100 + 60 * std::sin(0.7 * year + d);
                const double y = 4 + 0.02 * x + 0.01 * (t - 1980) + 0.3 * std::sin(1.3 * year) +
                                 0.2 * std::cos(2.1 * year + 3 * d) + 0.5 * s;
                fit.pairs.push_back({x, y});
                fit.sources.push_back({year, 2, 0, 12});
                fit.times.push_back(t);
            }
    }
    return fit;
}

} // namespace

// Every interval of the joint trend against the dense re-computation of its
// definitions by tests/reference/trend_intervals.py (numpy, and its own mt19937_64).
TEST(TrendIntervals, AsTheirDenseDefinitions)
{
    struct Case {
        int stations;
        double perDecade, seOls, seYear, dfYear, seCycle, dfCycle, seHac, wildLow, wildHigh;
        int years, cycles, lags;
    } cases[] = {
        {1, 0.082774219464863408, 0.043547469528700797, 0.068356373562904596, 5.8623039108874879, 0.013578802284382189,
         2.17983944501204, 0.055184746449653016, -0.096902786686832026, 0.22953694147705367, 12, 4, 3},
        {2, 0.10398665320270076, 0.03669887166537681, 0.049181655263591979, 12.551339257147456, 0.024734269595317642,
         3.0406083621387507, 0.032214245223648116, -0.0050942114066563141, 0.20742187210262869, 24, 5, 3},
    };
    for (const Case& c : cases) {
        FitResult fit = DenseFixture(c.stations);
        FitRequest request{.trend = true};
        if (c.stations > 1)
            request.band = BandChoice{10, 0};
        else
            fit.stationStarts.clear();
        AddTrend(fit, request);
        ASSERT_TRUE(fit.trend) << c.stations;
        const TrendFit& t = *fit.trend;
        ExpectRelative(t.perDecade, c.perDecade, 1e-10, "trend");
        ExpectRelative(t.se, c.seOls, 1e-10, "OLS se");
        ExpectRelative(t.byYear.se, c.seYear, 1e-9, "CR2 se by year");
        ExpectRelative(t.byYear.df, c.dfYear, 1e-9, "its Bell-McCaffrey df");
        EXPECT_EQ(t.years, c.years);
        ASSERT_TRUE(t.byCycle);
        EXPECT_EQ(t.cycles, c.cycles);
        ExpectRelative(t.byCycle->se, c.seCycle, 1e-9, "CR2 se by cycle");
        ExpectRelative(t.byCycle->df, c.dfCycle, 1e-9, "its df");
        EXPECT_EQ(t.hacLags, c.lags);
        ExpectRelative(t.seHac, c.seHac, 1e-9, "Driscoll-Kraay se");
        // Both find the ends by halving: to 1e-6 of the se here, 1e-9 there.
        EXPECT_NEAR(t.ci95Wild.low, c.wildLow, 1e-5 * c.seYear) << "wild interval";
        EXPECT_NEAR(t.ci95Wild.high, c.wildHigh, 1e-5 * c.seYear) << "wild interval";
        EXPECT_EQ(t.robustMethod, RobustMethod::Cr2Cycle);
        EXPECT_EQ(t.ci95Robust.low, t.byCycle->ci95.low);
        ExpectRelative(t.nEff, t.n * std::pow(c.seOls / c.seCycle, 2), 1e-9, "n_eff");
        EXPECT_EQ(t.offsets, c.stations > 1);
    }
}

TEST(TrendIntervals, TheDailyResidualsAndTheirYearlyMeans)
{
    // Expected from statsmodels: ρ₁ of the residuals in time order, and acorr_ljungbox
    // of the 8 yearly means at lag 6.
    FitResult fit = ResidualsAt(
        {1970.5, 1970.75, 1971.5, 1972.25, 1972.5, 1973.5, 1974.25, 1974.75, 1975.5, 1976.5, 1976.75, 1977.5},
        {0.30, 0.10, 0.35, -0.20, -0.05, 0.40, 0.10, 0.25, -0.30, 0.15, 0.45, 0.05});
    AddTrend(fit, {.trend = true, .trendMethod = TrendMethod::TwoStep});
    ASSERT_TRUE(fit.trend);
    const TrendFit& t = *fit.trend;
    ExpectRelative(t.perDecade, -0.038173591114767605, 1e-11, "slope");
    ExpectRelative(t.rho1, -0.26935440040349851, 1e-11, "rho1");
    EXPECT_EQ(t.years, 8);
    ASSERT_TRUE(t.rhoYear);
    EXPECT_EQ(t.rhoYear->lags, 6);
    ExpectRelative(t.rhoYear->q, 9.288931651102184, 1e-10, "Ljung-Box Q");
    ExpectRelative(t.rhoYear->p, 0.15796890608962189, 1e-9, "Ljung-Box p");
    // 1970–1977 touch cycles 20 and 21 only: the wild interval, with its warning.
    EXPECT_EQ(t.cycles, 2);
    EXPECT_FALSE(t.byCycle);
    EXPECT_EQ(t.robustMethod, RobustMethod::WildYear);
    EXPECT_EQ(t.ci95Robust.high, t.ci95Wild.high);
    EXPECT_EQ(t.warnings, (std::vector<std::string>{
                              "fewer than 3 solar cycles: cycle-to-cycle variation not allowed for",
                              "span shorter than two solar cycles (22 years)", "fewer than 12 years: little power"}));
}

// A cycle's start month belongs to the new cycle.
TEST(TrendIntervals, SolarCyclesStartWhereTheSidcSays)
{
    const struct {
        int year, month, cycle;
    } cases[] = {{1950, 0, 18},  {1954, 2, 18},  {1954, 3, 19}, {1964, 8, 19}, {1964, 9, 20},
                 {1976, 1, 20},  {1976, 2, 21},  {1986, 8, 22}, {1996, 7, 23}, {2008, 10, 23},
                 {2008, 11, 24}, {2019, 11, 25}, {2037, 0, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(SolarCycleOf(c.year, c.month), c.cycle) << c.year << "-" << c.month + 1;
}

// As many Driscoll–Kraay lags as years would make its se collapse: the trend is refused, not narrowed.
TEST(TrendIntervals, NoMoreLagsThanYears)
{
    for (const int lags : {11, 12, 100000}) {
        FitResult fit = DenseFixture(1);
        fit.stationStarts.clear();
        AddTrend(fit, {.trend = true, .hacLags = lags});
        EXPECT_EQ(fit.trend.has_value(), lags < 12) << lags; // 12 years
        EXPECT_EQ(fit.trendErrorCode, lags < 12 ? "" : "too_many_lags") << lags;
    }
}

// The wild interval is the seed's: the same seed gives the same interval, another another.
TEST(TrendIntervals, TheWildBootstrapFollowsTheSeed)
{
    const auto wild = [](uint64_t seed) {
        FitResult fit = DenseFixture(1);
        fit.stationStarts.clear();
        AddTrend(fit, {.trend = true, .seed = seed});
        return fit.trend->ci95Wild.high;
    };
    EXPECT_EQ(wild(7), wild(7));
    EXPECT_NE(wild(7), wild(8));
}

// A two-step trend says how much of a trend the flux takes when flux and time go
// together: here the flux rises with time exactly, r² = 1, and nothing is left.
TEST(TrendIntervals, TwoStepTellsItsAttenuation)
{
    FitResult fit =
        ResidualsAt({1970.5, 1971.5, 1972.5, 1973.5, 1974.5, 1975.5, 1976.5}, {0.1, -0.2, 0.3, 0.0, 0.2, -0.1, 0.4});
    for (size_t i = 0; i < fit.pairs.size(); ++i)
        fit.pairs[i].x = 2 * fit.times[i] - 3800;
    FitResult joint = fit;
    AddTrend(fit, {.trend = true, .trendMethod = TrendMethod::TwoStep});
    ASSERT_TRUE(fit.trend && fit.trend->r2FluxTime);
    EXPECT_NEAR(*fit.trend->r2FluxTime, 1, 1e-12);
    EXPECT_THAT(fit.trend->warnings, testing::Contains(testing::HasSubstr("two-step trend shrunk by its attenuation "
                                                                          "0.00")));
    // Jointly, a flux that is time itself leaves no trend to tell apart: refused, not zero.
    AddTrend(joint, {.trend = true});
    EXPECT_FALSE(joint.trend);
    EXPECT_EQ(joint.trendErrorCode, "degenerate_design");
}

// The Ljung–Box statistic against statsmodels' acorr_ljungbox (0.13.5) of two series.
TEST(TrendIntervals, LjungBoxAsStatsmodelsHasIt)
{
    const LjungBox a = LjungBoxOf({0.3, -0.1, 0.4, 0.2, -0.5, -0.3, 0.1, 0.6, -0.2, -0.4, 0.0, 0.5, 0.2, -0.6}, 11);
    ExpectRelative(a.q, 22.704405, 1e-7, "Q");
    ExpectRelative(a.p, 0.01945, 1e-3, "p");
    const LjungBox b = LjungBoxOf({1.0, -2.0, 0.5, 0.5, 3.0, -1.0, 2.0, -0.5}, 6);
    ExpectRelative(b.q, 11.798483, 1e-7, "Q");
    ExpectRelative(b.p, 0.066618, 1e-5, "p");
    // Under six years no trend at all: five years of residuals.
    FitResult fit = ResidualsAt({1970.5, 1971.5, 1972.5, 1973.5, 1974.5, 1974.7}, {0.1, -0.2, 0.3, 0.0, 0.2, -0.1});
    AddTrend(fit, {.trend = true, .trendMethod = TrendMethod::TwoStep});
    EXPECT_FALSE(fit.trend);
    EXPECT_EQ(fit.trendErrorCode, "too_few_years");
    EXPECT_EQ(fit.trendError->Text(), "тренд не вычислен: лет с парами 5, а нужно не меньше 6");
}

TEST(TrendIntervals, ABandsOffsetsKeepWhoReportsWhenOutOfTheTrend)
{
    // Two trend-free stations; the second reads 1 MHz higher and reports only late.
    std::vector<double> t, u;
    for (int y = 1960; y < 1990; ++y)
        t.push_back(y + 0.5), u.push_back(y % 2 ? 0.1 : -0.1);
    for (int y = 1980; y < 2000; ++y)
        t.push_back(y + 0.5), u.push_back(1 + (y % 2 ? 0.1 : -0.1));
    FitResult fit = ResidualsAt(t, u);
    fit.stationStarts = {0, 30};
    FitResult pooled = fit;
    const FitRequest band{.band = BandChoice{10, 0}, .trend = true, .trendMethod = TrendMethod::TwoStep};
    AddTrend(fit, band);
    FitRequest pooledBand = band;
    pooledBand.pooled = true;
    AddTrend(pooled, pooledBand);
    ASSERT_TRUE(fit.trend && pooled.trend);
    EXPECT_TRUE(fit.trend->offsets);
    EXPECT_EQ(fit.trend->stations, 2);
    EXPECT_NEAR(fit.trend->perDecade, 0, 0.01);
    EXPECT_FALSE(pooled.trend->offsets);
    EXPECT_GT(pooled.trend->perDecade, 0.2); // who reports when, taken for a trend
}

TEST(TrendIntervals, OneYearGivesNoTrend)
{
    FitResult fit = ResidualsAt({1975.1, 1975.2, 1975.3}, {0.1, 0.2, 0.3});
    AddTrend(fit, {.trend = true});
    EXPECT_FALSE(fit.trend);
    ASSERT_TRUE(fit.trendError);
    EXPECT_EQ(fit.trendError->Text(), "тренд не вычислен: пары охватывают меньше двух календарных лет");
    EXPECT_EQ(fit.trendErrorCode, "too_few_years");
}

// Pairs that cannot carry a trend give its reason, never an interval of no width.
TEST(TrendIntervals, DegenerateDesignsGiveNoTrend)
{
    struct Case {
        const char* what;
        std::vector<double> t, u;
        std::vector<size_t> stationStarts;
        const char* reason;
    } cases[] = {
        {"each station of the band in one year",
         {1975.1, 1976.1, 1977.1, 1978.1, 1979.1, 1980.1},
         {0.1, 0.3, 0.2, 0.5, 0.4, 0.6},
         {0, 1, 2, 3, 4, 5},
         "пары ни одной станции полосы не охватывают двух календарных лет"},
        {"no degrees of freedom after the offsets",
         {1975.1, 1976.1, 1977.1, 1978.1, 1979.1, 1980.1},
         {0.1, 0.3, 0.2, 0.5, 0.4, 0.6},
         {0, 2, 3, 4, 5},
         "степеней свободы не осталось"},
        {"constant residuals",
         {1975.5, 1976.5, 1977.5, 1978.5, 1979.5, 1980.5},
         {0.2, 0.2, 0.2, 0.2, 0.2, 0.2},
         {},
         "стандартная ошибка равна нулю"},
    };
    for (const Case& c : cases) {
        FitResult fit = ResidualsAt(c.t, c.u);
        fit.stationStarts = c.stationStarts;
        FitRequest request{.trend = true, .trendMethod = TrendMethod::TwoStep};
        if (!c.stationStarts.empty())
            request.band = BandChoice{10, 0};
        AddTrend(fit, request);
        EXPECT_FALSE(fit.trend) << c.what;
        ASSERT_TRUE(fit.trendError) << c.what;
        EXPECT_THAT(fit.trendError->Text(), testing::HasSubstr(c.reason)) << c.what;
    }
}

TEST(StationTrendMean, FixedEffectDerSimonianLairdRemlAndHksj)
{
    struct Case {
        std::vector<StationTrend> trends;
        double mean, se, tau2Dl, tau2Reml, meanRandom, seRandom;
    };
    // se 1 for each (twelve years: the cluster se counts).
    const auto Trend = [](double perDecade, double se = 1) {
        return StationTrend{.years = 12, .perDecade = perDecade, .seRobust = se};
    };
    const Case cases[] = {
        // Q = 0.5 < k − 1: no spread between stations beyond their own errors; HKSJ's
        // q = 0.5 (not raised to 1) gives se √(0.5/2) = 0.5.
        {{Trend(0), Trend(1)}, 0.5, 1 / std::sqrt(2.0), 0, 0, 0.5, 0.5},
        // Q = 8: τ² = (8 − 1)/(2 − 2/2) = 7 by DL, and REML's fixed point is 7 too;
        // weights 1/8 each, HKSJ se √((2·4/8)/(1·2/8)) = 2.
        {{Trend(0), Trend(4)}, 2, 1 / std::sqrt(2.0), 7, 7, 2, 2},
    };
    for (const Case& c : cases) {
        const TrendMean m = MeanOfTrends(c.trends);
        EXPECT_DOUBLE_EQ(m.perDecade, c.mean);
        EXPECT_DOUBLE_EQ(m.se, c.se);
        EXPECT_DOUBLE_EQ(m.tau2Dl, c.tau2Dl);
        EXPECT_NEAR(m.tau2Reml, c.tau2Reml, 1e-10);
        EXPECT_NEAR(m.meanRandom, c.meanRandom, 1e-12);
        EXPECT_NEAR(m.seRandom, c.seRandom, 1e-10);
        EXPECT_NEAR(m.ci95Random.high - m.meanRandom, 12.706204736174698 * c.seRandom, 1e-8); // t₀.₉₇₅,₁
        EXPECT_EQ(m.stations, static_cast<int>(c.trends.size()));
    }
    // Unequal errors, against an independent REML: scipy's bounded minimum of
    // Σ log(vᵢ + τ²) + log Σwᵢ + Σwᵢ(βᵢ − μ)² (and scipy's t₀.₉₇₅,₃).
    const TrendMean m = MeanOfTrends({Trend(0.1, 0.1), Trend(0.5, 0.2), Trend(0.9, 0.15), Trend(0.2, 0.3)});
    EXPECT_NEAR(m.q, 20.494017094017092, 1e-10);
    EXPECT_NEAR(m.tau2Dl, 0.15891304347826085, 1e-12);
    EXPECT_NEAR(m.tau2Reml, 0.11728093829693403, 1e-7);
    EXPECT_NEAR(m.meanRandom, 0.43401527497610093, 1e-7);
    EXPECT_NEAR(m.seRandom, 0.186113839543378, 1e-7);
    EXPECT_NEAR(m.ci95Random.high - m.meanRandom, 0.5922973010170915, 1e-6);
    EXPECT_NEAR(m.i2, 0.8536158144966219, 1e-12);
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_THAT(m.warnings[0], testing::StartsWith("heterogeneity I2 = 85 % above 25 %"));
    // One station: the mean is its own trend and interval.
    StationTrend one = Trend(3);
    one.ci95Robust = {1, 5};
    const TrendMean alone = MeanOfTrends({one});
    EXPECT_EQ(alone.meanRandom, 3);
    EXPECT_EQ(alone.ci95Random.low, 1);
    EXPECT_TRUE(alone.warnings.empty());
    // The robust se is the weight, whatever the others say.
    const StationTrend other{.years = 12, .perDecade = 1, .seCluster = 100, .seHac = 50, .seRobust = 2};
    EXPECT_DOUBLE_EQ(MeanOfTrends({other}).se, 2);

    // A station of constant values has an se of nothing; it weighs no more than its
    // resolution, 10·0.05 MHz over 20 years = 0.025 per decade, allows.
    StationTrend constant{.years = 20, .perDecade = 0, .seRobust = 2.6e-6};
    constant.seFloor = ResolvedSe(Quantity::FoF2, 6.0, 20);
    EXPECT_DOUBLE_EQ(constant.seFloor, 0.025);
    EXPECT_DOUBLE_EQ(constant.WeightSe(), 0.025);
    EXPECT_DOUBLE_EQ(MeanOfTrends({constant}).se, 0.025);
    StationTrend wide = Trend(1);
    wide.seRobust = 0.025; // as uncertain as the constant station is allowed to be
    EXPECT_DOUBLE_EQ(MeanOfTrends({constant, wide}).perDecade, 0.5);
}

// The resolution carried to each quantity: dNe = 2·f/81·10⁶·Δf at the level's foF2,
// and for rfof2 100·Δf/model per cent.
TEST(StationTrendMean, TheResolutionOfEachQuantity)
{
    EXPECT_DOUBLE_EQ(ResolvedSe(Quantity::DFoF2, -0.1, 10), 0.05);
    const double neOf7 = 49.0 / 81 * 1e6; // the Ne of 7 MHz
    EXPECT_NEAR(ResolvedSe(Quantity::Ne, neOf7, 10), 2 * 7.0 / 81 * 1e6 * 0.05, 1e-6);
    EXPECT_DOUBLE_EQ(ResolvedSe(Quantity::RFoF2, 5.0, 10), 1.0);
    EXPECT_EQ(ResolvedSe(Quantity::FoF2, 5.0, 0), 0);
}

namespace {

// Thirty years of 28 days, in time order: AR(1) day noise of ρ = 0.5 (unit
// innovation variance) and, when given, a year effect of that sd. No trend.
FitResult CorrelatedDays(double yearEffectSd)
{
    std::mt19937_64 draw(20240607);
    const auto normal = [&] { // Box–Muller from the generator's fully specified numbers
        const double u1 = (static_cast<double>(draw() >> 11) + 0.5) / 9007199254740992.0;
        const double u2 = (static_cast<double>(draw() >> 11) + 0.5) / 9007199254740992.0;
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.141592653589793 * u2);
    };
    std::vector<double> t, u;
    double noise = 0;
    for (int y = 0; y < 30; ++y) {
        const double effect = yearEffectSd * normal();
        for (int d = 0; d < 28; ++d) {
            noise = 0.5 * noise + normal();
            t.push_back(1970 + y + (31 + d + 0.5) / 365), u.push_back(effect + noise);
        }
    }
    return ResidualsAt(t, u);
}

} // namespace

TEST(TrendIntervals, CorrelatedDaysWidenTheRobustIntervalsAsExpected)
{
    FitResult days = CorrelatedDays(0);
    const FitRequest twoStep{.trend = true, .trendMethod = TrendMethod::TwoStep};
    AddTrend(days, twoStep);
    ASSERT_TRUE(days.trend);
    const TrendFit& a = *days.trend;
    EXPECT_NEAR(a.rho1, 0.5, 0.08);
    EXPECT_EQ(a.hacLags, 4); // ⌊4·(30/100)^(2/9)⌋ + 1 years
    // Time hardly moves within a year: a year's 28 AR(1) days with ρ = 0.5 weigh
    // 1 + 2Σ(1 − k/28)ρᵏ = 2.86 times one day, and the by-year se is about √2.86 =
    // 1.69 times the OLS one.
    EXPECT_NEAR(a.byYear.se / a.se, 1.69, 0.3);
    // Whole years differ: clustering by year sees it, OLS does not.
    FitResult years = CorrelatedDays(1.0);
    AddTrend(years, twoStep);
    ASSERT_TRUE(years.trend);
    EXPECT_GT(years.trend->byYear.se / years.trend->se, 2.5);
    EXPECT_GT(years.trend->ci95Robust.high - years.trend->ci95Robust.low,
              2.5 * (years.trend->ci95.high - years.trend->ci95.low));
}

namespace {

// Forty pairs over twenty years whose flux grows with time, fast at first; y as given of x and t.
template <class Y> FitResult GrowingFlux(Y y)
{
    FitResult fit;
    for (int i = 0; i < 40; ++i) {
        const double x = 60 + 7.5 * i, t = 1960.25 + 0.0125 * i * i;
        fit.pairs.push_back({x, y(x, t)});
        fit.sources.push_back({static_cast<int>(t), 2, 0, 12});
        fit.times.push_back(t);
    }
    SolveLine(SumsOf(fit.pairs), Proxy::F107, fit);
    return fit;
}

} // namespace

TEST(TrendAbout, TheParabolaKeepsSaturationOutOfTheTrend)
{
    // foF2 saturating at high flux, no trend: the line's residuals follow the flux, and so time.
    const auto saturating = [](double x, double t) {
        return 2.0 + 0.03 * x - 4e-5 * x * x + 0.001 * std::sin(7 * t); // a little off the parabola
    };
    FitResult line = GrowingFlux(saturating), parabola = line;
    AddTrend(line, {.trend = true, .trendMethod = TrendMethod::TwoStep});
    const FitRequest quadratic{.model = Model::Quadratic, .trend = true, .trendMethod = TrendMethod::TwoStep};
    AddQuadratic(parabola, quadratic);
    AddTrend(parabola, quadratic);
    ASSERT_TRUE(line.trend && parabola.trend);
    EXPECT_EQ(line.trend->about, Model::Linear);
    EXPECT_EQ(parabola.trend->about, Model::Quadratic);
    EXPECT_GT(std::fabs(line.trend->perDecade), 0.01);
    EXPECT_NEAR(parabola.trend->perDecade, 0, 2e-3);
}

TEST(TrendAbout, TheJointFitTakesTheTrendBesideTheFlux)
{
    // The flux and time are not collinear: x wanders about its growth.
    const auto withTrend = [](double x, double t) {
        return 1.0 + 0.02 * x + 0.05 * (t - 1970) + 0.001 * std::sin(7 * t); // a little off the plane
    };
    FitResult fit = GrowingFlux([&](double x, double t) { return withTrend(x + 40 * std::sin(t), t); });
    for (size_t i = 0; i < fit.pairs.size(); ++i)
        fit.pairs[i].x += 40 * std::sin(fit.times[i]);
    AddTrend(fit, {.trend = true});
    ASSERT_TRUE(fit.trend);
    EXPECT_EQ(fit.trend->method, TrendMethod::Joint); // the default
    EXPECT_NEAR(fit.trend->perDecade, 0.5, 1e-3);
    ASSERT_EQ(fit.trend->coefficients.size(), 3u);
    EXPECT_NEAR(fit.trend->coefficients[1], 0.02, 1e-4);
    EXPECT_LT(fit.trend->se, 1e-3);
}

TEST(TrendAbout, AParabolaOverTwoFluxValuesIsRefusedWithWhy)
{
    FitResult fit;
    for (int i = 0; i < 20; ++i)
        fit.pairs.push_back({i % 2 ? 100.0 : 150.0, 5.0 + i % 3});
    AddQuadratic(fit, {.model = Model::Quadratic});
    EXPECT_FALSE(fit.quadratic);
    ASSERT_TRUE(fit.quadraticError);
    EXPECT_THAT(fit.quadraticError->Text(), testing::HasSubstr("меньше трёх разных значений"));
}

namespace {

// A year effect that every station shares, N(0, 0.3²), from a fixed seed.
double SharedYearEffect(int year)
{
    std::mt19937_64 draw(static_cast<uint64_t>(year));
    const double u1 = (static_cast<double>(draw() >> 11) + 0.5) / 9007199254740992.0;
    const double u2 = (static_cast<double>(draw() >> 11) + 0.5) / 9007199254740992.0;
    return 0.3 * std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.141592653589793 * u2);
}

// A station of three March pairs a year over the years given: its own level and
// flux response, the trend common to all, and the shared year effect.
FitResult PanelStation(int first, int last, double level, double gain, double trend)
{
    FitResult fit;
    fit.outcome = FitResult::Outcome::Made;
    for (int year = first; year <= last; ++year)
        for (int d = 0; d < 3; ++d) {
            const double x = 80 + 60 * std::sin(0.6 * year) + 10 * d, t = year + (60.5 + d) / 365;
            fit.pairs.push_back(
                {x, level + gain * x + trend * (t - 1980) + SharedYearEffect(year) + 0.05 * std::cos(5.0 * d + year)});
            fit.sources.push_back({year, 2, d, 12});
            fit.times.push_back(t);
        }
    return fit;
}

} // namespace

TEST(PanelTrend, OneTrendOverStationsOfTheirOwnLevelAndResponse)
{
    const std::vector<FitResult> stations{PanelStation(1960, 1990, 4, 0.02, 0.01),
                                          PanelStation(1970, 2000, 6, 0.04, 0.01),
                                          PanelStation(1975, 1995, 5, 0.03, 0.01)};
    const auto made = PanelTrendOf(stations, false, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<PanelTrend>(made));
    const PanelTrend& p = std::get<PanelTrend>(made);
    EXPECT_EQ(p.stations, 3);
    EXPECT_EQ(p.years, 41);
    EXPECT_EQ(p.n, 3 * (31 + 31 + 21));
    EXPECT_EQ(p.hacLags, 4); // ⌊4·(41/100)^(2/9)⌋ + 1
    EXPECT_NEAR(p.perDecade, 0.1, 0.15);
    // The shared year effect is one error for all stations: summed a year before
    // the lags, it is far larger than the OLS se, which takes each pair alone.
    EXPECT_GT(p.seHac, 2 * p.se);
    EXPECT_TRUE(p.warnings.empty());

    // One station's panel is its own joint trend, Driscoll–Kraay se and all.
    FitResult alone = stations[0];
    AddTrend(alone, {.trend = true});
    const PanelTrend one = std::get<PanelTrend>(PanelTrendOf({stations[0]}, false, std::nullopt));
    ExpectRelative(one.perDecade, alone.trend->perDecade, 1e-9, "trend");
    ExpectRelative(one.se, alone.trend->se, 1e-9, "OLS se");
    ExpectRelative(one.seHac, alone.trend->seHac, 1e-9, "Driscoll-Kraay se");

    // A station whose flux never changes has no response to take out, and is left out.
    std::vector<FitResult> withFlat = stations;
    withFlat.push_back(PanelStation(1960, 1990, 4, 0.02, 0.01));
    for (PlotPoint& pair : withFlat.back().pairs)
        pair.x = 100;
    EXPECT_EQ(std::get<PanelTrend>(PanelTrendOf(withFlat, false, std::nullopt)).stations, 3);

    // Five years in all: no panel, and why.
    const auto few = PanelTrendOf({PanelStation(1970, 1974, 4, 0.02, 0.01)}, false, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<Message>(few));
    EXPECT_THAT(std::get<Message>(few).Text(), testing::HasSubstr("меньше 6 лет"));
}
