// fof2db — GPL-3.0-or-later
// fof2db-cli atlas: its outputs, and what it refuses.
#include "support/fixture.h"
#include "support/process.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fof2::test;
using testing::HasSubstr;

namespace {

// Runs the atlas command on three made-up stations and checks its text, JSON, CSV and NetCDF
// outputs, then the options and data it refuses. SetUp gives the stations the same 26 years but a
// different drift each, so there are trends to find and they are not alike. The output files go to
// the current folder, which is the database's own. A last test has a catalogue with no station at
// all.
struct Atlas : testing::Test {
    Database db;
    void SetUp() override
    {
        db.WriteCatalogue(Stations(3));
        db.WriteFluxYears(1958, 2037, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1958); });
        for (int s = 0; s < 3; ++s) {
            std::vector<int> years;
            for (int y = 1965; y <= 1990; ++y)
                years.push_back(y);
            // The first term is 0.02 × (flux − 70), which a fit on the flux takes up. What is left
            // is a drift of −0.01·s a year, so 0, −0.1 and −0.2 a decade for the three stations,
            // and a scatter from 0 to 1.2 that keeps the residuals from being zero.
            db.WriteStation("ST00" + std::to_string(s), years, [s](int y, int m, int d, int h) {
                return 4.0f + 0.02f * static_cast<float>(d + 3 * m + y - 1958) -
                       0.01f * static_cast<float>(s * (y - 1965)) +
                       0.1f * static_cast<float>((y * 31 + m * 7 + d + h) % 13);
            });
        }
    }
};

} // namespace

TEST_F(Atlas, EveryOutputOfTheChosenCells)
{
    const auto text = RunCli({"atlas", "--months", "2,7", "--hours", "6,18"});
    ASSERT_EQ(text.status, 0) << text.err;
    const auto lines = SplitLines(text.out);
    ASSERT_EQ(lines.size(), 4U + 3U);
    EXPECT_THAT(lines[1], testing::StartsWith("month=2 local_hour=18 mean_random="));
    EXPECT_THAT(lines[4], testing::StartsWith("station-cells tested=12 "));
    EXPECT_THAT(lines[5], testing::StartsWith("pooled tested=4 "));
    EXPECT_THAT(lines[6], testing::StartsWith("negative="));

    const auto json = RunCli({"atlas", "--months", "2,7", "--hours", "6,18", "--json", "--fdr", "0.05"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto out = nlohmann::json::parse(json.out);
    EXPECT_EQ(out["fdr"]["q"], 0.05);
    EXPECT_EQ(out["cells"].size(), 4U);
    // The last of the four cells: second month, second hour.
    EXPECT_EQ(out["cells"][3]["month"], 7);
    EXPECT_EQ(out["cells"][3]["local_hour"], 18);
    EXPECT_EQ(out["cells"][3]["stations"].size(), 3U);
    EXPECT_EQ(out["sign_test"]["by_month"].size(), 2U);

    ASSERT_EQ(RunCli({"atlas", "--months", "2", "--hours", "6", "--csv", "atlas.csv"}).status, 0);
    std::ifstream csv("atlas.csv");
    std::string header, row;
    std::getline(csv, header), std::getline(csv, row);
    EXPECT_THAT(header, testing::StartsWith("code,name,lon,lat,month,local_hour,years,n,per_decade,"));
    EXPECT_THAT(row, testing::StartsWith("ST000,"));

    const auto netcdf = RunCli({"atlas", "--months", "2", "--hours", "6", "--netcdf", "atlas.nc"});
    ASSERT_EQ(netcdf.status, 0) << netcdf.err;
    std::ifstream file("atlas.nc", std::ios::binary);
    char magic[4]{};
    file.read(magic, 4);
    // The file begins with one byte that is not text and then HDF, so the comparison starts at the
    // second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "HDF"); // NetCDF-4 is HDF5 within
}

TEST_F(Atlas, WhatItRefuses)
{
    // The last case below names this file as its output; since that run finds no trend, the line
    // has to survive it.
    std::ofstream("kept.csv") << "earlier\n";
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"atlas", "--months", "3,3"}, 2, "3 дано дважды"},
        {{"atlas", "--months", "0"}, 2, "--months"},
        {{"atlas", "--hours", "12,"}, 2, "--hours"},
        {{"atlas", "--hours", "24"}, 2, "--hours"},
        {{"atlas", "--fdr", "0"}, 2, "--fdr"},
        {{"atlas", "--fdr", "1.5"}, 2, "--fdr"},
        {{"atlas", "--json", "--netcdf", "a.nc"}, 2, "одно из"},
        {{"atlas", "--month", "3"}, 2, "не знает параметра --month"},
        {{"atlas", "--trend=sen"}, 2, "без atlas"},
        {{"atlas", "--model", "hysteresis", "--median"}, 2, "без --median"},
        {{"atlas", "--min-years", "30", "--csv", "kept.csv"}, 1, "нет тренда ни в одной клетке"},
    };
    // Status 2 marks an option refused as given. The last case has valid options, but 26 years are
    // fewer than the 30 asked for, so it ends with status 1.
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[1] << " " << c.args.back();
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.args[1] << " " << c.args.back();
    }
    std::ifstream kept("kept.csv");
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "earlier");
}

TEST(AtlasOfNothing, AnEmptyCatalogueHasNoTrendToShow)
{
    Database db;
    db.WriteCatalogue({});
    db.WriteFluxYears(1958, 2037, [](int, int, int) { return 100.0f; });
    // The flux record is there, so the lack of stations is what leaves no trend; even with --json
    // nothing goes to stdout.
    const auto result = RunCli({"atlas", "--json"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("нет тренда ни в одной клетке"));
    EXPECT_EQ(result.out, "");
}
