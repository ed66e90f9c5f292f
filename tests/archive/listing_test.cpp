// fof2db — GPL-3.0-or-later
// Time-stamped listings as the GIRO archive writes them (DIDBase and fastchar),
// imported through fof2db-cli: small synthetic files in their layouts.
#include "import_fixture.h"

#include "store/calendar.h"

#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHead = "# Global Ionospheric Radio Observatory\n"
                              "# Location: GEO 18.5N 292.9E, URSI-Code PRJ18 RAMEY PR\n"
                              "# CS is Autoscaling Confidence Score (from 0 to 100, 999 if manual scaling, -1 if "
                              "unknown)\n"
                              "#Time                     CS   foF2 QD\n";

// The value of UT hour h of day d of 2019-12 in a station's cube (one year, 2019).
float CubeValue(const Database& db, const std::string& code, int d, int h)
{
    const std::string cube = ReadFile(db.StationDir(code) / "fof2.dat");
    float v = 0;
    std::memcpy(&v, cube.data() + ((334 + d) * 24 + h) * 4, 4);
    return v;
}

struct Soundings : ImportDb { };

struct Listing : testing::Test {
    Database db;
    void SetUp() override { db.WriteCatalogue({{"HO54K", "Hobart", 147.3f, -42.9f}}); }
};

} // namespace

TEST_F(Listing, DidbaseTakesFoF2ByNameWithTheStationOfItsHeader)
{
    // 09 UT: a CS 0 value on the hour and a CS 90 one 5 minutes later; 10 UT: manual
    // scaling; 11 UT: unknown score; 12 UT: missing; 13 UT: twice at the same time.
    std::ofstream("ramey.txt") << kHead
                               << "2019-12-30T09:00:05.000Z  0  17.200 //\n"
                                  "2019-12-30T09:05:00.000Z 90   5.500 //\n"
                                  "2019-12-30T10:00:00.000Z 999  6.100 //\n"
                                  "2019-12-30T11:00:00.000Z -1   6.200 //\n"
                                  "2019-12-30T12:00:00.000Z 80   ---   //\n"
                                  "2019-12-30T13:00:00.123456789012Z 70 6.300 //\n"
                                  "2019-12-30T13:00:00.123456789012Z 70 6.400 //\n";
    const auto all = RunCli({"import", "ramey.txt", "--min-cs", "-1"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_THAT(all.out, HasSubstr("PRJ18 2019–2019 лет 1: часов импортировано 4, заменено 0; "
                                   "станция добавлена в каталог; повторов того же часа с другим значением 1"));
    EXPECT_THAT(all.out, HasSubstr("CS 999: 1, 90–100: 0, 50–89: 1, 1–49: 0, 0: 1, −1: 1"));
    EXPECT_THAT(all.err, HasSubstr("взято значений с CS 0 (автоматическая обработка без оценки достоверности): 1"));
    EXPECT_EQ(ReadLines("coord.txt").at(1), "PRJ18 RAMEY_PR 292.9 18.5");
    EXPECT_EQ(CubeValue(db, "PRJ18", 29, 9), 17.2f); // the nearest: CS does not matter at --min-cs -1
    EXPECT_EQ(CubeValue(db, "PRJ18", 29, 13), 6.4f); // the later of the same time stamp

    // The default keeps every known score; --min-cs 50 lets the sounding 5 minutes
    // later stand in for the CS 0 one, and keeps manual scaling.
    for (const auto& [minCs, at9, at11] : {std::tuple{"0", 17.2f, 0.0f}, {"50", 5.5f, 0.0f}, {"91", 0.0f, 0.0f}}) {
        const auto result = RunCli({"import", "PRJ18", "ramey.txt", "--replace", "--min-cs", minCs});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(CubeValue(db, "PRJ18", 29, 9), at9) << minCs;
        EXPECT_EQ(CubeValue(db, "PRJ18", 29, 10), 6.1f) << minCs;
        EXPECT_EQ(CubeValue(db, "PRJ18", 29, 11), at11) << minCs;
    }
}

TEST_F(Listing, FastcharColumnsAndDecimalCommas)
{
    // The newer output: "# Time", a QD column per parameter, "---" for none.
    std::ofstream("fast.txt") << "# Location: GEO 42.9S 147.3E, URSI-Code HO54K HOBART\n"
                                 "# Time                     CS  foF2 QD  foF1 QD  hmF2 QD\n"
                                 "2019-12-01T00:00:00.000Z   95  ---  //  4.10 //  300  //\n"
                                 "2019-12-01T01:00:00.000Z   95  7.05 //  ---  //  310  //\n";
    const auto fast = RunCli({"import", "ho54k", "fast.txt"}); // the catalogue's station, in any case
    ASSERT_EQ(fast.status, 0) << fast.err;
    EXPECT_THAT(fast.out, HasSubstr("HO54K 2019–2019 лет 1: часов импортировано 1,"));
    EXPECT_EQ(ReadLines("coord.txt").size(), 1u);
    EXPECT_EQ(CubeValue(db, "HO54K", 0, 1), 7.05f);

    // A ';' listing takes a comma for the point; in a ',' listing a comma parts fields.
    std::ofstream("semi.csv") << "time;foF2\n2019-12-02T00:00;5,5\n";
    std::ofstream("comma.csv") << "time,foF2\n2019-12-02T01:00,5,5\n2019-12-02T02:00,6.5\n";
    ASSERT_EQ(RunCli({"import", "HO54K", "semi.csv"}).status, 0);
    EXPECT_EQ(CubeValue(db, "HO54K", 1, 0), 5.5f);
    const auto comma = RunCli({"import", "HO54K", "comma.csv"});
    ASSERT_EQ(comma.status, 0) << comma.err;
    EXPECT_THAT(comma.err, HasSubstr("comma.csv:2: полей 3, а столбцов в заголовке 2"));
    EXPECT_EQ(CubeValue(db, "HO54K", 1, 1), 0.0f);
    EXPECT_EQ(CubeValue(db, "HO54K", 1, 2), 6.5f);
}

TEST_F(Listing, ColumnsThatNameNoCharacteristicAreRefused)
{
    std::ofstream("cs-only.txt") << "#Time CS fxI QD\n2019-12-01T00:00:00Z 90 4.4 //\n";
    std::ofstream("bare.csv") << "2019-12-01T00:00,4.4\n";
    const auto named = RunCli({"import", "HO54K", "cs-only.txt"});
    EXPECT_EQ(named.status, 1);
    EXPECT_THAT(named.err, HasSubstr("нет столбца foF2; столбцы: Time, CS, fxI, QD"));
    const auto bare = RunCli({"import", "HO54K", "bare.csv"});
    EXPECT_EQ(bare.status, 1);
    EXPECT_THAT(bare.err, HasSubstr("нет строки с названиями столбцов"));
    EXPECT_FALSE(fs::exists(db.StationDir("HO54K") / "fof2.dat"));
    ASSERT_EQ(RunCli({"import", "HO54K", "bare.csv", "--column", "2"}).status, 0);
    EXPECT_EQ(CubeValue(db, "HO54K", 0, 0), 4.4f);
    const auto nameless = RunCli({"import", "bare.csv", "--column", "2"}); // no code, and none in the file
    EXPECT_EQ(nameless.status, 1);
    EXPECT_THAT(nameless.err, HasSubstr("Код станции не указан"));
}

// A listing whose location line names another station, or a place more than
// half a degree from the catalogue's, goes into no station without --force-station.
TEST_F(Listing, AListingOfAnotherStationOrPlaceIsRefused)
{
    db.WriteCatalogue({{"HO54K", "Hobart", 147.3f, -42.9f}, {"AR176", "Archari", 54.5f, 17.2f}});
    std::ofstream("ramey.txt") << kHead << "2019-12-30T09:00:00.000Z 90 5.500 //\n";
    std::ofstream("moved.txt") << "# Location: GEO 42.9S 148.1E, URSI-Code HO54K HOBART\n#Time CS foF2\n"
                                  "2019-12-30T09:00:00.000Z 90 5.5\n";
    std::ofstream("wrapped.txt") << "# Location: GEO 42.7S -212.5E, URSI-Code HO54K HOBART\n#Time CS foF2\n"
                                    "2019-12-30T09:00:00.000Z 90 5.5\n"; // 147.5° E, 0.2° away
    const std::tuple<std::vector<std::string>, const char*> refused[] = {
        {{"import", "AR176", "ramey.txt"},
         "Строка Location файла называет станцию PRJ18, а импорт идёт в станцию AR176"},
        {{"import", "HO54K", "moved.txt"},
         "даёт место -42.9° 148.1° (станция HO54K), а станция HO54K в каталоге стоит в "
         "-42.9° 147.3°: дальше 0.5°"},
        {{"import", "moved.txt"}, "дальше 0.5°"},
    };
    for (const auto& [args, why] : refused) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 1) << args[1];
        EXPECT_THAT(run.err, HasSubstr(why)) << args[1];
    }
    EXPECT_FALSE(fs::exists(db.StationDir("AR176")));
    EXPECT_FALSE(fs::exists(db.StationDir("HO54K") / "fof2.dat"));
    EXPECT_EQ(RunCli({"import", "HO54K", "wrapped.txt"}).status, 0);
    const auto forced = RunCli({"import", "AR176", "ramey.txt", "--force-station"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(CubeValue(db, "AR176", 29, 9), 5.5f);
}

// A time stamp at the very end of the years a year list holds never rolls into
// the year after: it is refused by its line, and the station stays importable.
TEST_F(Listing, TheLastStampOfYear9999RollsIntoNoYear10000)
{
    std::ofstream("end.txt") << "#Time CS foF2\n9999-12-31T22:00:00Z 90 5.0\n9999-12-31T23:55:00Z 90 6.0\n";
    const auto end = RunCli({"import", "HO54K", "end.txt"});
    ASSERT_EQ(end.status, 0) << end.err;
    EXPECT_THAT(end.err, HasSubstr("end.txt:3: отметка 9999-12-31 около 24 ч — уже год 10000, вне -9999…9999"));
    EXPECT_EQ(ReadLines(db.StationDir("HO54K") / "fof2.log"), (std::vector<std::string>{"9999 1 1"}));
    std::ofstream("later.txt") << "#Time CS foF2\n2019-12-01T00:00:00Z 90 5.0\n";
    EXPECT_EQ(RunCli({"import", "HO54K", "later.txt"}).status, 0);
}

TEST_F(Soundings, TheNearestToEachHourIsTakenFromPlainOrGzipFiles)
{
    // A 15-minute listing; 1975-03-01 12 UT has no sounding at the full hour but
    // one 7 minutes after; 13 UT has two 5 minutes either side, and the earlier wins;
    // 14 UT has only one 8 minutes after, too far.
    std::string csv = "time;foF2;quality\n# a comment\n";
    for (int year : years)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(year, m); ++d) {
                if (m == 1 && d == 28 && year % 4 != 0)
                    continue;
                for (int h = 0; h < 24; ++h)
                    for (int minute : {0, 15, 30, 45}) {
                        const float v = minute == 0 ? Tenths(year, m, d, h) : 9.9f;
                        const bool special = year == 1975 && m == 2 && d == 0 && minute == 0 && (h >= 12 && h <= 14);
                        char line[64];
                        std::snprintf(line, sizeof line, "%04d-%02d-%02d%c%02d:%02d:00Z;%.1f;ok\n", year, m + 1, d + 1,
                                      h % 2 ? 'T' : ' ', h, minute, v > 1.0f ? v : 0.0f);
                        if (!special)
                            csv += line;
                    }
            }
    const float v12 = Tenths(1975, 2, 0, 12), v13 = Tenths(1975, 2, 0, 13);
    char extra[160];
    std::snprintf(extra, sizeof extra,
                  "1975-03-01T12:07:00Z;%.1f;ok\n1975-03-01T12:55:00;%.1f;ok\n1975-03-01T13:05:00;7.7;ok\n"
                  "1975-03-01T14:08:00.5Z;8.8;ok\n",
                  v12, v13);
    csv += extra;
    std::ofstream("listing.csv") << csv;
    ASSERT_EQ(RunProcess("/bin/gzip", {"-k", "listing.csv"}).status, 0);
    for (const char* file : {"listing.csv", "listing.csv.gz"}) {
        const auto result =
            Cli({"import", "NEW03", file, "--name", "New Station", "--lon", "149", "--lat", "-35.32", "--replace"});
        ASSERT_EQ(result.status, 0) << result.err;
        std::string expected = Cube("ORIG1");
        const size_t hour14 = ((31 + 28) * 24 + 14) * 4; // 1975-03-01 14 UT: no sounding near enough
        std::memset(expected.data() + hour14, 0, 4);
        EXPECT_EQ(Cube("NEW03"), expected) << file;
    }
    EXPECT_EQ(ReadLines("coord.txt").at(1), "NEW03 New_Station 149 -35.32");
}
