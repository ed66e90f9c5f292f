// fof2db — GPL-3.0-or-later
// The atlas against what it is made of: each station-cell is the trend that the
// trends of one month and hour give, each cell's pooled mean their mean, and
// the decisions and shares are those of their p-values and signs.
#include "analysis/trend_atlas.h"

#include "analysis/field_significance.h"
#include "analysis/fit_json.h"
#include "analysis_fixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace fof2;
using namespace fof2::test;

namespace {

// Builds stations with known trends, runs the atlas over chosen months and hours, and recomputes
// its results by other routes. The same flux function fills the flux record and drives the
// synthetic foF2, so a linear fit can take the flux response out and leave the trend that was put
// in. SetUp makes three stations that can carry a trend, one with too few years and one that
// cannot be read. The first test compares each cell with TrendsOfStations, then gathers the
// p-values and signs of the cells to check the decisions, shares and JSON. The second asks for a
// characteristic that the stations lack.
float Flux(int y, int m, int d) { return 60.0f + static_cast<float>(d + 2 * m + (y - 1958)); }

// foF2 with its flux response, a trend per decade and a repeatable scatter.
HourlyModel Trending(double perDecade)
{
    // Without random numbers, each run gets the same data. The remainder less 5 runs from −5 to 5,
    // so the scatter stays within 0.3 MHz. The trend is zero in 1975: −0.3 a decade adds 0.45 MHz
    // in 1960. For y = 1975 and m, d and h all 0, the flux is 77, the scatter is 0 and the value
    // is 6.31.
    return [perDecade](int y, int m, int d, int h) {
        const double scatter = 0.06 * ((y * 131 + m * 17 + d * 7 + h * 3) % 11 - 5);
        return static_cast<float>(4 + 0.03 * Flux(y, m, d) + perDecade * (y - 1975) / 10 + scatter);
    };
}

// Both ends are included: 1960 to 1995 gives 36 years.
std::vector<int> YearsFrom(int first, int last)
{
    std::vector<int> years;
    for (int y = first; y <= last; ++y)
        years.push_back(y);
    return years;
}

struct TrendAtlasTest : AnalysisTest {
    void SetUp() override
    {
        db.WriteFluxYears(1958, 2037, Flux);
        db.WriteStation("ST000", YearsFrom(1960, 1995), Trending(-0.3));
        db.WriteStation("ST001", YearsFrom(1960, 1995), Trending(0.1));
        db.WriteStation("ST002", YearsFrom(1977, 1985), Trending(-0.2)); // one solar cycle: the wild interval
        db.WriteStation("ST003", YearsFrom(1960, 1964), Trending(0));    // too few years for a trend
        // Written as a normal station first, so that its folder exists. The data file is then
        // removed, because a directory cannot be created where a file stands.
        db.WriteStation("ST004", YearsFrom(1970, 1990), Trending(0));
        std::filesystem::remove(db.StationDir("ST004") / "fof2.dat"); // a folder in its place: unreadable
        std::filesystem::create_directory(db.StationDir("ST004") / "fof2.dat");
        Open(Stations(5));
    }
};

} // namespace

TEST_F(TrendAtlasTest, EachCellIsTheTrendsOfItsMonthAndHour)
{
    AtlasChoice choice{.minYears = 6};
    // The choice starts with cells switched on, so both lists are cleared before two months and
    // two hours are set. The indices count from zero: 2 is March and 8 is September.
    choice.cells.months.fill(false), choice.cells.hours.fill(false);
    choice.cells.months[2] = choice.cells.months[8] = true;
    choice.cells.hours[0] = choice.cells.hours[13] = true;
    const FitRequest request{.model = Model::Linear};
    const TrendAtlas atlas = AtlasOf(*store, request, choice, kNoProgress, note);
    ASSERT_EQ(atlas.cells.size(), 4U);
    // Hours run inside months, so the second cell is still March, at the second hour chosen.
    EXPECT_EQ((std::vector{atlas.cells[1].month, atlas.cells[1].localHour}), (std::vector{2, 13}));
    ASSERT_EQ(atlas.unreadable.size(), 1U);
    EXPECT_EQ(atlas.unreadable[0].station, 4);

    std::vector<double> p;
    int negative = 0;
    for (const AtlasCell& cell : atlas.cells) {
        FitRequest one = request;
        one.month = cell.month, one.localHour = cell.localHour;
        const StationTrends trends = TrendsOfStations(*store, one, choice.minYears, false);
        // Of five stations, ST003 is skipped and ST004 is unreadable. Indices 0 to 2 are therefore
        // ST000, ST001 and ST002.
        ASSERT_EQ(cell.stations.size(), 3U) << cell.month << " " << cell.localHour;
        ASSERT_EQ(trends.stations.size(), 3U);
        EXPECT_EQ(cell.skippedByReason.at("too_few_years"), 1) << "ST003";
        for (size_t i = 0; i < 3; ++i) {
            const StationTrend &a = cell.stations[i].trend, &t = trends.stations[i];
            EXPECT_EQ(a.station, t.station);
            // Exact equality is meant: the atlas has to give the very numbers of the single month
            // and hour, not merely close ones.
            EXPECT_EQ(a.perDecade, t.perDecade);
            EXPECT_EQ(a.seRobust, t.seRobust);
            EXPECT_EQ(a.ci95Robust.low, t.ci95Robust.low);
            EXPECT_EQ(a.ci95Robust.high, t.ci95Robust.high);
            EXPECT_EQ(a.robustMethod, t.robustMethod);
            const double pi = cell.stations[i].p;
            if (a.robustMethod == RobustMethod::Cr2Cycle) { // the interval's own t and df
                // A p below 0.05 has to go with a 95 % interval that excludes zero. This is asked
                // only where p and interval share one t distribution; the wild interval comes from
                // a bootstrap.
                EXPECT_EQ(pi<0.05, a.ci95Robust.low> 0 || a.ci95Robust.high < 0) << pi;
            }
            // Gathered cell by cell and station by station. The later walk over the decisions
            // relies on this same order.
            p.push_back(pi);
            negative += a.perDecade < 0;
        }
        EXPECT_EQ(cell.stations[2].trend.robustMethod, RobustMethod::WildYear);
        // Nine years, 1977 to 1985, less one.
        EXPECT_EQ(cell.stations[2].trend.dfRobust, 8);
        EXPECT_NEAR(cell.stations[0].trend.perDecade, -0.3, 0.05);
        ASSERT_TRUE(cell.pooled);
        EXPECT_EQ(cell.pooled->meanRandom, trends.mean->meanRandom);
        // Three stations leave 3 − 1 = 2 degrees of freedom for the mean.
        EXPECT_EQ(cell.pooledP, TwoSidedP(trends.mean->meanRandom, trends.mean->seRandom, 2));
    }
    // The false discovery rate is controlled over all 4 · 3 = 12 station-cells together, so one
    // station's decision depends on the p-values of other cells too.
    const std::vector<bool> rejected = BenjaminiHochberg(p, choice.fdrQ);
    size_t i = 0;
    int after = 0;
    for (const AtlasCell& cell : atlas.cells)
        for (const AtlasStationCell& s : cell.stations) {
            EXPECT_EQ(s.significantFdr, rejected[i++]);
            after += s.significantFdr;
        }
    EXPECT_EQ(atlas.stationCells.tested, 12);
    EXPECT_EQ(atlas.stationCells.significantAfter, after);
    // Without at least one rejection, the comparisons above would also pass for an atlas that
    // never marks anything.
    EXPECT_GT(after, 0) << "ST000 falls by 0.3 MHz a decade";
    EXPECT_EQ(atlas.pooled.tested, 4);
    EXPECT_EQ(atlas.sign.n, 12);
    EXPECT_EQ(atlas.sign.negative, negative);
    EXPECT_EQ(atlas.sign.ci95.low, ClopperPearson95(negative, 12).low);
    ASSERT_EQ(atlas.byMonth.size(), 2U);
    EXPECT_EQ(atlas.byMonth[1].first, 8);
    // The months split the same 12 station-cells between them, so their counts must add up to the
    // total.
    EXPECT_EQ(atlas.byMonth[0].second.n + atlas.byMonth[1].second.n, 12);
    ASSERT_EQ(atlas.byHour.size(), 2U);
    EXPECT_EQ(atlas.byHour[1].first, 13);

    const auto json = nlohmann::json::parse(AtlasJson(*store, request, choice, atlas));
    // The JSON counts months from one, so indices 2 and 8 appear as 3 and 9, while local hours are
    // written unchanged.
    EXPECT_EQ(json["options"]["months"], (std::vector{3, 9}));
    EXPECT_EQ(json["cells"][0]["stations"][0]["code"], "ST000");
    EXPECT_EQ(json["fdr"]["station_cells"]["tested"], 12);
    EXPECT_EQ(json["sign_test"]["by_hour"][1]["local_hour"], 13);
    EXPECT_EQ(json["unreadable"][0]["code"], "ST004");
}

TEST_F(TrendAtlasTest, AStationWithoutTheCharacteristicIsCountedNotRead)
{
    AtlasChoice choice{.minYears = 6};
    choice.cells.months.fill(false), choice.cells.months[0] = true;
    FitRequest request;
    request.series.characteristic = Characteristic::HmF2;
    const TrendAtlas atlas = AtlasOf(*store, request, choice);
    // All five are counted, ST003 and ST004 included: lacking the characteristic is settled before
    // the number of years or an unreadable file matters.
    EXPECT_EQ(atlas.without, 5);
    EXPECT_EQ(atlas.sign.n, 0);
    // With no station-cells there is no share of negative trends, and NaN keeps that apart from a
    // share of zero.
    EXPECT_TRUE(std::isnan(atlas.sign.share));
    // One month by 24 hours: the hours were left at their default, and cells stay in the atlas
    // even when no station fills them.
    EXPECT_EQ(atlas.cells.size(), 24U);
    EXPECT_FALSE(atlas.cells[0].pooled);
    EXPECT_TRUE(std::isnan(atlas.cells[0].pooledP));
}
