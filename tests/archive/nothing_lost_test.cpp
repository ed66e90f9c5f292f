// fof2db — GPL-3.0-or-later
// An import that cannot be done whole changes nothing: a year list the reader
// would stop in, a write that fails, a damaged gzip stream.
#include "support/fixture.h"
#include "support/process.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Runs the program's import on a small database and checks that a refused or failed import leaves
// the station's year list and cube byte for byte as they were. SetUp writes the station and a good
// one-row listing, Keep takes a copy of both files, and ExpectUnchanged compares the files with
// that copy after the run. A test that changes the year list itself has to call Keep again before
// it imports. The later tests cover listings with overlong lines and a station code that is not
// UTF-8.
struct NothingLost : testing::Test {
    Database db;
    std::string log, cube;
    void SetUp() override
    {
        db.WriteCatalogue({{"AB123", "Station", 10.0f, 50.0f}});
        db.WriteStation("AB123", {1975, 1976, 1978}, [](int, int, int d, int h) { return 4.0f + 0.1f * d + h; });
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before another process reads it. 1990 is not among the station's years.
        std::ofstream("more.csv") << "time,foF2\n1990-01-01T00:00,5.5\n";
        Keep();
    }
    void Keep()
    {
        log = ReadFile(db.StationDir("AB123") / "fof2.log");
        cube = ReadFile(db.StationDir("AB123") / "fof2.dat");
    }
    void ExpectUnchanged() const
    {
        EXPECT_EQ(ReadFile(db.StationDir("AB123") / "fof2.log"), log);
        EXPECT_EQ(ReadFile(db.StationDir("AB123") / "fof2.dat"), cube);
    }
};

} // namespace

TEST_F(NothingLost, AYearListTheReaderWouldStopInRefusesTheImport)
{
    std::string fiftySeven;
    // 1900 to 1956 gives 57 lines, each well formed and with its own year, so the count alone can
    // be the reason for the refusal.
    for (int y = 1900; y < 1957; ++y)
        fiftySeven += std::to_string(y) + " 1 1\n";
    const struct {
        const char* name;
        std::string list;
        const char* message;
    } cases[] = {
        {"text", "1975 1 2\nyear 1 2\n1978 1 2\n", "строка 2 не из трёх целых чисел"},
        {"four numbers", "1975 1 2 3\n1976 1 2\n", "строка 1 не из трёх целых чисел"},
        {"a year out of range", "1975 1 2\n10000 1 2\n", "строка 2 называет год 10000"},
        {"a year twice", "1975 1 2\n1975 1 2\n", "строка 2 повторяет год 1975"},
        {"57 lines", fiftySeven, "строка 57 лишняя"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.WriteYearList("AB123", c.list);
        // The list was just rewritten, so the copy from SetUp no longer matches; without this the
        // comparison below would fail whatever the import did.
        Keep();
        const auto result = RunCli({"import", "AB123", "more.csv"});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr("исправьте"));
        EXPECT_THAT(result.err, HasSubstr(c.message));
        ExpectUnchanged();
    }
    db.WriteYearList("AB123", "1975 1 2\n\n1976 1 2\n1978 1 2\n"); // a blank line is no line of the list
    // The same more.csv goes in with a readable list, so the refusals above came from the list and
    // not from the listing.
    EXPECT_EQ(RunCli({"import", "AB123", "more.csv"}).status, 0);
}

TEST_F(NothingLost, AReplaceWhoseWriteFailsKeepsTheStation)
{
    // A limit of 32 KiB a file: the new cube of one year can't be written.
    const auto result =
        RunProcess("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", FOF2DB_CLI, "-C",
                               fs::current_path().string(), "import", "AB123", "more.csv", "--replace"});
    // The limit counts blocks of 512 bytes: 64 × 512 = 32768. With --replace the cube holds 1990
    // alone, 365 × 24 values of 4 bytes = 35040 bytes, just over it. Ignoring XFSZ turns the
    // overrun into a failed write that can be reported, not a signal that kills the process.
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("fof2.dat"));
    ExpectUnchanged();
}

TEST_F(NothingLost, ADamagedGzipStreamIsRefused)
{
    std::string listing = "time,foF2\n";
    // 28 days of 24 hours give 672 different hours, the count that the end of this test expects.
    for (int d = 1; d <= 28; ++d)
        for (int h = 0; h < 24; ++h)
            listing += "1990-02-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "T" + (h < 10 ? "0" : "") +
                       std::to_string(h) + ":00," + std::to_string(3 + h % 7) + ".5\n";
    std::ofstream("good.csv") << listing;
    ASSERT_EQ(RunProcess("/bin/gzip", {"-k", "-n", "good.csv"}).status, 0);
    const std::string gz = ReadFile("good.csv.gz");
    std::string badCrc = gz;
    badCrc[badCrc.size() - 8] ^= 0x55; // the CRC-32 before the length
    // Taking off the last 4 bytes loses the stored length but keeps the CRC-32, so the compressed
    // data is whole and only its end is missing.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", gz.substr(0, gz.size() / 2)},
        {"cut before its check", gz.substr(0, gz.size() - 4)},
        {"a wrong check", badCrc},
        {"garbage after the end", gz + "garbage"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("bad.csv.gz", std::ios::binary | std::ios::trunc) << c.bytes;
        const auto result = RunCli({"import", "AB123", "bad.csv.gz"});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr("повреждённый архив gzip: "));
        ExpectUnchanged();
    }
    // Two members one after the other are one stream, as gzip reads them.
    std::ofstream("two.csv.gz", std::ios::binary) << gz << gz;
    const auto two = RunCli({"import", "AB123", "two.csv.gz"});
    ASSERT_EQ(two.status, 0) << two.err;
    // The second member repeats the same hours, so the count stays 672 and does not become 1344.
    EXPECT_THAT(two.out, HasSubstr("часов импортировано 672,"));
}

TEST_F(NothingLost, ALineLongerThan64KiBIsRefusedAndTheRestRead)
{
    std::ofstream("long.csv") << "time,foF2\n1990-01-01T00:00," << std::string(70000, '5')
                              << "\n1990-01-01T01:00,6.5\n";
    const auto result = RunCli({"import", "AB123", "long.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("long.csv:2: строка длиннее 64 КиБ"));
    EXPECT_THAT(result.out, HasSubstr("часов импортировано 1,"));
    // Longer than the whole buffer of the reading, and at the very end without a break.
    std::ofstream("longer.csv") << "time,foF2\n1990-01-01T00:00,5.5\n"
                                << std::string(3 << 20, 'x') << "\n1990-01-01T01:00,6.5\n"
                                << std::string(100000, 'y');
    const auto longer = RunCli({"import", "AB123", "longer.csv"});
    ASSERT_EQ(longer.status, 0) << longer.err;
    EXPECT_THAT(longer.err, HasSubstr("longer.csv:3: строка длиннее 64 КиБ"));
    EXPECT_THAT(longer.err, HasSubstr("longer.csv:5: строка длиннее 64 КиБ"));
    EXPECT_THAT(longer.out, HasSubstr("часов импортировано 2,"));
}

TEST(JsonText, ACodeThatIsNotUtf8StillGivesJson)
{
    Database db;
    // FF and FE occur nowhere in valid UTF-8; each has to come out as its own U+FFFD, the bytes EF
    // BF BD.
    db.WriteCatalogue({{"A\xFF\xFE", "Station", 0.0f, 50.0f}});
    db.WriteFluxYears(1958, 1990, [](int, int, int d) { return 70.0f + d; });
    // Months count from 0 here, so m == 5 is the June that --month 6 asks for.
    db.WriteStation("A\xFF\xFE", {1990},
                    [](int, int m, int d, int h) { return m == 5 && h == 14 ? 5.0f + 0.1f * d : 0; });
    const auto result = RunCli({"fit", "A\xFF\xFE", "--month", "6", "--hour", "14", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("\"station\":\"A\xEF\xBF\xBD\xEF\xBF\xBD\""));
    EXPECT_THAT(result.out, HasSubstr("\"no_flux\":0"));
}
