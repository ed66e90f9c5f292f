// fof2db — GPL-3.0-or-later
// Writing imported hours into a database, through fof2db-cli as a user runs it:
// merging, replacing, concurrent and interrupted imports, limits, the flux record.
#include "import_fixture.h"

#include "archive/archive_file.h"
#include "archive/database_writer.h"
#include "store/error.h"
#include "store/calendar.h"
#include "store/store.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {
// Gives these tests a suite name of their own. ImportDb::SetUp runs before each one, so every test
// starts from ORIG1 holding only 1975, 1976 and 1978, whatever another test imported.
struct Import : ImportDb { };
} // namespace

// Compares the cube byte by byte before and after a merge, then imports the same file again with
// --replace. An hour takes 4 bytes and a day 96, and the years lie in the cube in the order of
// fof2.log, so every offset below follows from the list.
TEST_F(Import, MergingKeepsUntouchedHoursAndReplaceDropsThem)
{
    const std::string before = Cube("ORIG1");
    // 1976 again, and 1980 new: only January 1976 has values in the file.
    std::string text = "time,foF2\n";
    // d counts from 0 and the date from 1, hence the zero is added while d < 9: d = 8 gives "09"
    // and d = 9 gives "10". These 31 hours and the one of 1980 make the 32 reported below.
    for (int d = 0; d < 31; ++d)
        text += "1976-01-" + std::string(d < 9 ? "0" : "") + std::to_string(d + 1) + "T05:00,12.5\n";
    text += "1980-06-01T00:00,4.4\n";
    std::ofstream("more.csv") << text;
    const auto merged = Cli({"import", "ORIG1", "more.csv"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_THAT(merged.out, HasSubstr("ORIG1 1975–1980 лет 4: часов импортировано 32, заменено "));
    // 1975 and 1978 must keep the lines they had. 1976 is matched by its year alone, since its
    // counts depend on which of the generated hours were missing.
    EXPECT_THAT(ReadLines(db.StationDir("ORIG1") / "fof2.log"),
                testing::ElementsAre("1975 1 2", testing::StartsWith("1976 "), "1978 1 2", "1980 1 1"));
    const std::string after = Cube("ORIG1");
    // 1980 is a leap year added at the end: 1096 days or 105216 bytes before, 140352 after. The
    // loop below relies on this size, as it reads both cubes at the same offsets.
    ASSERT_EQ(after.size(), before.size() + 366 * 96);
    const size_t start1976 = 365 * 96;
    for (size_t at = 0; at < before.size(); at += 4) {
        // True for 05:00 on each day of January 1976. That year starts at byte 365 * 96 = 35040,
        // so the first imported hour is at 35040 + 5 * 4 = 35060 and the next is 96 bytes on, at
        // 35156.
        const bool imported = at >= start1976 && at < start1976 + 31 * 96 && (at - start1976) % 96 == 5 * 4;
        if (imported)
            EXPECT_EQ(std::memcmp(after.data() + at, "\0\0\x48\x41", 4), 0) << at; // 12.5f
        else
            ASSERT_EQ(std::memcmp(after.data() + at, before.data() + at, 4), 0) << at;
    }

    // With --replace only the years in the file remain. 1976 is then left with one hour on each of
    // 31 days, its other hours gone, and as both years are leap years the cube is 2 * 366 days
    // long.
    const auto replaced = Cli({"import", "ORIG1", "more.csv", "--replace"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_THAT(ReadLines(db.StationDir("ORIG1") / "fof2.log"), testing::ElementsAre("1976 31 31", "1980 1 1"));
    EXPECT_EQ(Cube("ORIG1").size(), 2 * 366 * 96u);
}

// Two processes add different years to one station at once. If both read the old list and each
// wrote back its own version, the later write would lose the other's year, so the test needs both
// years in the list and in the cube.
TEST_F(Import, ConcurrentImportsBothLand)
{
    std::ofstream("a.csv") << "time,foF2\n1990-01-01T00:00,5.5\n";
    std::ofstream("b.csv") << "time,foF2\n1991-01-01T00:00,6.5\n";
    // Five rounds give the processes more chances to overlap. From the second round on both years
    // are already stored and are merged in place, so the station still ends with five years and
    // not more.
    for (int round = 0; round < 5; ++round) {
        ProcessResult a, b;
        std::thread first([&] { a = Cli({"import", "ORIG1", "a.csv"}); });
        std::thread second([&] { b = Cli({"import", "ORIG1", "b.csv"}); });
        // Each result is written by its own thread and may be read only after that thread is
        // joined.
        first.join();
        second.join();
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
    }
    // Either process may finish first, so 1990 and 1991 can stand in either order after the old
    // years. Neither is a leap year, so the cube's size is the same both ways.
    EXPECT_THAT(ReadLines(db.StationDir("ORIG1") / "fof2.log"),
                testing::ElementsAre("1975 1 2", "1976 1 2", "1978 1 2", testing::StartsWith("199"),
                                     testing::StartsWith("199")));
    EXPECT_EQ(Cube("ORIG1").size(), (365 + 366 + 365 + 365 + 365) * 96u);
}

// The cube is renamed into place before the list, so a kill between the two leaves a new cube
// under an old list. That still reads correctly because new years go after the old ones: 1999 lies
// past the three listed years and shifts none of them.
TEST_F(Import, InterruptedBetweenTheRenamesTheOldListReadsTheNewCube)
{
    const std::string log = ReadFile(db.StationDir("ORIG1") / "fof2.log");
    // One value falls in a listed year, to show that the old list finds the new data, and one in a
    // new year, to make the cube longer than the old list accounts for.
    std::ofstream("more.csv") << "time,foF2\n1975-02-03T04:00,7.5\n1999-01-01T00:00,4.4\n";
    ASSERT_EQ(Cli({"import", "ORIG1", "more.csv"}).status, 0);
    // As if killed after the cube's rename: the old list over the new cube.
    std::ofstream(db.StationDir("ORIG1") / "fof2.log", std::ios::trunc) << log;
    const auto info = Cli({"export", "ORIG1", "--month", "2", "--all-hours"});
    ASSERT_EQ(info.status, 0) << info.err;
    const auto rows = ReadLines(db.StationDir("ORIG1") / "fof2_m02.txt");
    EXPECT_THAT(rows, testing::Contains(testing::StartsWith("03-02-1975 04 7.5 ")));
    // The word looked for means "shorter". A cube longer than its list, four years against three
    // here, must not bring up that message.
    EXPECT_EQ(Cli({"fit", "ORIG1", "--month", "2", "--hour", "4"}).err.find("короче"), std::string::npos);
}

// Exit status 1 means that the import was refused for its data or its station, and 2 that the
// command line itself is incomplete.
TEST_F(Import, BadLinesAreToldAndAnEmptyImportRefused)
{
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += "not a record\n";
    std::ofstream("many.csv") << "time,foF2\n2001-01-01T00:00,5\n" + many;
    const auto lines = Cli({"import", "ORIG1", "many.csv"});
    // Twenty of the 25 bad lines are told one by one and a last line counts the other 5, which
    // makes 21 lines on the error stream.
    EXPECT_EQ(std::count(lines.err.begin(), lines.err.end(), '\n'), 21);
    EXPECT_THAT(lines.err, HasSubstr("many.csv: ещё 5 отвергнутых строк"));

    // The record has a valid time but an empty foF2 field, so it yields no hour and the import has
    // nothing to write.
    std::ofstream("empty.csv") << "time,foF2,quality\n2001-01-01T00:00,,\n";
    const auto nothing = Cli({"import", "ORIG1", "empty.csv"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_THAT(nothing.err, HasSubstr("Ни одного часового значения не импортировано"));
    const auto unknown = Cli({"import", "NEW05", "empty.csv"});
    EXPECT_EQ(unknown.status, 1);
    const auto unnamed = Cli({"import", "NEW05", "many.csv"});
    EXPECT_EQ(unnamed.status, 1);
    EXPECT_THAT(unnamed.err, HasSubstr("Станции NEW05 нет в каталоге: для новой станции нужны --name, --lon и --lat"));
    // A code with ".." in it would lead out of the folder that holds the stations, so it is
    // refused even with a name and coordinates given.
    EXPECT_EQ(Cli({"import", "../x", "many.csv", "--name", "X", "--lon", "1", "--lat", "1"}).status, 1);
    // Fields in coord.txt are separated by blanks, so a code with a blank in it would shift the
    // name and coordinates that follow.
    const auto blank = Cli({"import", "A B", "many.csv", "--name", "X", "--lon", "1", "--lat", "1"});
    EXPECT_EQ(blank.status, 1);
    EXPECT_THAT(blank.err, HasSubstr("не годится для каталога"));
    // --name without --lon and --lat is an error of usage, unlike the case above where none of the
    // three was given.
    EXPECT_EQ(Cli({"import", "NEW05", "many.csv", "--name", "X"}).status, 2);
}

// Tries one more than each limit, 208 stations and 56 years, and checks after each refusal that no
// cube was left behind.
TEST(ImportLimits, A209thStationAndA57thYearAreRefused)
{
    Database db;
    db.WriteCatalogue(Stations(208));
    std::ofstream("one.csv") << "time,foF2\n2001-01-01T00:00,5\n";
    const std::string catalogue = ReadLines("coord.txt").back();
    const auto full = RunProcess(FOF2DB_CLI, {"-C", fs::current_path().string(), "import", "ZZ999", "one.csv", "--name",
                                              "Z", "--lon", "1", "--lat", "1"});
    EXPECT_EQ(full.status, 1);
    EXPECT_THAT(full.err, HasSubstr("В каталоге уже 208 станций"));
    EXPECT_EQ(ReadLines("coord.txt").size(), 208u);
    EXPECT_FALSE(fs::exists(db.StationDir("ZZ999") / "fof2.dat"));

    std::string years = "time,foF2\n";
    // The years 1900 to 1956 are 57, one too many. They go to ST000, which is imported without
    // --name, --lon and --lat, so that only the number of years can stop it.
    for (int y = 1900; y < 1957; ++y)
        years += std::to_string(y) + "-01-01T00:00,5\n";
    std::ofstream("years.csv") << years;
    const auto many = RunProcess(FOF2DB_CLI, {"-C", fs::current_path().string(), "import", "ST000", "years.csv"});
    EXPECT_EQ(many.status, 1);
    EXPECT_THAT(many.err, HasSubstr("было бы 57 лет, а список лет вмещает 56: ничего не записано"));
    EXPECT_FALSE(fs::exists(db.StationDir("ST000") / "fof2.dat"));

    // A year that no year list takes is refused by the writer, before any folder is made.
    ImportedHours beyond;
    beyond.Set(10000, 0, 0, 0, 5.0f);
    EXPECT_THROW(ImportStation({}, "ST001", beyond, {}), Fof2Error);
    EXPECT_FALSE(fs::exists(db.StationDir("ST001")));
}

// The working folder is home/fof2db under the root, and the stations go to base58 beside home, two
// levels above the working folder. The file is given by its full path because -C names another
// folder.
TEST(ImportIntoNothing, AnEmptyFolderBecomesADatabase)
{
    const fs::path root = MakeTemporaryFolder("fof2db-new");
    const fs::path work = root / "home" / "fof2db";
    fs::create_directories(work);
    std::ofstream(root / "one.csv") << "time,foF2\n2001-01-01T00:00,5\n2001-01-01T01:00,6\n";
    const auto made = RunProcess(FOF2DB_CLI, {"-C", work.string(), "import", "AB123", (root / "one.csv").string(),
                                              "--name", "Anywhere", "--lon", "10", "--lat", "50"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ReadLines(work / "coord.txt"), std::vector<std::string>{"AB123 Anywhere 10 50"});
    EXPECT_EQ(ReadLines(root / "base58" / "AB123" / "fof2.log"), std::vector<std::string>{"2001 1 2"});
    fs::remove_all(root);
}

// The old record ends on 2025-12-31 and the table starts on 2025-12-20, so 12 days overlap and 31
// are new. Of the 43 days one has no flux, which leaves 43 - 12 - 1 = 30 added to f107.bin, while
// ap.bin, with no earlier days, takes all 43.
TEST(FluxImport, ANewerTableExtendsTheRecordAndKeepsEveryEarlierDay)
{
    Database db;
    db.WriteFluxYears(1958, 2025, [](int, int m, int d) { return 100.0f + m + d; });
    const std::string before = ReadFile("f107.bin");
    // The observatory's table from 2025-12-20 to 2026-01-31, with a missing F10.7 on 1 January.
    std::string table = "# YYY MM DD days days_m Bsr dB Kp1 ... D\n";
    int days = 0;
    for (int y = 2025; y <= 2026; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                // Leaves 20 to 31 December 2025 and the whole of January 2026.
                if ((y == 2025 && (m < 12 || d < 20)) || (y == 2026 && m > 1) || !IsGregorianDate(y, m, d))
                    continue;
                char line[256];
                // The negative flux marks 1 January 2026 as missing. The second flux column is 3
                // higher, so the final check also tells the columns apart: 31 January must give
                // 150 + 31 = 181, not 184.
                const double flux = y == 2026 && d == 1 ? -1.0 : 150.0 + d;
                std::snprintf(line, sizeof line,
                              "%04d %02d %02d 12345 12345.5 2600 1 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 4 4 4 4 4 4 4 4 %d "
                              "100 %.1f %.1f 2\n",
                              y, m, d, d % 9, flux, flux + 3);
                table += line;
                ++days;
            }
    std::ofstream("Kp_ap_Ap_SN_F107_since_1932.txt") << table;
    const auto result = RunProcess(
        FOF2DB_CLI, {"-C", fs::current_path().string(), "flux", "import", "Kp_ap_Ap_SN_F107_since_1932.txt"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("f107.bin: обновлено дней 12, добавлено " + std::to_string(days - 12 - 1) +
                                      "; записи с 1958-01-01 по 2026-01-31"));
    EXPECT_THAT(result.out, HasSubstr("ap.bin: обновлено дней 0, добавлено " + std::to_string(days)));
    EXPECT_THAT(result.out, HasSubstr("f107.kind: unknown")); // the earlier record said nothing of its kind
    const std::string after = ReadFile("f107.bin");
    // The last 12 records are the overlapping days, which the table may change. Everything before
    // them must stay the same to the byte.
    const size_t kept = before.size() - 12 * sizeof(FluxDay); // up to 2025-12-19
    EXPECT_EQ(after.substr(0, kept), before.substr(0, kept));
    FluxDay last{};
    // Copies the last record out, since the string's bytes need not be aligned for a FluxDay.
    std::memcpy(&last, after.data() + after.size() - sizeof last, sizeof last);
    EXPECT_EQ(last.year, 2026);
    EXPECT_EQ(last.value, 181.0f);
}

// A new database from the command line: init, import, fit, from an empty folder.
// An import into a folder that is no database's writes nothing, anywhere.
TEST(ImportIntoNothing, InitMakesADatabaseThatImportsAndFits)
{
    const fs::path root = MakeTemporaryFolder("fof2db-init");
    std::ofstream csv(root / "new.csv");
    csv << "time,foF2\n";
    for (int day = 1; day <= 20; ++day)
        csv << "2020-03-" << (day < 10 ? "0" : "") << day << "T12:00," << 5.0 + 0.1 * day << "\n";
    // The stream has a name and would stay open, so it is closed here to get its buffered rows
    // into the file before the other process reads it.
    csv.close();
    // Unlike the empty home/fof2db above, this empty folder is not accepted as a new database. Two
    // levels above it is root, where a base58 folder would appear if it were taken for a working
    // folder, hence the check on root below.
    const fs::path inside = root / "P" / "x";
    fs::create_directories(inside);
    const auto refused = RunProcess(FOF2DB_CLI, {"-C", inside.string(), "import", "NEW01", (root / "new.csv").string(),
                                                 "--name", "Somewhere", "--lon", "0", "--lat", "20"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, testing::HasSubstr("fof2db-cli init " + inside.string()));
    EXPECT_TRUE(fs::is_empty(inside));
    EXPECT_FALSE(fs::exists(root / "base58"));

    const auto made = RunProcess(FOF2DB_CLI, {"init", inside.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    // init builds the layout under the folder it is given and prints the working folder, not the
    // root.
    const fs::path work = inside / "home" / "fof2db";
    EXPECT_EQ(made.out, work.string() + "\n");
    EXPECT_TRUE(fs::exists(work / "f107.bin") && fs::exists(work / "ap.bin") && fs::exists(work / "f107.kind"));
    EXPECT_TRUE(fs::is_directory(inside / "base58"));
    EXPECT_EQ(RunProcess(FOF2DB_CLI, {"init", inside.string()}).status, 1); // a database is never made over
    EXPECT_EQ(RunProcess(FOF2DB_CLI, {"init", ""}).status, 2);              // nor in the current folder by accident
    // -C takes the root or the working folder alike.
    const auto imported = RunProcess(FOF2DB_CLI, {"-C", inside.string(), "import", "NEW01", (root / "new.csv").string(),
                                                  "--name", "Somewhere", "--lon", "0", "--lat", "20"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.out, testing::HasSubstr("записано в " + (inside / "base58" / "NEW01").string()));
    // The import above was given the root and this fit the working folder, and both must reach the
    // same station. At longitude 0 local and universal time agree, so hour 12 is LT12. The output
    // counts months from 0, so --month 3 appears as M02.
    const auto fit = RunProcess(FOF2DB_CLI, {"-C", work.string(), "fit", "NEW01", "--month", "3", "--hour", "12"});
    EXPECT_EQ(fit.status, 0) << fit.err;
    EXPECT_THAT(fit.out, testing::StartsWith("NEW01 M02 LT12 fof2="));
    EXPECT_FALSE(fs::exists(root / "base58"));
    fs::remove_all(root);
}
