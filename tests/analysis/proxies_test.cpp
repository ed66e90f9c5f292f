// fof2db — GPL-3.0-or-later
#include "analysis/fit.h"
#include "analysis/proxies.h"
#include "analysis_fixture.h"
#include "store/calendar.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

using namespace fof2;
using namespace fof2::test;

namespace {

struct Proxies : AnalysisTest {
    // Loads a flux record and computes its mean.
    void Flux(int first, int last, const std::function<float(int, int, int)>& model)
    {
        db.WriteFluxYears(first, last, model);
        store = std::make_unique<Store>();
        LoadFlux(*store, note);
        ComputeFluxMean81(*store);
    }
    float Mean(int y, int m, int d) const { return ProxyValue(*store, Proxy::F107A, y, m, d); }
};

} // namespace

TEST_F(Proxies, MeanAtTheEndsOfTheRecord)
{
    Flux(1960, 1960, [](int, int m, int d) { return 100.0f + m * 31 + d; }); // rises by 1 a day (mostly)
    EXPECT_EQ(Mean(1960, 0, 0), 120.0f);                                     // 1 January: 41 days, the first of them
    EXPECT_FLOAT_EQ(Mean(1960, 0, 1), 120.5f);                               // 42 days
    EXPECT_TRUE(std::isnan(Mean(1959, 11, 31 - 1)));                         // the day before: 40 days only
    EXPECT_TRUE(std::isnan(Mean(1961, 0, 0)));
    EXPECT_FALSE(std::isnan(Mean(1960, 11, 30)));
    EXPECT_FLOAT_EQ(ProxyValue(*store, Proxy::P, 1960, 0, 0), (100.0f + 120.0f) / 2);
    EXPECT_TRUE(std::isnan(ProxyValue(*store, Proxy::P, 1961, 0, 0)));
    EXPECT_TRUE(std::isnan(ProxyValue(*store, Proxy::F107, 1961, 0, 0))); // no record: no flux
}

TEST_F(Proxies, MeanAcrossAGap)
{
    // No flux from 1 June to 19 July 1970 (49 days).
    Flux(1970, 1970, [](int, int m, int d) { return (m == 5 || (m == 6 && d < 19)) ? 0.0f : 150.0f; });
    EXPECT_EQ(Mean(1970, 4, 15), 150.0f);
    EXPECT_EQ(Mean(1970, 4, 30), 150.0f);       // 31 May: the 41 days before it and itself… 41 with a value
    EXPECT_TRUE(std::isnan(Mean(1970, 5, 0)));  // 1 June: 40 days with a value
    EXPECT_TRUE(std::isnan(Mean(1970, 5, 24))); // the middle: 81 − 49 = 32 days
    EXPECT_TRUE(std::isnan(Mean(1970, 6, 18))); // 19 July, the last day of the gap: 40
    EXPECT_EQ(Mean(1970, 6, 19), 150.0f);       // 20 July: 41
    EXPECT_TRUE(std::isnan(ProxyValue(*store, Proxy::P, 1970, 5, 24)));
}

TEST_F(Proxies, OneHugeDayTouchesOnlyTheMeansOfItsOwnWindow)
{
    // The real record with F10.7 = 1e30 on 1979-01-15: the days more than 40 days
    // away keep the means of the untouched record, to the bit.
    store = std::make_unique<Store>();
    LoadFlux(*store, note, FOF2DB_DATA_DIR "/f107.bin");
    ComputeFluxMean81(*store);
    auto clean = std::make_unique<Store>(*store);
    for (float huge : {1e30f, 1e17f, 1e20f, 3e38f}) {
        store->Flux[1979 - 1958][0][14] = huge;
        ComputeFluxMean81(*store);
        EXPECT_EQ(Mean(1979, 6, 1), clean->FluxMean81[1979 - 1958][6][1]) << huge;
        EXPECT_EQ(Mean(2012, 6, 1), clean->FluxMean81[2012 - 1958][6][1]) << huge;
        EXPECT_EQ(Mean(1979, 1, 24), clean->FluxMean81[1979 - 1958][1][24]) << huge; // 25 February: 41 days later
        EXPECT_EQ(Mean(1978, 11, 4), clean->FluxMean81[1978 - 1958][11][4]) << huge; // 5 December: 41 days before
        EXPECT_GT(Mean(1978, 11, 5), 1e14f) << huge; // 6 December: 40 days before, the window holds the day
    }
}

TEST_F(Proxies, MeanOfTheRealRecordMatchesItsPublishedMean)
{
    // The record's own 81-day mean column; its first 40 days drew on 1957, which the file lacks.
    store = std::make_unique<Store>();
    LoadFlux(*store, note, FOF2DB_DATA_DIR "/f107.bin");
    ComputeFluxMean81(*store);
    std::ifstream text(FOF2DB_DATA_DIR "/f107-daily.txt");
    int checked = 0, line = 0;
    for (std::string row; std::getline(text, row);) {
        if (row.empty() || row[0] == '#' || line++ < 40)
            continue;
        std::istringstream in(row);
        int y, m, d;
        float value, mean;
        in >> y >> m >> d >> value >> mean;
        ASSERT_NEAR(Mean(y, m - 1, d - 1), mean, 0.06) << y << "-" << m << "-" << d; // printed to 0.1
        ++checked;
    }
    EXPECT_EQ(checked, 24996 - 40);
}

// One month's means, as a fit against F10.7 takes them for its burst days, are
// those of the whole computation to the bit, and no other month is touched.
TEST_F(Proxies, OneMonthsMeansAreTheWholeRecordsOwn)
{
    const auto whole = std::make_unique<Store>(), month = std::make_unique<Store>();
    LoadFlux(*whole, note, FOF2DB_DATA_DIR "/f107.bin");
    LoadFlux(*month, note, FOF2DB_DATA_DIR "/f107.bin");
    ComputeFluxMean81(*whole);
    EnsureFluxMean81(*month, 2);
    for (int j = 0; j < kFluxYears; ++j)
        for (int d = 0; d < 31; ++d) {
            const float a = whole->FluxMean81[j][2][d], b = month->FluxMean81[j][2][d];
            EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << 1958 + j << "-03-" << d + 1;
        }
    EXPECT_EQ(month->FluxMean81[30][5][10], 0.0f); // June is not computed
    EXPECT_FALSE(month->FluxMean81Ready);
}

TEST_F(Proxies, FitNamesTheProxyAndLeavesOutDaysWithoutIt)
{
    Flux(1975, 1975, [](int, int m, int d) { return m > 4 || (m == 4 && d >= 9) ? 70.0f + d : 0.0f; }); // from 10 May
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteStation("AB123", {1975},
                    [](int, int m, int d, int h) { return (m == 4 || m == 5) && h == 14 ? 5.0f + 0.1f * d : 0.0f; });
    Load(0);
    const FitResult daily = Regress(*store, {.station = 0, .month = 4, .localHour = 14, .quantity = Quantity::FoF2});
    ASSERT_EQ(daily.outcome, FitResult::Outcome::Made);
    EXPECT_THAT(daily.report, testing::HasSubstr("*F107+"));
    EXPECT_EQ(daily.line[0].x, 65);

    const FitResult mean =
        Regress(*store, {.station = 0, .month = 4, .localHour = 14, .quantity = Quantity::Ne, .proxy = Proxy::F107A});
    EXPECT_THAT(mean.report, testing::MatchesRegex("AB123 M04 LT14 Ne=[-0-9.]+\\*F107A\\+[-0-9.]+"));
    EXPECT_EQ(daily.pairs.size(), 22u); // the days before 10 May have no flux
    EXPECT_EQ(daily.noFlux, 9);
    EXPECT_EQ(mean.pairs.size(), 22u); // before 10 May fewer than 41 days around have flux
    double lowest = 1e9, highest = 0;
    for (const PlotPoint& p : mean.pairs)
        lowest = std::min(lowest, p.x), highest = std::max(highest, p.x);
    EXPECT_EQ(mean.line[0].x, lowest); // the line spans the proxy's range
    EXPECT_EQ(mean.line[1].x, highest);

    const FitResult p =
        Regress(*store, {.station = 0, .month = 5, .localHour = 14, .quantity = Quantity::FoF2, .proxy = Proxy::P});
    EXPECT_THAT(p.report, testing::HasSubstr("*P+"));
}
