// fof2db — GPL-3.0-or-later
// The research parts of a fit: uncertainty, filters, medians, the quadratic and the trend.
#include "analysis/fit.h"
#include "analysis/fit_json.h"
#include "analysis/fit_steps.h"
#include "model/mid_month.h"
#include "model/reference_model.h"
#include "model/solar_driver.h"
#include "analysis_fixture.h"
#include "store/calendar.h"
#include "support/process.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <map>
#include <nlohmann/json.hpp>

using namespace fof2;
using namespace fof2::test;

namespace {

// A scatter of ±0.3 from integers only.
float Noise(int year, int m, int d)
{
    const uint32_t k = static_cast<uint32_t>((year * 12 + m) * 31 + d) * 7919u;
    return static_cast<float>(static_cast<int>(k % 601) - 300) / 1000;
}

struct Research : AnalysisTest {
    void UseRealIndices()
    {
        std::filesystem::copy_file(FOF2DB_DATA_DIR "/f107.bin", "f107.bin");
        std::filesystem::copy_file(FOF2DB_DATA_DIR "/ap.bin", "ap.bin");
    }
    FitResult Fit(FitRequest request)
    {
        request.station = 0;
        request.month = 2;
        request.localHour = 12;
        return Regress(*store, request);
    }
};

} // namespace

// Five pairs worked by hand: x = 1…5, y = 2, 4, 5, 4, 5. Then x̄ = 3, Sxx = 10,
// Sxy = 6, slope 0.6, intercept 2.2; residuals −0.8, 0.6, 1.0, −0.6, −0.2, SSE 2.4;
// sd = √(2.4/3) = 0.894427; se_slope = sd/√10 = 0.282843; se_intercept =
// sd·√(1/5 + 9/10) = 0.938083; t₀.₉₇₅,₃ = 3.182446, so slope 0.6 ± 0.900132 and
// intercept 2.2 ± 2.985399.
TEST(Uncertainty, FivePairsByHand)
{
    FitResult fit;
    fit.pairs = {{1, 2}, {2, 4}, {3, 5}, {4, 4}, {5, 5}};
    fit.outcome = FitResult::Outcome::Made;
    fit.slope = 0.6f, fit.intercept = 2.2f;
    AddUncertainty(fit, AddQuality(fit));
    EXPECT_NEAR(fit.residualSd, 0.894427, 1e-6);
    EXPECT_NEAR(fit.uncertainty.seSlope, 0.282843, 1e-6);
    EXPECT_NEAR(fit.uncertainty.seIntercept, 0.938083, 1e-6);
    EXPECT_NEAR(fit.uncertainty.slopeCi95.low, 0.6 - 0.900132, 1e-6);
    EXPECT_NEAR(fit.uncertainty.slopeCi95.high, 0.6 + 0.900132, 1e-6);
    EXPECT_NEAR(fit.uncertainty.interceptCi95.high, 2.2 + 2.985399, 1e-6);
}

// A second way to the same standard errors on a real-sized fit: sd²·(XᵀX)⁻¹ of
// the design [1, x], inverted by hand in long double.
TEST_F(Research, StandardErrorsAgreeWithTheCovarianceMatrix)
{
    UseRealIndices();
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteStation("AB123", {1975, 1979, 1980, 1989, 1990},
                    [](int y, int m, int d, int) { return 4.0f + 0.1f * static_cast<float>(d % 7) + Noise(y, m, d); });
    Load(0);
    const FitResult fit = Fit({});
    ASSERT_EQ(fit.outcome, FitResult::Outcome::Made);
    long double n = 0, sx = 0, sxx = 0;
    for (const PlotPoint& p : fit.pairs)
        n += 1, sx += p.x, sxx += static_cast<long double>(p.x) * p.x;
    const long double det = n * sxx - sx * sx, sd2 = fit.residualSd * fit.residualSd;
    EXPECT_NEAR(fit.uncertainty.seSlope, std::sqrt(static_cast<double>(sd2 * n / det)), 1e-9);
    EXPECT_NEAR(fit.uncertainty.seIntercept, std::sqrt(static_cast<double>(sd2 * sxx / det)), 1e-9);
}

TEST_F(Research, TrendOfASyntheticStationIsRecovered)
{
    // foF2 = 3 + 0.02·F10.7 + 0.05·(year − 1990) + noise: 0.5 MHz a decade.
    UseRealIndices();
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    std::vector<int> years;
    for (int y = 1960; y < 2012; ++y)
        years.push_back(y);
    auto flux = std::make_unique<Store>(*store);
    db.WriteStation("AB123", years, [&flux](int y, int m, int d, int) {
        const float f = flux->Flux[y - kFluxFirstYear][m][d];
        return 3.0f + 0.02f * f + 0.05f * static_cast<float>(y - 1990) + Noise(y, m, d);
    });
    Load(0);
    const FitResult fit = Fit({.trend = true});
    ASSERT_TRUE(fit.trend.has_value());
    EXPECT_EQ(fit.trend->n, static_cast<int>(fit.pairs.size()));
    EXPECT_LT(fit.trend->ci95.low, 0.5);
    EXPECT_GT(fit.trend->ci95.high, 0.5);
    EXPECT_NEAR(fit.trend->perDecade, 0.5, 0.1);
    EXPECT_GT(fit.trend->from, 1960.16);
    EXPECT_LT(fit.trend->to, 2011.25);
    // 52 years touch cycles 19–24: CR2 by cycle is the robust interval, and every other interval is there.
    const nlohmann::json j = nlohmann::json::parse(FitJson({.trend = true}, fit, "AB123", 12))["trend"];
    for (const char* key :
         {"per_decade", "se", "ci95", "n", "t_from", "t_to", "ci95_cluster", "df_cluster", "ci95_cycle", "df_cycle",
          "ci95_wild", "ci95_hac", "hac_lags", "ci95_robust", "se_robust", "n_eff", "rho_year", "coefficients"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["robust_method"], "CR2 by solar cycle");
    EXPECT_EQ(j["method"], "joint");
    EXPECT_EQ(j["cycles"], 6);
    EXPECT_EQ(j["hac_lags"], 4);              // ⌊4·(52/100)^(2/9)⌋ + 1
    EXPECT_FALSE(j.contains("r2_flux_time")); // a two-step trend's only
    // A fit that keeps no sources (the command line's) still has the days its trend needs.
    const FitResult lean = Fit({.trend = true, .keepSources = false});
    ASSERT_TRUE(lean.trend.has_value());
    EXPECT_EQ(lean.trend->perDecade, fit.trend->perDecade);
    EXPECT_EQ(lean.trend->n, fit.trend->n);
    const FitResult plain = Fit({.keepSources = false});
    EXPECT_TRUE(plain.sources.empty());
    EXPECT_EQ(plain.slope, Fit({}).slope);
}

TEST_F(Research, FiltersTakeExactlyTheDaysAsked)
{
    UseRealIndices();
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteStation("AB123", {1989, 1990, 1991}, [](int, int, int, int) { return 6.0f; });
    Load(0);
    const FitResult all = Fit({});
    // The days over the limit, from ap.bin itself.
    std::ifstream in("ap.bin", std::ios::binary);
    int stormy = 0, afterStorm = 0;
    std::map<int, float> apOf; // yyyymmdd
    for (FluxDay r; in.read(reinterpret_cast<char*>(&r), sizeof r);) {
        stormy += r.year >= 1989 && r.year <= 1991 && r.month == 3 && r.value > 15;
        apOf[r.year * 10000 + r.month * 100 + r.day] = r.value;
    }
    for (int y = 1989; y <= 1991; ++y) // the day before each day of March: 28 February ends the month before
        for (int d = 1; d <= 31; ++d)
            afterStorm += apOf.at(d == 1 ? y * 10000 + 228 : y * 10000 + 300 + d - 1) > 15;
    const FitResult quiet = Fit({.filters = {.maxAp = 15}});
    EXPECT_EQ(quiet.pairs.size(), all.pairs.size() - static_cast<size_t>(stormy));
    EXPECT_EQ(Fit({.filters = {.maxApPrev = 15}}).pairs.size(), all.pairs.size() - static_cast<size_t>(afterStorm));
    EXPECT_EQ(quiet.counts.pairs, 93);
    EXPECT_EQ(quiet.counts.afterYears, 93);
    EXPECT_EQ(quiet.counts.afterAp, static_cast<int>(quiet.pairs.size()));
    EXPECT_EQ(Fit({.filters = {.minAp = 15.5f}}).pairs.size(), static_cast<size_t>(stormy));
    EXPECT_EQ(Fit({.filters = {.years = std::pair{1990, 1991}}}).pairs.size(), 62u); // both ends included
    EXPECT_EQ(Fit({.filters = {.years = std::pair{1991, 1991}}}).pairs.size(), 31u);
}

// A burst day (F10.7 > R × F10.7A) is counted among the pairs and, asked for,
// left out: 7 March 2011 had 938.6 sfu against a mean near 110.
TEST_F(Research, BurstDaysAreCountedAndDroppedWhenAsked)
{
    UseRealIndices();
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteStation("AB123", {2011, 2012},
                    [](int y, int, int d, int) { return 6.0f + 0.01f * static_cast<float>(d + y % 3); });
    Load(0);
    const auto hasBurstDay = [](const FitResult& fit) {
        return std::any_of(fit.sources.begin(), fit.sources.end(),
                           [](const PairSource& s) { return s.year == 2011 && s.day == 6; });
    };
    const FitResult kept = Fit({}), dropped = Fit({.dropBursts = 2.0});
    EXPECT_GE(kept.bursts, 1);
    EXPECT_EQ(dropped.bursts, kept.bursts);
    EXPECT_EQ(dropped.pairs.size(), kept.pairs.size() - static_cast<size_t>(kept.bursts));
    EXPECT_TRUE(hasBurstDay(kept));
    EXPECT_FALSE(hasBurstDay(dropped));
    EXPECT_NE(dropped.slope, kept.slope);
    EXPECT_EQ(Fit({.dropBursts = 20.0}).bursts, 0); // no day of them is twenty times its mean
    const nlohmann::json j = nlohmann::json::parse(FitJson({}, kept, "AB123", 12));
    EXPECT_EQ(j["bursts"]["days"], kept.bursts);
    ASSERT_EQ(j["warnings"].size(), 1u);
    EXPECT_THAT(j["warnings"][0].get<std::string>(),
                testing::StartsWith(std::to_string(kept.bursts) + " burst days (F10.7 > 2 x F10.7A)"));
    EXPECT_TRUE(nlohmann::json::parse(FitJson({.dropBursts = 2.0}, dropped, "AB123", 12))["warnings"].empty());
}

TEST_F(Research, WithoutApTheFilterSaysWhy)
{
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteStation("AB123", {1990}, [](int, int, int, int) { return 6.0f; });
    Load(0);
    try {
        Fit({.filters = {.maxAp = 10}});
        FAIL() << "no error";
    } catch (const Fof2Error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Отбор дней по Ap требует суточных Ap (ap.bin"));
    }
}

TEST(Median, MidpointOfAnEvenCount) { EXPECT_EQ(Median({4, 1, 3, 2}), 2.5); }

TEST_F(Research, MedianAggregateGivesOnePairAYear)
{
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    std::vector<int> years;
    for (int y = 1960; y < 1975; ++y)
        years.push_back(y);
    // 1961 keeps only four March days, too few for a median.
    db.WriteStation("AB123", years, [](int y, int m, int d, int) {
        return y == 1961 && (m != 2 || d >= 4) ? 0.0f : 5.0f + 0.1f * static_cast<float>(d % 5);
    });
    Load(0);
    const FitResult fit = Fit({.aggregate = Aggregate::MonthlyMedian});
    ASSERT_EQ(fit.pairs.size(), years.size() - 1);
    EXPECT_EQ(fit.sources[1].year, 1962);
    EXPECT_FLOAT_EQ(static_cast<float>(fit.pairs[0].y), 5.2f); // the 31 values 5.0…5.4 have the median 5.2
    const FitResult lean = Fit({.aggregate = Aggregate::MonthlyMedian, .keepSources = false});
    EXPECT_EQ(lean.pairs.size(), fit.pairs.size());
    EXPECT_EQ(lean.slope, fit.slope);
}

// A band's median is each station's own, year by year: a station that reports
// only late and reads higher does not move the other's medians.
TEST_F(Research, ABandsMedianIsEachStationsOwn)
{
    Open({{"AB123", "One", 10.0f, 52.0f}, {"CD456", "Two", 20.0f, 54.0f}});
    std::vector<int> early, late;
    for (int y = 1960; y < 1980; ++y)
        early.push_back(y);
    for (int y = 1972; y < 1980; ++y)
        late.push_back(y);
    // A year effect of each station's own, that the medians keep.
    db.WriteStation("AB123", early,
                    [](int y, int, int d, int) { return 5.0f + 0.01f * static_cast<float>(d) + Noise(y, 0, 0); });
    db.WriteStation("CD456", late,
                    [](int y, int, int d, int) { return 7.0f + 0.01f * static_cast<float>(d) + Noise(y, 1, 0); });
    const FitResult band = Regress(*store, {.band = BandChoice{10, 14},
                                            .month = 2,
                                            .localHour = 12,
                                            .aggregate = Aggregate::MonthlyMedian,
                                            .trend = true});
    ASSERT_EQ(band.pairs.size(), early.size() + late.size()); // a pair a station and year
    EXPECT_EQ(band.stationStarts, (std::vector<size_t>{0, early.size()}));
    EXPECT_FLOAT_EQ(static_cast<float>(band.pairs.back().y), 7.15f + Noise(1979, 1, 0));
    ASSERT_TRUE(band.trend);
    EXPECT_TRUE(band.trend->offsets); // the stations' medians keep their own intercepts in the trend
    EXPECT_EQ(band.trend->stations, 2);
}

TEST(Quadratic, ExactOnAParabola)
{
    FitResult fit;
    for (int i = 0; i < 40; ++i) {
        const double x = 60 + 7.5 * i;
        fit.pairs.push_back({x, 2.0 + 0.03 * x - 4e-5 * x * x});
    }
    fit.prefix = "AB123";
    AddQuadratic(fit, {.month = 2, .localHour = 12, .quantity = Quantity::FoF2, .proxy = Proxy::F107A});
    ASSERT_TRUE(fit.quadratic.has_value());
    EXPECT_NEAR(fit.quadratic->c0, 2.0, 1e-9);
    EXPECT_NEAR(fit.quadratic->c1, 0.03, 1e-11);
    EXPECT_NEAR(fit.quadratic->c2, -4e-5, 1e-14);
    EXPECT_LT(fit.quadratic->sd, 1e-10);
    EXPECT_EQ(fit.quadratic->report, "AB123 M02 LT12 fof2=-4.000000e-05*F107A^2+0.030000*F107A+2.000000");
}

TEST(Json, ParsesWithEveryKeyAndNumbersThatReadBack)
{
    const auto result = RunProcess(FOF2DB_CLI, {"-C", FOF2DB_SMALL_DB, "fit", "--index", "187", "--month", "3",
                                                "--hour", "12", "--json", "--model", "quadratic", "--trend"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json j = nlohmann::json::parse(result.out);
    for (const char* key :
         {"station",      "band",       "month",          "local_hour", "ut_hour",   "quantity", "proxy", "aggregate",
          "filters",      "n",          "report",         "slope",      "intercept", "r",        "sd",    "se_slope",
          "se_intercept", "slope_ci95", "intercept_ci95", "quadratic",  "trend"})
        EXPECT_TRUE(j.contains(key)) << key;
    for (const char* key : {"c0", "c1", "c2", "se", "sd", "report"})
        EXPECT_TRUE(j["quadratic"].contains(key)) << key;
    // The small database's stations have two years each: too few for a trend, and said so.
    EXPECT_EQ(j["trend"]["error_code"], "too_few_years");
    const auto text = RunProcess(
        FOF2DB_CLI, {"-C", FOF2DB_SMALL_DB, "fit", "--index", "187", "--month", "3", "--hour", "12", "--json"});
    EXPECT_EQ(j["report"], SplitLines(RunProcess(FOF2DB_CLI, {"-C", FOF2DB_SMALL_DB, "fit", "--index", "187", "--month",
                                                              "3", "--hour", "12"})
                                          .out)
                               .at(0));
    // The slope printed with %f is the float the JSON number reads back to.
    const float slope = static_cast<float>(j["slope"].get<double>());
    EXPECT_EQ(static_cast<double>(slope), j["slope"].get<double>());
    EXPECT_EQ(nlohmann::json::parse(j.dump()), j);
    EXPECT_EQ(j["month"], 3);
    EXPECT_EQ(nlohmann::json::parse(text.out)["filters"]["years"], nullptr);
}

TEST_F(Research, DeparturesFromTheModelArePairByPair)
{
    Open({{"AB123", "Station", 13.4f, 54.6f}});
    db.WriteStation("AB123", {1975, 1976}, [](int, int, int d, int) { return 5.0f + 0.1f * static_cast<float>(d); });
    Load(0);
    const FitResult observed = Fit({}), departure = Fit({.quantity = Quantity::DFoF2}),
                    relative = Fit({.quantity = Quantity::RFoF2, .maps = Maps::Ccir});
    ASSERT_EQ(departure.pairs.size(), observed.pairs.size());
    for (size_t i : {size_t{0}, observed.pairs.size() - 1}) {
        const PairSource& s = observed.sources[i];
        const auto model = [&](Maps maps) {
            return BundledModel(maps).FoF2(54.6f, 13.4f, s.year, s.month, s.ut,
                                           DriverFromFluxRecord(*store, s.year, s.month).ig12);
        };
        EXPECT_EQ(departure.pairs[i].x, observed.pairs[i].x);
        EXPECT_FLOAT_EQ(static_cast<float>(departure.pairs[i].y),
                        static_cast<float>(observed.pairs[i].y - model(Maps::Ursi)));
        EXPECT_FLOAT_EQ(static_cast<float>(relative.pairs[i].y),
                        static_cast<float>(100 * (observed.pairs[i].y / model(Maps::Ccir) - 1)));
    }
    EXPECT_THAT(departure.report, testing::HasSubstr(" dfof2="));
    EXPECT_THAT(FitJson({.quantity = Quantity::RFoF2, .maps = Maps::Ccir}, relative, "AB123", 12),
                testing::HasSubstr("\"model\":{\"daily\":false,\"ig12_source\":\"f107 record\",\"maps\":\"ccir\"}"));
}

// A trend in per cent is of the level it changes: of foF2 for foF2, of the model
// for foF2 − model (whose own mean is near zero), and none for rfof2, in per cent already.
TEST_F(Research, TrendPercentIsOfTheLevelItChanges)
{
    Open({{"AB123", "Station", 13.4f, 54.6f}});
    db.WriteStation("AB123", {1975, 1976, 1977, 1978, 1979, 1980}, [](int y, int m, int d, int) {
        return 5.0f + 0.3f * static_cast<float>(y - 1975) + Noise(y, m, d);
    });
    Load(0);
    const FitResult observed = Fit({.trend = true}), departure = Fit({.quantity = Quantity::DFoF2, .trend = true}),
                    relative = Fit({.quantity = Quantity::RFoF2, .trend = true});
    ASSERT_TRUE(observed.trend && departure.trend && relative.trend);
    double meanY = 0, meanModel = 0;
    for (size_t i = 0; i < observed.pairs.size(); ++i) {
        meanY += observed.pairs[i].y / static_cast<double>(observed.pairs.size());
        meanModel += static_cast<double>(observed.pairs[i].y - departure.pairs[i].y) /
                     static_cast<double>(observed.pairs.size());
    }
    EXPECT_NEAR(*observed.trend->perDecadePercent, 100 * observed.trend->perDecade / meanY, 1e-9);
    // The model is that of each pair: foF2 − dfof2 to the float's precision.
    EXPECT_NEAR(*departure.trend->perDecadePercent, 100 * departure.trend->perDecade / meanModel, 1e-3);
    EXPECT_GT(*departure.trend->perDecadePercent, 0); // the model's mean is a foF2, never near zero
    EXPECT_FALSE(relative.trend->perDecadePercent);
    EXPECT_THAT(FitJson({.quantity = Quantity::RFoF2, .trend = true}, relative, "AB123", 12),
                testing::HasSubstr("\"per_decade_percent\":null"));
}

TEST_F(Research, ADailyDepartureTakesTheDaysBlendOfTheMidMonthMaps)
{
    Open({{"AB123", "Station", 13.4f, 54.6f}});
    db.WriteStation("AB123", {1975, 1976}, [](int, int, int d, int) { return 5.0f + 0.1f * static_cast<float>(d); });
    Load(0);
    const FitResult observed = Fit({}), daily = Fit({.quantity = Quantity::DFoF2, .dailyModel = true});
    ASSERT_EQ(daily.pairs.size(), observed.pairs.size());
    const auto model = [&](int year, int month, int ut) {
        return BundledModel(Maps::Ursi)
            .FoF2(54.6f, 13.4f, year, month, ut, DriverFromFluxRecord(*store, year, month).ig12);
    };
    for (size_t i = 0; i < observed.pairs.size(); ++i) {
        const PairSource& s = observed.sources[i];
        const MidMonthBlend b = BlendOfDay(s.year, s.month, s.day);
        const double blended = b.own.weight * model(s.year, s.month, s.ut) +
                               b.neighbour.weight * model(b.neighbour.year, b.neighbour.month, s.ut);
        EXPECT_FLOAT_EQ(static_cast<float>(daily.pairs[i].y), static_cast<float>(observed.pairs[i].y - blended))
            << s.year << "-" << s.month + 1 << "-" << s.day + 1;
    }
}

TEST_F(Research, ABandsDeparturesTakeEachStationsOwnModel)
{
    // Two stations of the band 50 : 60 far apart in longitude, the selected one outside it.
    Open({{"AB123", "One", 13.4f, 54.6f}, {"CD456", "Two", 100.0f, 52.0f}, {"EF789", "Three", 0.0f, -30.0f}});
    for (const char* code : {"AB123", "CD456"})
        db.WriteStation(code, {1975}, [code](int, int, int, int) { return code[0] == 'A' ? 5.0f : 6.0f; });
    db.WriteStation("EF789", {1975}, [](int, int, int, int) { return 7.0f; });
    Load(2);
    const FitResult band = Regress(*store, {.station = 2,
                                            .band = BandChoice{10, 14},
                                            .month = 2,
                                            .localHour = 12,
                                            .quantity = Quantity::DFoF2,
                                            .keepSources = true});
    ASSERT_EQ(band.stationStarts.size(), 2u);
    const float lat[] = {54.6f, 52.0f}, lon[] = {13.4f, 100.0f}, value[] = {5.0f, 6.0f};
    for (size_t k = 0; k < 2; ++k) {
        const size_t i = band.stationStarts[k];
        const PairSource& s = band.sources[i];
        const double model =
            BundledModel(Maps::Ursi)
                .FoF2(lat[k], lon[k], s.year, s.month, s.ut, DriverFromFluxRecord(*store, s.year, s.month).ig12);
        EXPECT_FLOAT_EQ(static_cast<float>(band.pairs[i].y), static_cast<float>(value[k] - model)) << k;
    }
}
