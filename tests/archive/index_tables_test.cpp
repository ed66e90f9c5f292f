// fof2db — GPL-3.0-or-later
// The daily index tables through `flux import` and `flux info`: small synthetic
// files in the layouts of SW-All.csv, its spreadsheet re-save and apf107.dat.
#include "support/fixture.h"
#include "support/process.h"

#include "store/store.h"

#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The records of an index file by yyyymmdd.
std::map<int, float> Records(const fs::path& file)
{
    std::map<int, float> records;
    const std::string data = fs::exists(file) ? ReadFile(file) : std::string();
    for (size_t at = 0; at + sizeof(FluxDay) <= data.size(); at += sizeof(FluxDay)) {
        FluxDay r;
        std::memcpy(&r, data.data() + at, sizeof r);
        records[r.year * 10000 + r.month * 100 + r.day] = r.value;
    }
    return records;
}

constexpr const char* kSwHeader = "DATE,BSRN,ND,KP1,AP_AVG,F10.7_OBS,F10.7_ADJ,F10.7_DATA_TYPE,F10.7_OBS_CENTER81\n";

} // namespace

TEST(IndexTables, SpaceWeatherTakesMeasuredFluxOnlyAndRefusesBadLines)
{
    Database db;
    std::ofstream("SW-All.csv") << kSwHeader
                                << "2026-08-01,1,1,1,5,120.5,118.0,OBS,99\n"
                                   "2026-08-02,1,1,1,6,121.0,118.5,INT,99\n" // interpolated flux, measured Ap
                                   "2026-08-03,1,1,1,7,122.0,119.0,PRD,99\n" // a prediction
                                   "2026-09-01,1,1,1,8,130.0,127.0,PRM,99\n"
                                   "2025-1,1,1,1,9,100.0,100.0,OBS,99\n" // no date
                                   ",1,1,1,9,100.0,100.0,OBS,99\n"
                                   "2026-08-04,1,1,1,9,4e38,100.0,OBS,99\n" // no float
                                   "2026-08-05,1,1,1,401,100.0,100.0,OBS,99\n"
                                   "2026-08-06,1,1,1,-3,100.0,100.0,OBS,99\n"
                                   "2026-08-07,1,1,1,9,-5.0,100.0,OBS,99\n"
                                   "2026-08-08,1,1,1,9,10001,100.0,OBS,99\n"
                                   "2026-08-09,1,1,1,0,0,100.0,OBS,99\n" // flux 0 is none; Ap 0 a quiet day
                                   "2026-08-10,1,1,1,,,,OBS,99\n";
    const auto result = RunCli({"flux", "import", "SW-All.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (int line : {6, 7, 8, 9, 10, 11, 12})
        EXPECT_THAT(result.err, HasSubstr("SW-All.csv:" + std::to_string(line) + ": ")) << line;
    EXPECT_THAT(result.err, HasSubstr("SW-All.csv:6: нет даты YYYY-MM-DD в столбце DATE"));
    EXPECT_THAT(result.err, HasSubstr("SW-All.csv:8: F10.7 «4e38» не число с плавающей точкой"));
    EXPECT_THAT(result.out, HasSubstr("дней с интерполированным F10.7 (INT) 1"));
    EXPECT_THAT(result.out, HasSubstr("дней прогноза (PRD) 1"));
    EXPECT_THAT(result.out, HasSubstr("месяцев прогноза (PRM) 1"));
    EXPECT_THAT(result.out, HasSubstr("f107.kind: observed"));
    EXPECT_EQ(Records("f107.bin"), (std::map<int, float>{{20260801, 120.5f}}));
    EXPECT_EQ(Records("ap.bin"), (std::map<int, float>{{20260801, 5}, {20260802, 6}, {20260809, 0}}));

    // A missing value never overwrites a stored one.
    std::ofstream("again.csv") << kSwHeader << "2026-08-01,1,1,1,,0,0,OBS,99\n2026-08-02,1,1,1,3,120,1,OBS,99\n";
    ASSERT_EQ(RunCli({"flux", "import", "again.csv"}).status, 0);
    EXPECT_EQ(Records("f107.bin"), (std::map<int, float>{{20260801, 120.5f}, {20260802, 120.0f}}));
    EXPECT_EQ(Records("ap.bin").at(20260801), 5);
}

TEST(IndexTables, SpreadsheetResaveAndIriTableAndTheKindOfTheRecord)
{
    Database db;
    std::ofstream("SW-All-resave.csv") << "DATE;AP_AVG;F10.7_OBS;F10.7_ADJ;F10.7_DATA_TYPE\n"
                                          "01/10/1964;12;268,8;270,1;OBS\n";
    const auto resave = RunCli({"flux", "import", "SW-All-resave.csv", "--adjusted"});
    ASSERT_EQ(resave.status, 0) << resave.err;
    EXPECT_EQ(Records("f107.bin"), (std::map<int, float>{{19641001, 270.1f}}));
    EXPECT_EQ(
        RunCli({"flux", "info"}).out,
        "f107.bin: adjusted; с 1964-10-01 по 1964-10-01, записей 1\nap.bin: с 1964-10-01 по 1964-10-01, записей 1\n");

    // apf107.dat: the Ap and the next field run together in "  5-11"; its flux only with --adjusted.
    std::ofstream("apf107.dat")
        << " 58  1  1 32 47 37 50 37 32 39 56 41-11269.3268.8  0.0\n"
           " 64 10  2  3  3  3  3  3  3  3  3  5-11101.2100.0100.0\n"
           "  3  2 29  3  3  3  3  3  3  3  3  5-11101.2100.0100.0\n"; // 2003 had no 29 February
    const auto ap = RunCli({"flux", "import", "apf107.dat"});
    ASSERT_EQ(ap.status, 0) << ap.err;
    EXPECT_THAT(ap.err, HasSubstr("взят только Ap"));
    EXPECT_THAT(ap.err, HasSubstr("apf107.dat:3: нет такой даты: 2003-02-29"));
    EXPECT_EQ(Records("ap.bin"), (std::map<int, float>{{19580101, 41}, {19641001, 12}, {19641002, 5}}));
    EXPECT_EQ(Records("f107.bin").size(), 1u);
    const auto iri = RunCli({"flux", "import", "apf107.dat", "--adjusted"});
    ASSERT_EQ(iri.status, 0) << iri.err;
    EXPECT_EQ(Records("f107.bin"), (std::map<int, float>{{19580101, 269.3f}, {19641001, 270.1f}, {19641002, 101.2f}}));
    EXPECT_THAT(RunCli({"flux", "info"}).out, HasSubstr("f107.bin: mixed; с 1958-01-01 по 1964-10-02, записей 3"));

    fs::remove("f107.kind");
    EXPECT_THAT(RunCli({"flux", "info"}).out, HasSubstr("f107.bin: unknown;"));
}

// The reference ionosphere's ig_rz.dat: its two blocks by month from the month
// before its first to the one after its last, into ig12.bin; the model then takes
// the ionospheric IG12 where the record covers the month, the flux elsewhere.
TEST(IndexTables, TheIonosphericIndexOfIgRzDrivesTheModel)
{
    Database db;
    db.WriteFluxYears(2018, 2019, [](int, int, int) { return 70.0f; });
    std::ofstream("ig_rz.dat") << "# ig_rz.dat: a table in the layout of the reference ionosphere's\n"
                                  "#   IG12 and R12 by month\n"
                                  " 15,11,2024\n"
                                  " 1,2019,3,2019\n"
                                  " -5.0 -6.0, -7.0\n -8.0 -9.0\n" // December 2018 to April 2019
                                  " 2.0 3.0 4.0 5.0 6.0\n";
    const std::string dir = fs::current_path().string();
    const auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"-C", dir});
        return RunProcess(FOF2DB_CLI, args);
    };
    const auto import = cli({"flux", "import", "ig_rz.dat"});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_THAT(import.out, HasSubstr("ig12.bin: месяцев 5, с 2018-12 по 2019-04"));
    EXPECT_THAT(cli({"flux", "info"}).out,
                HasSubstr("ig12.bin: IG12 и R12 по месяцам с 2018-12 по 2019-04, месяцев 5"));
    const auto model = [&](const char* month, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"model", "--lat",  "50", "--lon",  "10",  "--month",
                                         month,   "--hour", "12", "--year", "2019"};
        args.insert(args.end(), more.begin(), more.end());
        return cli(args);
    };
    EXPECT_THAT(model("2").out, HasSubstr("IG12=-7.00 R12=4.00 maps=ursi year=2019 ut=11.333 ig12_source=ig12 record"));
    EXPECT_THAT(model("2", {"--ig12-source", "f107"}).out, HasSubstr("ig12_source=f107 record"));
    EXPECT_THAT(model("6").out, HasSubstr("ig12_source=f107 record")); // June 2019: not in the record
    const auto forced = model("6", {"--ig12-source", "record"});
    EXPECT_EQ(forced.status, 1);
    EXPECT_THAT(forced.err, HasSubstr("В записи IG12 (ig12.bin) нет месяца 2019-6"));
    EXPECT_EQ(cli({"model", "--lat", "50", "--lon", "10", "--month", "2", "--hour", "12", "--ig12", "50",
                   "--ig12-source", "record"})
                  .status,
              2);

    // A departure's fit names the drivers its months took.
    db.WriteCatalogue({{"AB123", "Station", 10.0f, 50.0f}});
    for (const auto& [years, source] : {std::pair{std::vector<int>{2019}, "\"ig12_source\":\"ig12 record\""},
                                        {std::vector<int>{2018, 2019}, "\"ig12_source\":\"mixed\""}}) {
        db.WriteStation("AB123", years, [](int, int, int d, int) { return 5.0f + 0.1f * static_cast<float>(d); });
        const auto fit = cli({"fit", "AB123", "--month", "2", "--hour", "12", "--quantity", "dfof2", "--json"});
        EXPECT_THAT(fit.out, HasSubstr(source)) << fit.err;
    }

    // A table whose blocks are short, or with a value out of range, is refused; ig12.bin stays.
    const std::string before = ReadFile("ig12.bin");
    const std::pair<const char*, const char*> bad[] = {
        {" 15,11,2024\n 1,2019,3,2019\n -5 -6 -7 -8 -9\n 2 3 4\n", "значений 8, а месяцев 5 нужно по два"},
        {" 15,11,2024\n 1,2019,3,2019\n -5 -6 -700 -8 -9\n 2 3 4 5 6\n", "IG12 -700 или R12 4 вне"},
        {" 15,11,2024\n 13,2019,3,2019\n", "месяцы таблицы 2019-13 … 2019-3 не годятся"},
        {" 15,11,2024\n", "нет заголовка таблицы IG12"},
    };
    for (const auto& [text, why] : bad) {
        std::ofstream("ig_rz.dat") << text;
        const auto refused = cli({"flux", "import", "ig_rz.dat"});
        EXPECT_EQ(refused.status, 1) << text;
        EXPECT_THAT(refused.err, HasSubstr(why)) << text;
    }
    EXPECT_EQ(ReadFile("ig12.bin"), before);
}
