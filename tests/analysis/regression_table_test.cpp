// fof2db — GPL-3.0-or-later
#include "analysis/proxies.h"
#include "analysis/regression_table.h"
#include "analysis_fixture.h"
#include "support/process.h"
#include "store/error.h"

#include <fstream>
#include <set>
#include <gmock/gmock.h>

using namespace fof2;
using namespace fof2::test;

namespace {

struct Table : AnalysisTest {
    std::vector<FitResult> shown;
    std::vector<int> positions;
    RegressionTable Run(const FitRequest& what = {})
    {
        return SaveRegressionTable(
            *store, 0, what, [this](FitResult& fit) { shown.push_back(fit); },
            [this](int position, int max) {
                EXPECT_EQ(max, 288);
                positions.push_back(position);
            });
    }
};

} // namespace

TEST_F(Table, LinesInMonthHourOrderWithNanWhereNoFit)
{
    // Longitude 90: local hour 0 is UT hour 18, the only hour with data; months
    // January–June only, and in February every flux value is the same.
    Open({{"AB123", "Station", 90.0f, 50.0f}});
    db.WriteFluxYears(1958, 2037, [](int, int m, int d) { return m == 1 ? 100.0f : 60.0f + d; });
    LoadFlux(*store, note);
    db.WriteStation("AB123", {1975, 1976},
                    [](int, int m, int d, int h) { return h == 18 && m < 6 ? 5.0f + 0.1f * d : 0.0f; });
    Load(0);
    store->Slope = 9; // an earlier fit must not leak into cells without one

    const RegressionTable table = Run();
    EXPECT_EQ(table.file, "../../base58/AB123/AB123fof2_reg.txt");
    const auto lines = ReadLines(table.file);
    ASSERT_EQ(lines.size(), 288u);
    EXPECT_THAT(lines[0], testing::MatchesRegex(" 0  0 0\\.1[0-9]+ [0-9.-]+"));
    EXPECT_EQ(lines[1], " 0  1 nan nan");
    EXPECT_EQ(lines[24], " 1  0 nan nan"); // equal flux: no solution
    EXPECT_THAT(lines[5 * 24], testing::StartsWith(" 5  0 0.1"));
    EXPECT_EQ(lines[287], "11 23 nan nan");
    for (int i = 0; i < 288; ++i)
        EXPECT_EQ(lines[i].substr(0, 6), Format("%2d %2d ", i / 24, i % 24));
    EXPECT_EQ(table.CellsWithoutFit(), 288 - 5);
    EXPECT_EQ(shown.size(), 288u);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions[287], 287);
    EXPECT_EQ(positions.back(), 0);

    EXPECT_EQ(table.statsFile, "../../base58/AB123/AB123fof2_reg_stats.txt");
    const auto stats = ReadLines(table.statsFile);
    ASSERT_EQ(stats.size(), 288u);
    EXPECT_THAT(stats[0], testing::StartsWith(" 0  0 62 0.100000 -0.99")); // the pairs lie on a line
    EXPECT_THAT(stats[0], testing::MatchesRegex(".* 1\\.000000 0\\.0000[0-9]+"));
    EXPECT_EQ(stats[1], " 0  1 0 nan nan nan nan");
    EXPECT_EQ(stats[24], " 1  0 57 nan nan nan nan"); // February 1975 and 1976
}

TEST_F(Table, EachQuantityAndIndexHasItsOwnFiles)
{
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    ComputeFluxMean81(*store);
    db.WriteStation("AB123", {1975}, [](int, int, int d, int) { return 4.0f + 0.1f * d; });
    Load(0);
    struct Case {
        FitRequest what;
        const char* name;
    };
    using enum Quantity;
    const Case cases[] = {
        {{.quantity = FoF2}, "AB123fof2_reg"},
        {{.quantity = Ne}, "AB123ne_reg"},
        {{.quantity = FoF2, .proxy = Proxy::F107A}, "AB123fof2_reg_f107a"},
        {{.quantity = Ne, .proxy = Proxy::F107A}, "AB123ne_reg_f107a"},
        {{.quantity = FoF2, .proxy = Proxy::P}, "AB123fof2_reg_p"},
        {{.quantity = Ne, .proxy = Proxy::P}, "AB123ne_reg_p"},
        {{.quantity = DFoF2}, "AB123dfof2_reg"},
        {{.quantity = DFoF2, .maps = Maps::Ccir}, "AB123dfof2_reg_ccir"},
        {{.quantity = RFoF2, .dailyModel = true, .proxy = Proxy::F107A}, "AB123rfof2_reg_f107a_daily"},
    };
    std::set<std::string> firstLines;
    for (const Case& c : cases) {
        const RegressionTable table = Run(c.what);
        const std::string base = std::string("../../base58/AB123/") + c.name;
        EXPECT_EQ(table.file, base + ".txt");
        EXPECT_EQ(table.statsFile, base + "_stats.txt");
        EXPECT_EQ(ReadLines(table.file).size(), 288u);
    }
    for (const Case& c : cases) // none overwrote another
        firstLines.insert(ReadLines(std::string("../../base58/AB123/") + c.name + ".txt").at(0));
    EXPECT_EQ(firstLines.size(), std::size(cases));
}

TEST_F(Table, NoteCountsTooFewPairsApartFromDegenerateCells)
{
    db.WriteFluxYears(1975, 1975, [](int, int m, int d) { return m == 0 ? 100.0f : 70.0f + d; }); // January: all equal
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteStation("AB123", {1975}, [](int, int m, int d, int h) { return h < 2 && m < 3 ? 4.0f + 0.1f * d : 0.0f; });
    Load(0);
    const RegressionTable table = Run();
    EXPECT_EQ(table.cellsDegenerate, 2); // January, hours 0 and 1
    EXPECT_EQ(table.cellsWithTooFewPairs, 282);
    EXPECT_EQ(table.Note("T").Text(), "Таблица T: нет регрессии в 284 клетках из 288 (записано nan): мало пар — 282, "
                                      "вырожденные данные — 2");
}

TEST_F(Table, UnwritableTargetKeepsWhatWasThere)
{
    Open({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteStation("AB123", {1975}, [](int, int, int, int) { return 6.0f; });
    Load(0);
    std::filesystem::create_directory("../../base58/AB123/AB123fof2_reg.txt");
    try {
        Run();
        FAIL() << "no error";
    } catch (const Fof2Error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("«../../base58/AB123/AB123fof2_reg.txt»"));
    }
    EXPECT_TRUE(std::filesystem::is_directory("../../base58/AB123/AB123fof2_reg.txt"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("../../base58/AB123"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2); // fof2.log and fof2.dat, no temporary left behind
}
