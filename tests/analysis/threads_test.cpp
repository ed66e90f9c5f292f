// fof2db — GPL-3.0-or-later
// Imports, lookups and fits from several threads at once on one database, as the
// Python module runs them: each gets what it would alone, and none depends on
// the process's current folder. Run under ThreadSanitizer by scripts/test.
#include "analysis/fit.h"
#include "analysis/station_trends.h"
#include "analysis/trend_atlas.h"
#include "archive/station_import.h"
#include "store/catalogue.h"
#include "store/shared_database.h"
#include "store/station_load.h"
#include "support/fixture.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace fof2;

namespace {

// A fit with the model (its shared caches) and the trend, of a station of a copy.
FitResult FitOf(const SharedDatabase& db, const std::string& code)
{
    const StorePtr store = db.Copy();
    const std::optional<int> station = FindStationCode(*store, code);
    LoadStationQuietly(*store, *station, kNoEcho);
    return Regress(*store,
                   {.station = *station, .month = 2, .localHour = 12, .quantity = Quantity::DFoF2, .trend = true});
}

} // namespace

TEST(Threads, ImportsLookupsAndFitsShareOneDatabase)
{
    test::Database fixture;
    fixture.WriteCatalogue(test::Stations(6));
    fixture.WriteFluxYears(1970, 1990, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1970); });
    fixture.WriteStation("ST000", {1975, 1976, 1977, 1978, 1979, 1980}, [](int y, int m, int d, int h) {
        return 4.0f + 0.1f * static_cast<float>((y * 31 + m * 7 + d + h) % 13);
    });
    const std::filesystem::path work = std::filesystem::current_path();
    std::filesystem::current_path("/"); // nothing below may rely on it
    SharedDatabase db(work);
    const FitResult alone = FitOf(db, "ST000");
    ASSERT_EQ(alone.outcome, FitResult::Outcome::Made);
    ASSERT_TRUE(alone.trend);

    std::atomic<int> failures{0};
    const auto each = [&](auto task) {
        return std::thread([&failures, task] {
            for (int i = 0; i < 4; ++i)
                try {
                    task(i);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    ++failures;
                }
        });
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.push_back(each([&](int) {
            const FitResult fit = FitOf(db, "ST000");
            EXPECT_EQ(fit.report, alone.report);
            EXPECT_EQ(fit.trend->perDecade, alone.trend->perDecade);
        }));
    for (int t = 0; t < 2; ++t)
        threads.push_back(each([&](int) {
            const StorePtr store = db.Copy();
            EXPECT_TRUE(FindStationCode(*store, "st003"));
            EXPECT_EQ(store->StationCount, 6);
        }));
    for (int t = 1; t <= 2; ++t)
        threads.push_back(each([&, t](int i) {
            const std::filesystem::path listing = work / ("listing-" + std::to_string(t) + std::to_string(i) + ".txt");
            std::ofstream(listing) << "#Time CS foF2\n"
                                   << "1980-03-0" << i + 1 << "T12:00:00Z 90 " << 5 + t << ".0\n";
            ImportFiles({.folder = work, .code = "ST00" + std::to_string(t), .files = {listing}});
            db.Reload();
        }));
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    for (const char* code : {"ST001", "ST002"}) {
        const StorePtr store = db.Copy();
        LoadStationQuietly(*store, *FindStationCode(*store, code), kNoEcho);
        EXPECT_EQ(store->YearCount, 1) << code;
        EXPECT_EQ(store->Hourly[0][2][3][12], 5.0f + static_cast<float>(code[4] - '0')) << code;
    }
    std::filesystem::current_path(work); // for the fixture's own clean-up
}

// The atlas walks the stations on threads, each with a store of its own: it
// gives what the trends of one month and hour give, station by station.
TEST(Threads, TheAtlasWalksStationsOnThreadsOfTheirOwn)
{
    test::Database fixture;
    fixture.WriteCatalogue(test::Stations(6));
    fixture.WriteFluxYears(1970, 1990, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1970); });
    for (int s = 0; s < 6; ++s)
        fixture.WriteStation("ST00" + std::to_string(s), {1975, 1976, 1977, 1978, 1979, 1980, 1981},
                             [s](int y, int m, int d, int h) {
                                 return 4.0f + 0.02f * static_cast<float>(d + 3 * m + s * (y - 1975)) +
                                        0.1f * static_cast<float>((y * 31 + m * 7 + d + h) % 13);
                             });
    SharedDatabase db(std::filesystem::current_path());
    const StorePtr store = db.Copy();
    AtlasChoice choice{.minYears = 6};
    choice.cells.months.fill(false), choice.cells.months[2] = true;
    choice.cells.hours.fill(false), choice.cells.hours[12] = true;
    for (const Quantity quantity : {Quantity::FoF2, Quantity::DFoF2}) { // the model's caches shared too
        const TrendAtlas atlas = AtlasOf(*store, {.quantity = quantity}, choice);
        const StationTrends trends = TrendsOfStations(
            *store, {.month = 2, .localHour = 12, .quantity = quantity, .keepSources = false}, choice.minYears, false);
        ASSERT_EQ(atlas.cells.size(), 1U);
        ASSERT_EQ(atlas.cells[0].stations.size(), trends.stations.size());
        EXPECT_EQ(trends.stations.size(), 6U);
        for (size_t i = 0; i < trends.stations.size(); ++i)
            EXPECT_EQ(atlas.cells[0].stations[i].trend.perDecade, trends.stations[i].perDecade) << i;
    }
}

// The trends of a month and hour fit the stations on threads: each row is the
// station's own fit made alone, in the catalogue's order, and the caller's store
// keeps the station it held.
TEST(Threads, TheTrendsOfEveryStationAreEachStationsOwnFit)
{
    test::Database fixture;
    fixture.WriteCatalogue(test::Stations(8));
    fixture.WriteFluxYears(1970, 1990, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1970); });
    for (int s = 0; s < 8; ++s)
        fixture.WriteStation("ST00" + std::to_string(s), {1975, 1976, 1977, 1978, 1979, 1980, 1981, 1982},
                             [s](int y, int m, int d, int h) {
                                 return 4.0f + 0.02f * static_cast<float>(d + 3 * m) - 0.01f * s * (y - 1975) +
                                        0.1f * static_cast<float>((y * 31 + m * 7 + d + h) % 13);
                             });
    SharedDatabase db(std::filesystem::current_path());
    const StorePtr store = db.Copy();
    LoadStationQuietly(*store, 3, kNoEcho);
    const FitRequest request{.month = 2, .localHour = 12, .keepSources = false};
    const StationTrends trends = TrendsOfStations(*store, request, 6, true);
    EXPECT_EQ(store->LoadedStation, 3);
    ASSERT_EQ(trends.stations.size(), 8U);
    ASSERT_TRUE(trends.panel);
    for (int s = 0; s < 8; ++s) {
        const StorePtr alone = db.Copy();
        FitRequest one = request;
        one.station = s, one.trend = true;
        LoadStationQuietly(*alone, s, kNoEcho);
        const FitResult fit = Regress(*alone, one);
        ASSERT_TRUE(fit.trend) << s;
        EXPECT_EQ(trends.stations[static_cast<size_t>(s)].station, s);
        EXPECT_EQ(trends.stations[static_cast<size_t>(s)].perDecade, fit.trend->perDecade) << s;
    }
}
