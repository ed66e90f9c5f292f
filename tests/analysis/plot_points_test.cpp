// fof2db — GPL-3.0-or-later
#include "analysis/plot_points.h"
#include "store/calendar.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace fof2;

namespace {

struct Overview : testing::Test {
    test::Database db;
    std::unique_ptr<Store> store = std::make_unique<Store>();
    Echo ignore = [](const std::string&) {};
};

} // namespace

TEST_F(Overview, WalksThroughTheLastYearOfALateFile)
{
    db.WriteFluxYears(1960, 2023, [](int y, int, int) { return y == 1961 ? 0.0f : 120.0f; });
    const FluxLoad load = LoadFlux(*store, ignore);
    const auto points = FluxOverview(*store, load);
    EXPECT_EQ(store->MinYear, 1960);
    EXPECT_EQ(store->MaxYear, 2023);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front().x, 1960.0);
    EXPECT_GE(points.back().x, 2023.99);
    size_t days = 0;
    for (int y = 1960; y <= 2023; ++y)
        days += y == 1961 ? 0 : (IsLeapYear(y) ? 366 : 365);
    EXPECT_EQ(points.size(), days);
}

TEST_F(Overview, DailyPositionsAndValues)
{
    db.WriteFlux({{1958, 1, 1, 200.0f}, {1958, 7, 1, -5.0f}, {1975, 7, 1, 71.25f}});
    const auto points = FluxOverview(*store, LoadFlux(*store, ignore));
    ASSERT_EQ(points.size(), 2u); // the negative value is not plotted
    EXPECT_EQ(points[0].x, 1958.0);
    EXPECT_EQ(points[1].x, 1975.5);
    EXPECT_EQ(points[1].y, 71.25);
    EXPECT_EQ(store->MinYear, 1958);
    EXPECT_EQ(store->MaxYear, 1975);
}

TEST_F(Overview, NoPositiveFluxPlotsNothing)
{
    db.WriteFluxYears(1958, 1960, [](int, int, int) { return 0.0f; });
    EXPECT_TRUE(FluxOverview(*store, LoadFlux(*store, ignore)).empty());
    EXPECT_EQ(store->MaxYear, -1);
    EXPECT_EQ(store->MinYear, 3000);
}
