// fof2db — GPL-3.0-or-later
#include "analysis/station_export.h"
#include "analysis_fixture.h"
#include "support/process.h"
#include "model/reference_model.h"
#include "model/solar_driver.h"
#include "store/calendar.h"
#include "store/format.h"

#include <fstream>
#include <gmock/gmock.h>

using namespace fof2;
using namespace fof2::test;

namespace {

// Puts a small synthetic station on disk, loads it into a store and checks the text files that
// SaveStationData makes from it: names, row counts, row order and columns. SetUp writes and loads
// the station that the tests start from, and one test then replaces it. The files are read back
// from disk, so the returned name and row count are held against what was really written.
// Selections and the value function count months and days from zero, while file names and rows
// count them from one.
struct Export : AnalysisTest {
    void SetUp() override
    {
        // Longitude 30: local hour 7 is UT hour 5.
        Open({{"AB123", "Station", 30.0f, 50.0f}});
        // A value of 1.0 yields no row, so only 6.3 counts as present: UT hours 5 and 6 of
        // February and March (m is 1 or 2), without d = 3, the fourth day. Listing 1976 before
        // 1975 lets the row order test tell list order from sorted order.
        db.WriteStation("AB123", {1976, 1957, 1975}, [](int, int m, int d, int h) {
            return (h == 5 || h == 6) && (m == 1 || m == 2) && d != 3 ? 6.3f : 1.0f;
        });
        Load(0);
    }
};

} // namespace

TEST_F(Export, FileNamesFollowTheSelection)
{
    struct Case {
        Selection selection;
        const char* file;
        // In the first case two years, two hours and 28 + 31 − 2 days give 228 rows, and the two
        // hours of 29 February 1976 bring them to 230.
        size_t rows;
    };
    // February has 28 or 29 days, March 31; day 4 is missing; 1957 has no flux.
    const Case cases[] = {
        {{.station = 0, .month = 0, .localHour = 0, .allMonths = true, .allHours = true},
         "../../base58/AB123/fof2_all.txt",
         2 * 2 * (28 + 31 - 2) + 2 * 1},
        {{.station = 0, .month = 0, .localHour = 7, .allMonths = true, .allHours = false},
         "../../base58/AB123/fof2_t07.txt",
         2 * (28 + 31 - 2) + 1},
        {{.station = 0, .month = 2, .localHour = 0, .allMonths = false, .allHours = true},
         "../../base58/AB123/fof2_m03.txt",
         2 * 2 * 30},
        {{.station = 0, .month = 2, .localHour = 7, .allMonths = false, .allHours = false},
         "../../base58/AB123/fof2_m03_t07.txt",
         2 * 30},
    };
    for (const Case& c : cases) {
        const StationExport exported = SaveStationData(*store, c.selection);
        EXPECT_EQ(exported.file, c.file);
        EXPECT_EQ(exported.rows, c.rows) << c.file;
        // A plain foF2 export has no header line, so lines and rows agree.
        EXPECT_EQ(ReadLines(c.file).size(), c.rows) << c.file;
    }
}

TEST_F(Export, RowsInYearListOrderWithUtHourAndLeapDay)
{
    SaveStationData(*store, {.station = 0, .month = 1, .localHour = 0, .allMonths = false, .allHours = true});
    const auto rows = ReadLines("../../base58/AB123/fof2_m02.txt");
    // 1976 first (the list order), with its 29 February; the hour column is UT.
    const std::string flux1976 = Format("%.1f", 60.0f + 0 + 2 + 18);
    // The value after 6.3 follows from it: 6.3² / 81 · 10⁶ = 490000.
    EXPECT_EQ(rows[0], "01-02-1976 05 6.3 490000 " + flux1976);
    EXPECT_EQ(rows[1], "01-02-1976 06 6.3 490000 " + flux1976);
    // Days 1 to 3 at two hours each fill rows 0 to 5 and day 4 is missing, so row 6 is 5 February,
    // with a flux of 84.0.
    EXPECT_EQ(rows[6], "05-02-1976 05 6.3 490000 " + Format("%.1f", 60.0f + 4 + 2 + 18));
    EXPECT_THAT(rows, testing::Contains(testing::StartsWith("29-02-1976 05 ")));
    EXPECT_THAT(rows, testing::Not(testing::Contains(testing::StartsWith("29-02-1975"))));
    EXPECT_THAT(rows.back(), testing::StartsWith("28-02-1975 06 6.3 490000 "));

    SaveStationData(*store, {.station = 0, .month = 2, .localHour = 7, .allMonths = false, .allHours = false});
    // With the hour fixed by the selection, the row drops its hour column.
    EXPECT_EQ(ReadLines("../../base58/AB123/fof2_m03_t07.txt")[0],
              "01-03-1976 6.3 490000 " + Format("%.1f", 60.0f + 4 + 18));
}

TEST_F(Export, StationWithoutPresentDataGetsAnEmptyFile)
{
    db.WriteStation("AB123", {1957, 1960}, [](int, int, int, int) { return 1.0f; });
    // SetUp has already loaded the earlier values, so the rewritten station must be loaded again
    // before the export.
    Load(0);
    const StationExport empty =
        SaveStationData(*store, {.station = 0, .month = 0, .localHour = 0, .allMonths = true, .allHours = true});
    EXPECT_EQ(empty.rows, 0u);
    EXPECT_TRUE(ReadLines(empty.file).empty());
}

TEST_F(Export, DeparturesCarryTheModelInTheirOwnFile)
{
    const Selection selection{
        .station = 0, .month = 2, .localHour = 7, .quantity = Quantity::RFoF2, .maps = Maps::Ccir};
    const StationExport exported = SaveStationData(*store, selection);
    EXPECT_EQ(exported.file, "../../base58/AB123/rfof2_m03_t07_ccir.txt");
    const std::vector<std::string> lines = ReadLines(exported.file);
    // The extra line is the header. The assertion stops the test before lines are indexed that may
    // not exist.
    ASSERT_EQ(lines.size(), exported.rows + 1);
    EXPECT_EQ(lines[0], "# DD-MM-YYYY foF2 model rfof2 F10.7; model: ccir maps, monthly");
    // The first row is 1 March 1976 (the year list's order), UT hour 5.
    const double model =
        BundledModel(Maps::Ccir).FoF2(50.0f, 30.0f, 1976, 2, 5, DriverFromFluxRecord(*store, 1976, 2).ig12);
    // The departure is in per cent of the model: a model value of 7.0 would give 100 · (6.3 / 7.0
    // − 1) = −10.
    const float departure = static_cast<float>(100 * (6.3f / model - 1));
    EXPECT_EQ(lines[1], Format("01-03-1976 6.3 %.3f %.3f %.1f", model, departure, store->Flux[1976 - 1958][2][0]));
}
