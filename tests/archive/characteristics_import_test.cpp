// fof2db — GPL-3.0-or-later
// The characteristics beside foF2 from the files that carry them: a GIRO listing
// of several columns, ASWFC records of other parameter codes, and the writer
// that keeps every cube of a station over one year list.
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

// The value of UT hour h of day d (from the cube's first) in a cube file; NaN past its end.
float At(const fs::path& cube, size_t day, int hour)
{
    const std::string bytes = ReadFile(cube);
    const size_t at = (day * 24 + static_cast<size_t>(hour)) * 4;
    float v = NAN;
    if (at + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

struct FurtherCubes : testing::Test {
    Database db;
    fs::path Station() const { return db.StationDir("AT138"); }
};

} // namespace

// Version 1.1's header, its location form and its "---"; each column sampled on its own.
TEST_F(FurtherCubes, AListingOfSeveralColumnsFillsACubeEach)
{
    std::ofstream("athens.txt")
        << "# Global Ionospheric Radio Observatory\n"
           "# Tabulated Rapid Access Ionospheric Characteristics, Version 1.1\n"
           "# Location: GEO ( 38.0 N 23.5 E ), URSI-Code AT138 ATHENS\n"
           "#Time                     CS   foF2 QD  foF1 QD  foE QD   MD QD  MUFD QD  hmF2 QD  h'F QD  B0 QD\n"
           "2020-01-01T23:55:00.000Z  90  6.100 //  ---  //  --- //  3.10 //  18.9 //  ---  //  231 //  99 //\n"
           "2020-01-02T00:05:00.000Z  90  6.300 //  ---  //  --- //  3.20 //  20.2 //  280 //  233 //  98 //\n"
           "2020-01-02T12:00:00.000Z  90  9.000 //  4.50 //  3.1 //  3.00 //  27.0 //  300 //  220 //  95 //\n";
    const auto result = RunCli({"import", "athens.txt"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("AT138 2020–2020 лет 1: часов импортировано 2,"));
    EXPECT_THAT(result.out, HasSubstr("станция добавлена в каталог"));
    EXPECT_THAT(result.out, HasSubstr("hmF2, km: часов импортировано 2, заменено 0"));
    EXPECT_THAT(result.out, HasSubstr("M3000F2: часов импортировано 2,"));
    EXPECT_THAT(result.err + result.out, HasSubstr("не прочитаны: B0"));
    EXPECT_EQ(ReadLines("coord.txt").at(0), "AT138 ATHENS 23.5 38");
    // Hour 00 of 2 January: foF2 from 23:55 (the earlier of two as near), hmF2 from 00:05 (23:55 has none).
    const struct {
        const char* file;
        int hour;
        float expected;
    } cases[] = {
        {"fof2.dat", 0, 6.1f}, {"hmf2.dat", 0, 280.0f}, {"m3000f2.dat", 0, 3.1f}, {"mufd.dat", 0, 18.9f},
        {"hf.dat", 0, 231.0f}, {"fof1.dat", 12, 4.5f},  {"foe.dat", 12, 3.1f},    {"hmf2.dat", 12, 300.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(Station() / c.file, 1, c.hour), c.expected) << c.file << " " << c.hour;
    EXPECT_EQ(At(Station() / "foe.dat", 1, 0), 0.0f);
    EXPECT_EQ(fs::file_size(Station() / "foe.dat"), fs::file_size(Station() / "fof2.dat"));
    const auto info = RunCli({"info", "AT138"});
    EXPECT_THAT(info.out, HasSubstr("hmF2, km: лет 1, часов 2"));
}

// Codes 03 (0.01), 20 (0.01 MHz) and 04 (km) to their cubes; an unknown code skipped and counted.
TEST_F(FurtherCubes, AswfcRecordsOfOtherCodesGoToTheirCubes)
{
    db.WriteCatalogue({{"AT138", "Athens", 23.5f, 38.0f}});
    const auto record = [](const char* code, const char* field) {
        std::string line = std::string("3763") + code + "200101";
        for (int h = 0; h < 24; ++h)
            line += h == 12 ? field : "     ";
        return line + "\n";
    };
    std::ofstream("376320.20") << record("00", " 090 ") << record("03", " 295 ") << record("20", " 312 ")
                               << record("04", " 250 ") << record("99", " 111 ");
    const auto result = RunCli({"import", "AT138", "376320.20"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("записей параметров, которых база не хранит 1"));
    EXPECT_EQ(At(Station() / "fof2.dat", 0, 12), 9.0f);
    EXPECT_EQ(At(Station() / "m3000f2.dat", 0, 12), 2.95f);
    EXPECT_EQ(At(Station() / "foe.dat", 0, 12), 3.12f);
    EXPECT_EQ(At(Station() / "hf2.dat", 0, 12), 250.0f);
}

// A year only foE brings joins the list with zero foF2 counts; foF2 reads as before.
// --replace drops the old years of every cube.
TEST_F(FurtherCubes, TheYearListSpansEveryCharacteristic)
{
    db.WriteCatalogue({{"AT138", "Athens", 23.5f, 38.0f}});
    db.WriteStation("AT138", {1990}, [](int, int, int d, int h) { return 4.0f + 0.1f * d + 0.01f * h; });
    const std::string fof2Before = ReadFile(Station() / "fof2.dat");
    const std::string logBefore = ReadFile(Station() / "fof2.log");
    std::ofstream("foe.csv") << "time,foE\n1989-06-01T12:00,3.2\n1990-06-01T12:00,3.4\n";
    const auto result = RunCli({"import", "AT138", "foe.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(Station() / "fof2.log"), logBefore + "1989 0 0\n");
    const std::string fof2After = ReadFile(Station() / "fof2.dat");
    EXPECT_EQ(fof2After.substr(0, fof2Before.size()), fof2Before);
    EXPECT_EQ(fof2After.substr(fof2Before.size()), std::string(365 * 96, '\0'));
    EXPECT_EQ(At(Station() / "foe.dat", 151, 12), 3.4f);       // 1990, the list's first year
    EXPECT_EQ(At(Station() / "foe.dat", 365 + 151, 12), 3.2f); // 1989 after it
    const auto fit = RunCli({"info", "AT138"});
    EXPECT_THAT(fit.out, HasSubstr("foE, MHz: лет 2, часов 2"));

    std::ofstream("fof2.csv") << "time,foF2\n2001-01-01T00:00,5\n";
    ASSERT_EQ(RunCli({"import", "AT138", "fof2.csv", "--replace"}).status, 0);
    EXPECT_EQ(ReadFile(Station() / "fof2.log"), "2001 1 1\n");
    EXPECT_EQ(fs::file_size(Station() / "foe.dat"), 0u);
}

// Every cube is written before the year list: a further cube that cannot be written changes nothing.
TEST_F(FurtherCubes, AFailedWriteOfAFurtherCubeKeepsTheStation)
{
    db.WriteCatalogue({{"AT138", "Athens", 23.5f, 38.0f}});
    db.WriteStation("AT138", {1975, 1976, 1978}, [](int, int, int d, int h) { return 4.0f + 0.1f * d + h; });
    const std::string log = ReadFile(Station() / "fof2.log"), cube = ReadFile(Station() / "fof2.dat");
    std::ofstream("foe.csv") << "time,foE\n1975-06-01T12:00,3.2\n";
    // A limit of 32 KiB a file: the foE cube of three years can't be written.
    const auto result = RunProcess("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", FOF2DB_CLI, "-C",
                                               fs::current_path().string(), "import", "AT138", "foe.csv"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("foe.dat"));
    EXPECT_EQ(ReadFile(Station() / "fof2.log"), log);
    EXPECT_EQ(ReadFile(Station() / "fof2.dat"), cube);
    EXPECT_FALSE(fs::exists(Station() / "foe.dat"));
}
