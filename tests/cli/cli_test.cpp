// fof2db — GPL-3.0-or-later
#include "support/fixture.h"
#include "support/process.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

using fof2::test::RunProcess;
using fof2::test::SplitLines;
using testing::HasSubstr;

namespace {
// Runs the built program as a separate process and checks what a caller sees: the exit status,
// stdout, stderr and the files written. Cli puts the small shared database in front of the
// arguments and serves the tests that only read; a test that writes works on a CopiedDatabase or
// builds its own Database, whose folder becomes the current one. The statuses checked throughout
// are 0 for success, 1 for data or files that fail, 2 for wrong usage and 3 for too few pairs.
// Expected messages are in Russian, the default language, unless a run asks for English.
fof2::test::ProcessResult Cli(std::vector<std::string> args)
{
    // -C stands before the command, so it goes in at the front. The arguments are taken by value,
    // so the caller's list stays as it was.
    args.insert(args.begin(), {"-C", FOF2DB_SMALL_DB});
    return RunProcess(FOF2DB_CLI, args);
}
} // namespace

TEST(Cli, StationsListsTheCatalogue)
{
    const auto result = Cli({"stations"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 208u);
    // Stations are numbered from 0, so the line at 187 starts with 187. The pattern has longitude
    // before latitude, the order of the catalogue.
    EXPECT_THAT(lines[187], testing::MatchesRegex("187\t[A-Z]{2}[0-9]{3}\t[A-Za-z]+\t37.3\t55.5"));
}

// stations and distribution as JSON: the same records as their lines.
TEST(Cli, StationsAndDistributionAsJson)
{
    const auto lines = SplitLines(Cli({"stations"}).out);
    const auto stations = nlohmann::json::parse(Cli({"stations", "--json"}).out);
    ASSERT_EQ(stations.size(), lines.size());
    // "187" and its tab take four characters, so the five of the code start at 4. This works for
    // stations with a three-digit number.
    EXPECT_EQ(stations[187]["code"], lines[187].substr(4, 5)); // "187<TAB>CODE<TAB>…"
    EXPECT_EQ(stations[187]["index"], 187);
    // The tolerance allows for a coordinate kept in single precision and printed as a longer
    // decimal.
    EXPECT_NEAR(stations[187]["lat"].get<double>(), 55.5, 1e-5);
    const auto bands = nlohmann::json::parse(Cli({"distribution", "--step", "30", "--json"}).out);
    const auto text = SplitLines(Cli({"distribution", "--step", "30"}).out);
    ASSERT_EQ(bands["bands"].size(), text.size());
    EXPECT_EQ(bands["step"], 30);
    EXPECT_EQ(bands["bands"][0]["from"], -90);
    // The count from the JSON is put into the text line, so the two outputs are checked against
    // each other and not against a fixed number.
    EXPECT_EQ(text[0], "-90 : -60 " + std::to_string(bands["bands"][0]["stations"].get<int>()));
}

// export --csv: the rows of the station's file, comma-separated under a header, ISO dates.
TEST(Cli, ExportAsCsv)
{
    // The export writes into the station's folder, so it runs on a copy and the shared database
    // stays as it is.
    fof2::test::CopiedDatabase copy;
    const std::string work = copy.WorkDir().string(), csv = (copy.Root() / "march.csv").string();
    const auto file = RunProcess(FOF2DB_CLI, {"-C", work, "export", "RO556", "--month", "3", "--hour", "12"});
    ASSERT_EQ(file.status, 0) << file.err;
    // The plain export prints the path of the file it made, and that file is what the CSV is
    // compared with.
    const auto rows = fof2::test::ReadLines(SplitLines(file.out).at(0));
    const auto made =
        RunProcess(FOF2DB_CLI, {"-C", work, "export", "RO556", "--month", "3", "--hour", "12", "--csv", csv});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, csv + "\n");
    const auto written = fof2::test::ReadLines(csv);
    // The station's file has no header and the CSV has one, so the CSV is longer by exactly one
    // line and row i stands at i + 1.
    ASSERT_EQ(written.size(), rows.size() + 1);
    EXPECT_EQ(written[0], "date,fof2,ne,f107");
    EXPECT_EQ(rows[0], "01-03-1979 10.1 1259383 171.6"); // the station's file as it was
    EXPECT_EQ(written[1], "1979-03-01,10.1,1259383,171.6");
    // The arguments are good except for the target, which is the catalogue; the run is refused
    // with status 1 and not 2, because it is the file and not the option that is wrong.
    EXPECT_EQ(RunProcess(FOF2DB_CLI, {"-C", work, "export", "RO556", "--month", "3", "--hour", "12", "--csv",
                                      (copy.WorkDir() / "coord.txt").string()})
                  .status,
              1); // never over a file of the database
}

TEST(Cli, InfoByCodeEqualsInfoByIndex)
{
    const auto byIndex = Cli({"info", "--index", "187"});
    ASSERT_EQ(byIndex.status, 0) << byIndex.err;
    const auto lines = SplitLines(byIndex.out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "Долгота 37.3");
    EXPECT_EQ(lines[2], "Широта 55.5");
    // The offset follows from the longitude: 37.3 / 15 = 2.487 hours, which is 2 hours and 29
    // minutes.
    EXPECT_EQ(lines[3], "LT=UT+ 02:29");
    // Under -C the year list's path is absolute, so that it opens from the caller's folder.
    const std::filesystem::path yearList = lines[4];
    EXPECT_TRUE(yearList.is_absolute()) << yearList;
    EXPECT_TRUE(std::filesystem::exists(yearList)) << yearList;
    // The year list lies in a folder named after its station, so the path gives the code without
    // writing it into the test.
    const std::string code = yearList.parent_path().filename().string();
    EXPECT_EQ(Cli({"info", code}).out, byIndex.out);
}

// info lists the further characteristics a station holds after the window's
// lines, which stay as they were.
TEST(Cli, InfoListsTheCharacteristicsHeld)
{
    fof2::test::Database db;
    db.WriteCatalogue({{"AB123", "Somewhere", 10.0f, 50.0f}});
    db.WriteStation("AB123", {1975}, [](int, int, int, int) { return 5.0f; });
    // Taken before foe.dat exists, so the later answer can be compared with it whole.
    const auto before = fof2::test::RunCli({"info", "AB123"});
    ASSERT_EQ(before.status, 0) << before.err;
    // 1975 has 365 days, and the cube is one float for each hour: 8760 values. Zero means no
    // value, so the two hours set below are the two that info must count.
    std::vector<float> foe(365 * 24, 0.0f);
    foe[12] = 3.1f, foe[13] = 3.2f;
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // program opens it.
    std::ofstream(db.StationDir("AB123") / "foe.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(foe.data()), static_cast<std::streamsize>(foe.size() * sizeof(float)));
    const auto after = fof2::test::RunCli({"info", "AB123"});
    // Equality with the old text plus one line shows both that the new line comes last and that
    // nothing before it changed.
    EXPECT_EQ(after.out, before.out + "foE, MHz: лет 1, часов 2\n");
    EXPECT_THAT(fof2::test::RunCli({"info", "AB123", "--lang", "en"}).out, HasSubstr("foE, MHz: 1 years, 2 hours\n"));
}

TEST(Cli, ExitStatus)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 2 is for a command line that cannot be understood, 1 for one that is understood but
    // names a station that does not exist. The numbers run from 0 to 207, so 208 is the first one
    // past the end.
    const Case cases[] = {
        {{"info"}, 2, "требует станцию"},
        {{"frobnicate"}, 2, "неизвестная команда"},
        {{"info", "--index", "x"}, 2, "ожидается целое число"},
        {{"info", "NOSUCH"}, 1, "нет станции с кодом «NOSUCH»"},
        {{"info", "--index", "208"}, 1, "нет станции с номером 208"},
    };
    for (const Case& c : cases) {
        const auto result = Cli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0];
        EXPECT_THAT(result.err, HasSubstr(c.message));
        // A failed run leaves stdout empty, so a caller that reads it as data never takes an error
        // for a result.
        EXPECT_TRUE(result.out.empty());
    }
    // A folder that cannot be found is a matter of files, so the status is 1 although the path
    // came from an option.
    const auto missing = RunProcess(FOF2DB_CLI, {"-C", "/nonexistent-dir", "stations"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("«/nonexistent-dir»"));
}

TEST(Cli, DistributionLines)
{
    const auto result = Cli({"distribution", "--step", "30"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = SplitLines(result.out);
    // 180 degrees in steps of 30 make six bands.
    ASSERT_EQ(lines.size(), 6u);
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Band i starts at −90 + 30·i, so the bands are listed from south to north without a gap;
        // i = 2 gives "-30 : 0 ".
        const int lower = -90 + 30 * static_cast<int>(i);
        const std::string prefix = std::to_string(lower) + " : " + std::to_string(lower + 30) + " ";
        ASSERT_EQ(lines[i].rfind(prefix, 0), 0u) << lines[i];
        total += std::stoi(lines[i].substr(prefix.size()));
    }
    // Each station has to fall into exactly one band: one lost at an edge or counted on both sides
    // of it would change the sum.
    EXPECT_EQ(total, 208);
    // 36 bands without --step means a default of 5 degrees.
    EXPECT_EQ(SplitLines(Cli({"distribution"}).out).size(), 36u);
    const auto bad = Cli({"distribution", "--step", "0"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_THAT(bad.err, HasSubstr("от 1 до 180"));
}

TEST(Cli, TableAndExportPrintPathsTheCallerCanOpen)
{
    namespace fs = std::filesystem;
    fof2::test::CopiedDatabase copy;
    // The printed path is compared as text, so symbolic links in the temporary folder have to be
    // resolved here as well.
    const fs::path work = fs::canonical(copy.WorkDir());
    const auto table = RunProcess(FOF2DB_CLI, {"-C", work.string(), "table", "--index", "5", "--ne"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::string path = SplitLines(table.out).at(0);
    const std::string code = fof2::test::ReadLines(work / "coord.txt").at(5).substr(0, 5);
    EXPECT_EQ(path, (fs::canonical(copy.Root()) / "base58" / code / (code + "ne_reg.txt")).string());
    // The path is opened from the test's own folder, not the database's, which is what an absolute
    // path is for.
    EXPECT_EQ(fof2::test::ReadLines(path).size(), 288u);

    // Without -C the paths are the usual relative ones, which open from the caller's folder too.
    const auto exported = RunProcess(
        "/bin/sh", {"-c", "cd '" + work.string() + "' && exec " FOF2DB_CLI " export --index 5 --all-months --hour 7"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The shell changes into the working folder first, so the program runs without -C and its
    // relative path is correct from there. With --all-months the file name has the hour but no
    // month.
    EXPECT_EQ(exported.out, "../../base58/" + code + "/fof2_t07.txt\n");
    EXPECT_TRUE(fs::exists(copy.StationDir(code) / "fof2_t07.txt"));
    // Neither --month nor --all-months is given, which is a usage error and not a silent choice of
    // one of them.
    EXPECT_EQ(Cli({"export", "--index", "5", "--hour", "7"}).status, 2);
}

TEST(Cli, PointsFileIsTheCallersPath)
{
    namespace fs = std::filesystem;
    fof2::test::CopiedDatabase copy;
    const fs::path caller = fof2::test::MakeTemporaryFolder("fof2db-caller");
    // The catalogue's line is kept beforehand, because the run below asks for an output file of
    // the very same name.
    const std::string catalogue = fof2::test::ReadLines(copy.WorkDir() / "coord.txt").at(187);
    const auto fit = RunProcess("/bin/sh", {"-c", "cd '" + caller.string() + "' && exec " FOF2DB_CLI " -C '" +
                                                      copy.WorkDir().string() +
                                                      "' fit --index 187 --month 3 --hour 12 --points coord.txt"});
    // With -C the program works in another folder than the caller's. A relative --points has to be
    // resolved against the caller's folder; resolved after the change of folder, it would name the
    // catalogue.
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(fof2::test::ReadLines(caller / "coord.txt").at(0), "date,hour,value,proxy,residual");
    EXPECT_EQ(fof2::test::ReadLines(copy.WorkDir() / "coord.txt").at(187),
              catalogue); // the database's own is untouched
    fs::remove_all(caller);
}

TEST(Cli, UsageErrorsNameTheOption)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The rows cover an option or station given twice, values out of range or of the wrong form,
    // and options that need another one. 2147483648 is one more than the largest 32-bit integer,
    // so it must be reported as out of range and not wrap to a negative step. An option whose
    // value is optional takes it after an equals sign alone, and the message says so when a loose
    // word follows.
    const Case cases[] = {
        {{"fit", "--index", "187", "--month", "1", "--month", "2", "--hour", "0"}, "параметр --month указан дважды"},
        {{"fit", "RO556", "--index", "2", "--month", "1", "--hour", "0"}, "станция указана дважды: «RO556» и --index"},
        {{"fit", "--index", "2", "RO556", "--month", "1", "--hour", "0"}, "станция указана дважды: --index и «RO556»"},
        {{"export", "--index", "2", "--all-months", "--all-months", "--hour", "1"},
         "параметр --all-months указан дважды"},
        {{"band", "--step", "abc", "--band", "0", "--month", "1", "--hour", "0"},
         "--step: «abc» не является целым числом"},
        {{"band", "--step", "0", "--band", "0", "--month", "1", "--hour", "0"},
         "--step: Шаг по широте должен быть от 1 до 180"},
        {{"distribution", "--step", "200"}, "от 1 до 180 градусов, задан 200"},
        {{"distribution", "--step", "2147483648"}, "задано «2147483648» (вне диапазона целых чисел)"},
        {{"distribution", "--step", "-5"}, "от 1 до 180"},
        // The fit options, by the core's one check.
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--max-ap", "abc"},
         "--max-ap: ожидается число Ap от 0 до 400, получено «abc»"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--max-ap", "-5"},
         "--max-ap: ожидается Ap от 0 до 400, задано -5"},
        {{"band", "--step", "5", "--band", "0", "--month", "3", "--hour", "12", "--max-ap-prev", "401"},
         "--max-ap-prev: ожидается Ap от 0 до 400, задано 401"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--min-ap", "30", "--max-ap", "10"},
         "--min-ap 30 больше --max-ap 10"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--years", "1990"},
         "--years: ожидается Y1:Y2, два года через двоеточие (например 1965:1996), получено «1990»"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--years", "1990:1980"},
         "--years: ожидается Y1:Y2 с Y1 ≤ Y2, задано 1990:1980"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--trend=linear"},
         "--trend: ожидается --trend, --trend=two-step"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--ne", "--quantity", "dfof2"},
         "--ne и --quantity называют разные величины"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--quantity", "tec"},
         "--quantity: ожидается fof2, ne, dfof2"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--trend", "joint"},
         "--trend joint: значение параметра --trend даётся через «=»: --trend=joint"}, // no next word
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--hac-lags", "3"}, "--hac-lags действует только с --trend"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--seed", "3"}, "--seed действует только с --bootstrap"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--maps", "ccir"},
         "--maps действует только с величиной модели (--quantity dfof2, rfof2, dM3000F2 или dhmF2)"},
        {{"export", "RO556", "--month", "3", "--hour", "12", "--daily"},
         "--daily действует только с величиной модели (--quantity dfof2, rfof2, dM3000F2 или dhmF2)"},
        {{"band", "--step", "10", "--band", "3", "--month", "3", "--hour", "12", "--pooled"},
         "--pooled действует только с --trend"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--drop-bursts=0.5"},
         "--drop-bursts: ожидается число от 1 до 100"},
        {{"fit", "RO556", "--month", "3", "--hour", "12", "--drop-bursts", "3"},
         "--drop-bursts 3: значение параметра --drop-bursts даётся через «=»"},
    };
    for (const Case& c : cases) {
        const auto result = Cli(c.args);
        EXPECT_EQ(result.status, 2) << c.args[0] << " " << c.message;
        // The message is checked besides the status, since 2 alone would also come from some other
        // mistake in the row.
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // An empty name could pass for the current folder, so it is refused before anything is read.
    const auto empty = RunProcess(FOF2DB_CLI, {"-C", "", "stations"});
    EXPECT_EQ(empty.status, 2);
    EXPECT_THAT(empty.err, HasSubstr("-C: пустое имя папки"));
}

namespace {
bool HasCyrillic(const std::string& text)
{
    // In UTF-8 the Russian letters start with the byte D0 or D1: А is D0 90 and я is D1 8F. These
    // values cannot be the second byte of a character, so the search does not hit other text by
    // chance.
    return text.find("\xD0") != std::string::npos || text.find("\xD1") != std::string::npos;
}
} // namespace

// Help and manual pages are one language each: Russian, or English when asked for
// or when the locale's messages are English. The English ones hold no Russian
// word, the Russian ones no English sentence.
TEST(Cli, HelpAndManualPagesAreInOneLanguage)
{
    struct Case {
        std::string program;
        std::vector<std::string> args, environment;
        bool english;
        const char* text; // a line of that page
    };
    const std::string cli = FOF2DB_CLI, demo = FOF2DB_MAKE_DEMO;
    // The rows set the order of precedence: --lang wins over the environment, and LC_MESSAGES over
    // LANG. Without any of them the pages are Russian.
    const Case cases[] = {
        {cli, {"--help"}, {}, false, "Код выхода: 0"},
        {cli, {"--lang", "en", "--help"}, {}, true, "Exit status: 0"},
        {cli, {"--help"}, {"LANG=en_GB.UTF-8"}, true, "Exit status: 0"},
        {cli, {"--lang", "ru", "--help"}, {"LANG=en_GB.UTF-8"}, false, "Код выхода: 0"},
        {cli, {"--help"}, {"LANG=en_US.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"}, false, "Код выхода: 0"},
        {cli, {"fit", "--help"}, {"LC_ALL=en_US.UTF-8"}, true, "  --month M           month 1–12"},
        {cli, {"-C", "/", "--lang", "en", "import", "--help"}, {}, true, "a new station is added to the catalogue"},
        {cli, {"--manpage"}, {}, false, ".SH КОМАНДЫ"},
        {cli, {"--lang", "en", "--manpage"}, {}, true, ".SH COMMANDS"},
        {demo, {"--help"}, {}, false, "  --small      два года"},
        {demo, {"--help"}, {"LANG=en_AU.UTF-8"}, true, "  --small      two years"},
    };
    for (const Case& c : cases) {
        // Names the arguments and the environment in a failure, as several rows share the same
        // arguments.
        SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.environment));
        const auto result = RunProcess(c.program, c.args, c.environment);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.out, HasSubstr(c.text));
        // The Russian page keeps command and option names in Latin letters, so it cannot be tested
        // for Latin text; three common English words stand for an English sentence.
        if (c.english)
            EXPECT_FALSE(HasCyrillic(result.out)) << result.out;
        else
            EXPECT_THAT(result.out, testing::Not(testing::ContainsRegex(" the | of | and ")));
    }
    // A usage error in the language asked for, before or after the command: the
    // option and the problem in one line, then where the usage is.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--lang", "en", "fit", "RO556", "--month", "13"}, {"fit", "RO556", "--month", "13", "--lang=en"}}) {
        // The language has to be known before the error is worded, so --lang must count even when
        // it comes after the option that is wrong.
        const auto wrong = RunProcess(FOF2DB_CLI, args);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.err, "fof2db-cli: --month: a whole number from 1 to 12 expected, got “13”\n"
                             "See fof2db-cli fit --help\n");
    }
    const auto russian = RunProcess(FOF2DB_CLI, {"fit", "RO556", "--month", "13"});
    EXPECT_EQ(russian.err, "fof2db-cli: --month: ожидается целое число от 1 до 12, получено «13»\n"
                           "Справка: fof2db-cli fit --help\n");
    const auto unknown = RunProcess(FOF2DB_CLI, {"--lang", "de", "--help"});
    // A language that is not known is an error even with --help, and its message falls back to the
    // default language.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("--lang: ожидается ru или en, получено «de»"));
}

// Under --lang en no message, note or summary holds a Russian letter, whatever
// fails; info's station lines are data, the same bytes in either language.
TEST(Cli, EnglishMessagesHoldNoRussian)
{
    namespace fs = std::filesystem;
    fof2::test::CopiedDatabase copy;
    const std::string work = copy.WorkDir().string();
    const fs::path bad = copy.Root() / "bad.csv", table = copy.Root() / "Kp_ap_Ap_SN_F107_2024.txt";
    // After the header come a date that does not exist, a line without fields, a value that is no
    // number and one good row, so that a single import has several things to complain about.
    std::ofstream(bad) << "time,foF2\n2001-02-30T12:00,5\nnot a line\n2001-03-01T12:00,x\n2001-03-01T13:00,6\n";
    // The row has a month 13 and fewer columns than the table needs, so the flux import has a bad
    // file to describe.
    std::ofstream(table) << "# YYY MM DD\n2024 13 01 1 1 1 1\n";
    // Some of these runs succeed and others fail for different reasons. The status is not checked,
    // because the language of whatever is printed is the point.
    const std::vector<std::vector<std::string>> runs = {
        {"fit", "RO556", "--month", "3", "--hour", "12", "--years", "2030:2031"},
        {"fit", "ZZ999", "--month", "3", "--hour", "12"},
        {"fit", "RO556", "--month", "13", "--hour", "12"},
        {"fit", "RO556", "--month", "3", "--hour", "12", "--trend", "--json"},
        {"fit", "RO556", "--month", "3", "--hour", "12", "--max-ap", "5", "--min-ap", "10"},
        {"band", "--step", "10", "--band", "30", "--month", "3", "--hour", "12"},
        {"trends", "--month", "3", "--hour", "12", "--json"},
        {"table", "--all", "--years", "1990:2000"},
        {"model", "RO556", "--month", "2", "--day", "30", "--hour", "12"},
        {"import", "RO556", bad.string()},
        {"import", (copy.Root() / "none.csv").string()},
        {"flux", "import", table.string()},
        {"flux", "info"},
        {"init", work},
        {"nosuchcommand"},
    };
    for (const auto& run : runs) {
        // The common options go in front of a fresh list each time; --lang comes before the
        // command here.
        std::vector<std::string> args = {"-C", work, "--lang", "en"};
        args.insert(args.end(), run.begin(), run.end());
        const auto result = RunProcess(FOF2DB_CLI, args);
        // Both streams are joined, so a Russian word in a note beside a good result is found as
        // well.
        EXPECT_FALSE(HasCyrillic(result.out + result.err)) << testing::PrintToString(run) << "\n"
                                                           << result.out << result.err;
    }
    // The window's lines are data, the same in both languages; the characteristics held are said in each.
    const auto russian = RunProcess(FOF2DB_CLI, {"-C", work, "info", "RO556"});
    const auto english = RunProcess(FOF2DB_CLI, {"-C", work, "info", "RO556", "--lang", "en"});
    // Drops the lines that match the pattern from end to end, which are the characteristics held,
    // and returns the others. Each language is filtered by its own wording, and what remains has
    // to be equal.
    const auto windowLines = [](const std::string& out, const char* held) {
        std::vector<std::string> lines = SplitLines(out);
        std::erase_if(lines,
                      [&](const std::string& line) { return testing::Value(line, testing::MatchesRegex(held)); });
        return lines;
    };
    EXPECT_EQ(windowLines(english.out, "[A-Za-z0-9']+(, MHz|, km)?: [0-9]+ years, [0-9]+ hours"),
              windowLines(russian.out, "[A-Za-z0-9']+(, MHz|, km)?: лет [0-9]+, часов [0-9]+"));
    // Without this the comparison above would also pass if no such line were printed at all.
    EXPECT_THAT(english.out, HasSubstr("hmF2, km: 3 years,"));
    EXPECT_THAT(russian.out, HasSubstr("Долгота 37.3"));
}

TEST(Cli, ConventionsUsersExpect)
{
    // Help of the tool and of each command, from the one command table.
    for (const char* flag : {"-h", "--help"}) {
        // The short and the long form go through the same checks, for the tool and for a command.
        const auto tool = RunProcess(FOF2DB_CLI, {flag});
        EXPECT_EQ(tool.status, 0);
        for (const char* command : {"stations", "info", "fit", "band", "table", "export", "distribution"})
            EXPECT_THAT(tool.out, HasSubstr(std::string("fof2db-cli [-C DIR] ") + command));
        const auto fit = RunProcess(FOF2DB_CLI, {"fit", flag});
        EXPECT_EQ(fit.status, 0);
        EXPECT_THAT(fit.out, HasSubstr("Использование: fof2db-cli [-C DIR] fit STATION --month M --hour H"));
        EXPECT_THAT(fit.out, HasSubstr("--points FILE"));
        // --all-months belongs to export; its absence shows that the help of a command lists its
        // own options and not those of the whole tool.
        EXPECT_THAT(fit.out, testing::Not(HasSubstr("--all-months")));
    }
    const auto man = RunProcess(FOF2DB_CLI, {"--manpage"});
    EXPECT_THAT(man.out, HasSubstr(".SH КОД ВЫХОДА"));
    // In a manual page source a plain hyphen may be set as a typographic one, so option names
    // carry \- and can be copied from the page.
    EXPECT_THAT(man.out, HasSubstr("\\fB\\-\\-all\\-months\\fR"));

    // --month=3 is --month 3; a code in another case finds its station when only one matches.
    const auto info = Cli({"info", "--index", "187"});
    const std::string code = std::filesystem::path(SplitLines(info.out).at(4)).parent_path().filename().string();
    std::string lower = code;
    // std::tolower is undefined for a negative value other than EOF, and char may be signed, hence
    // the cast.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The lower-case code gives the same answer to the byte, so the output shows the catalogue's
    // spelling and not the one typed.
    EXPECT_EQ(Cli({"info", lower}).out, info.out);
    EXPECT_EQ(Cli({"fit", code, "--month=3", "--hour=12"}).out, Cli({"fit", code, "--month", "3", "--hour", "12"}).out);
    // --ne is a switch and takes no value; even 1 is refused, which keeps --ne=0 from being read
    // as on.
    EXPECT_EQ(Cli({"fit", code, "--ne=1", "--month=3", "--hour=12"}).status, 2);

    fof2::test::Database db;
    // Two codes that differ in case alone. "ab1" equals neither exactly and matches both without
    // regard to case, so the program must not pick one.
    db.WriteCatalogue({{"Ab1", "One", 0.0f, 50.0f}, {"aB1", "Two", 0.0f, 40.0f}});
    // Database has moved the process into its folder, so the current path is what -C needs.
    const std::string dir = std::filesystem::current_path().string();
    const auto ambiguous = RunProcess(FOF2DB_CLI, {"-C", dir, "info", "ab1"});
    EXPECT_EQ(ambiguous.status, 1);
    EXPECT_THAT(ambiguous.err, HasSubstr("подходит к нескольким станциям (Ab1, aB1…)"));
}

TEST(Cli, FolderAndCatalogueErrorsSayWhere)
{
    // The program's own file serves as a path that certainly exists and is not a folder.
    const auto notFolder = RunProcess(FOF2DB_CLI, {"-C", FOF2DB_CLI, "stations"});
    EXPECT_EQ(notFolder.status, 1);
    EXPECT_THAT(notFolder.err, HasSubstr("часть пути не является папкой"));
    const std::filesystem::path empty = fof2::test::MakeTemporaryFolder("fof2db-empty");
    const auto missing = RunProcess(FOF2DB_CLI, {"-C", empty.string(), "stations"});
    EXPECT_EQ(missing.status, 1);
    // The message gives the folder searched and the option that sets it, since the bare name
    // coord.txt would not tell where the program looked.
    EXPECT_THAT(missing.err, HasSubstr("«coord.txt»: файл или папка не найдены (искали в папке «" + empty.string() +
                                       "»; папку базы задаёт -C DIR)"));
    // 300 characters exceed the 255 that common file systems allow for one name, so the system
    // refuses the name itself and does not just fail to find it.
    const std::string longName(300, 'x');
    const auto tooLong = RunProcess(FOF2DB_CLI, {"-C", longName, "stations"});
    EXPECT_THAT(tooLong.err, HasSubstr("слишком длинное имя файла или пути"));
    std::filesystem::remove_all(empty);
}

TEST(Cli, TooFewPairsIsStatus3)
{
    fof2::test::Database db;
    db.WriteCatalogue({{"AB123", "Station", 0.0f, 50.0f}});
    db.WriteFluxYears(1975, 1975, [](int, int, int d) { return 70.0f + d; });
    // Values above zero stand in ten hours only: the first ten days of January at 0 UT, which is
    // the local hour at longitude 0. A regression needs more than 10 pairs, so this is the largest
    // number that still fails.
    db.WriteStation("AB123", {1975}, [](int, int m, int d, int h) { return m == 0 && h == 0 && d < 10 ? 5.0f : 0.0f; });
    const auto fit = RunProcess(
        FOF2DB_CLI, {"-C", std::filesystem::current_path().string(), "fit", "AB123", "--month", "1", "--hour", "0"});
    EXPECT_EQ(fit.status, 3);
    // No partial line goes to stdout; the status alone tells a script that the cell has too few
    // data.
    EXPECT_TRUE(fit.out.empty());
    EXPECT_THAT(fit.err, HasSubstr("Слишком мало пар для регрессии: 10"));
    const auto band = RunProcess(FOF2DB_CLI, {"-C", std::filesystem::current_path().string(), "band", "--step", "30",
                                              "--band", "6", "--month", "1", "--hour", "0"});
    // Steps of 30 degrees give the bands 0 to 5, so band 6 does not exist. This is status 1 and
    // not 3, because no pairs were looked for.
    EXPECT_EQ(band.status, 1);
    EXPECT_THAT(band.err, HasSubstr("Полоса широт не выбрана"));
}

TEST(Cli, BadInputGivesAMessageAndStatus1)
{
    namespace fs = std::filesystem;
    fof2::test::Database db;
    db.WriteCatalogue({{"AB123", "Station", 0.0f, 50.0f}, {"CD456", "Other", 10.0f, 52.0f}});
    db.WriteFluxYears(1975, 1975, [](int, int, int d) { return 70.0f + d; });
    db.WriteStation("AB123", {1975}, [](int, int, int d, int) { return 5.0f + 0.1f * d; });
    // A folder under the name of the file that export is about to write makes the write fail even
    // for a user whom file permissions do not stop.
    fs::create_directory(db.StationDir("AB123") / "fof2_m01_t00.txt");
    const std::string dir = fs::current_path().string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // CD456 is in the catalogue but has no files, so the error must name its year list and not say
    // that the station is unknown.
    const Case cases[] = {
        {{"info", "CD456"}, "«../../base58/CD456/fof2.log»: файл или папка не найдены"},
        {{"export", "AB123", "--month", "1", "--hour", "0"},
         "«../../base58/AB123/fof2_m01_t00.txt»: это папка, а не файл"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"-C", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = RunProcess(FOF2DB_CLI, args);
        EXPECT_EQ(result.status, 1) << c.args[0];
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // The failed export has not removed the folder in its way.
    EXPECT_TRUE(fs::is_directory(db.StationDir("AB123") / "fof2_m01_t00.txt"));
    // The current folder is the database's working folder, so this takes away the catalogue
    // itself.
    fs::remove("coord.txt");
    const auto missing = RunProcess(FOF2DB_CLI, {"-C", dir, "stations"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("«coord.txt»: файл или папка не найдены"));
}

TEST(Cli, HelpVersionPointsAndAllTables)
{
    const auto version = RunProcess(FOF2DB_CLI, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, testing::MatchesRegex("fof2db-cli [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    const auto help = RunProcess(FOF2DB_CLI, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--points FILE"));

    fof2::test::Database db;
    // BB002 is never given a year list or a cube, which makes it the one station that table --all
    // cannot do.
    db.WriteCatalogue({{"AA001", "One", 0.0f, 50.0f}, {"BB002", "Two", 0.0f, 40.0f}, {"CC003", "Three", 0.0f, 30.0f}});
    db.WriteFluxYears(1975, 1976, [](int, int, int d) { return 70.0f + d; });
    // The years are listed with 1976 first, so the order of the rows below shows whether the year
    // list or the calendar decides.
    for (const char* code : {"AA001", "CC003"})
        db.WriteStation(code, {1976, 1975},
                        [](int, int m, int d, int h) { return m == 2 && h == 5 ? 5.0f + 0.5f * d : 0.0f; });
    const std::string dir = std::filesystem::current_path().string();

    const auto fit =
        RunProcess(FOF2DB_CLI, {"-C", dir, "fit", "AA001", "--month", "3", "--hour", "5", "--points", "pairs.csv"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    const auto rows = fof2::test::ReadLines("pairs.csv");
    // A header and two Marches of 31 days: 1 + 62.
    ASSERT_EQ(rows.size(), 63u);
    EXPECT_EQ(rows[0], "date,hour,value,proxy,residual");
    // value = 0.5·proxy − 30 exactly, so the line passes through every pair.
    EXPECT_EQ(rows[1], "1976-03-01,5,5,70,0"); // the year list's order: 1976 first
    // Row 1 is the first day of 1976 and its 31 rows end at 31, so 1975 starts at row 32.
    EXPECT_EQ(rows[32], "1975-03-01,5,5,70,0");
    // The last day has d = 30: the value is 5 + 0.5 × 30 = 20 and the flux 70 + 30 = 100, and 0.5
    // × 100 − 30 gives 20 again, so the residual is 0.
    EXPECT_EQ(rows[62], "1975-03-31,5,20,100,0");

    const auto all = RunProcess(FOF2DB_CLI, {"-C", dir, "table", "--all"});
    EXPECT_EQ(all.status, 1); // BB002 has no files
    // The progress line counts the failed station too; the work goes on to CC003 after it.
    EXPECT_THAT(all.err, HasSubstr("[2/3] BB002"));
    EXPECT_THAT(all.err, HasSubstr("Таблицы не записаны для 1 станций из 3"));
    const std::string base = std::filesystem::canonical(db.Root()).string() + "/base58/";
    // stdout has the paths of the tables that were made, in catalogue order, and nothing for the
    // station that failed.
    EXPECT_EQ(SplitLines(all.out),
              (std::vector<std::string>{base + "AA001/AA001fof2_reg.txt", base + "CC003/CC003fof2_reg.txt"}));
    EXPECT_TRUE(std::filesystem::exists(db.StationDir("CC003") / "CC003fof2_reg_stats.txt"));
    // A station and --all contradict each other, so neither is preferred.
    EXPECT_EQ(RunProcess(FOF2DB_CLI, {"-C", dir, "table", "AA001", "--all"}).status, 2);
}

// Three stations of a made-up flux: AA001 and BB002 of fifteen years (1960–1974),
// CC003 of six, fewer than the eleven trends asks for by default.
void WriteTrendStations(fof2::test::Database& db)
{
    // The second name has a comma and quotation marks for the sake of the CSV test, which has to
    // find them quoted.
    db.WriteCatalogue({{"AA001", "A", 0, 50}, {"BB002", "B,\"Bee\"", 0, 40}, {"CC003", "C", 0, 30}});
    // The remainder is taken before the multiplication, so the flux climbs by 10 a year from 0 to
    // 100 above its base and starts again after 11 years, much like a solar cycle.
    db.WriteFluxYears(1958, 2037, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1958) % 11 * 10; });
    std::vector<int> long_, short_;
    for (int y = 1960; y < 1975; ++y)
        long_.push_back(y);
    for (int y = 1960; y < 1966; ++y)
        short_.push_back(y);
    // Only hour 12 has values, so one hour in 24 can be fitted. The remainder term scatters the
    // values from 5.0 to 5.9 in a fixed pattern, which makes the trends repeatable without being
    // exact.
    const auto value = [](int y, int m, int d, int h) {
        return h == 12 ? 5.0f + 0.1f * static_cast<float>((y * 7 + d * 3) % 10) + 0.01f * static_cast<float>(m) : 0.0f;
    };
    db.WriteStation("AA001", long_, value);
    db.WriteStation("BB002", long_, value);
    db.WriteStation("CC003", short_, value);
}

// A research table prints each cell as fit prints it, its trend too; a table with
// no fitted cell has the status of too few pairs, written or printed.
TEST(Cli, ResearchTablesShowTheirTrendsAndNoCellIsStatus3)
{
    // This runs on the small shared database, where the station has two years; the made-up
    // stations below are reached by a -C of their own.
    const auto cli = [](std::vector<std::string> args) {
        args.insert(args.begin(), {"-C", FOF2DB_SMALL_DB, "table", "RO556"});
        return RunProcess(FOF2DB_CLI, args);
    };
    fof2::test::Database db;
    WriteTrendStations(db);
    const auto trend =
        RunProcess(FOF2DB_CLI, {"-C", std::filesystem::current_path().string(), "table", "AA001", "--trend"});
    ASSERT_EQ(trend.status, 0) << trend.err;
    const std::vector<std::string> lines = SplitLines(trend.out);
    // AA001 has values at noon only: the cell of January's noon, and its trend's three lines.
    const auto noon = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.starts_with("AA001 M00 LT12 fof2="); });
    // Checks that the cell was found with three lines after it, before they are read through the
    // iterator.
    ASSERT_LT(noon + 3, lines.end());
    EXPECT_THAT(noon[1], testing::StartsWith("trend="));
    EXPECT_THAT(noon[2], testing::StartsWith("trend robust95="));
    EXPECT_THAT(noon[3], testing::StartsWith("trend cluster95="));
    // Two years a station: each cell says why it has no trend, and the table is still made.
    const auto twoYears = cli({"--trend"});
    // A trend that cannot be made is a note for its cell, not a failure of the table, because the
    // cells still have their regressions.
    EXPECT_EQ(twoYears.status, 0) << twoYears.err;
    EXPECT_THAT(twoYears.err, HasSubstr("лет с парами 2, а нужно не меньше 6"));
    // No data lie in 2030–2040, so no cell can be fitted. Text and JSON must agree on status 3.
    for (const std::vector<std::string>& none :
         {std::vector<std::string>{"--years", "2030:2040"}, {"--years", "2030:2040", "--json"}}) {
        const auto empty = cli(none);
        EXPECT_EQ(empty.status, 3) << none.back();
        EXPECT_THAT(empty.err, HasSubstr("Ни в одной из 288 клеток таблицы нет регрессии"));
    }
    // The JSON still lists all 12 × 24 cells, so a reader finds each one with its reason and not
    // an empty list.
    EXPECT_EQ(nlohmann::json::parse(cli({"--years", "2030:2040", "--json"}).out)["cells"].size(), 288u);
}

// No output option names a file of the database: the catalogue, an index file, a
// station's year list or cube stay as they were, whatever path reaches them.
TEST(Cli, NoOutputReplacesAFileOfTheDatabase)
{
    const fof2::test::CopiedDatabase db;
    const std::string work = db.WorkDir().string(), station = db.StationDir("RO556").string();
    // The last path reaches the same cube as the one before it by way of ../.., so comparing the
    // paths as text would not be enough to recognise it.
    const std::vector<std::string> files = {work + "/coord.txt",   work + "/f107.bin",
                                            work + "/ap.bin",      station + "/fof2.log",
                                            station + "/fof2.dat", work + "/../../base58/RO556/fof2.dat"};
    for (const std::string& file : files) {
        // The bytes are read before the runs, since status and message alone would not show a file
        // that was emptied on opening.
        const std::string before = fof2::test::ReadFile(file);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"fit", "RO556", "--month", "3", "--hour", "12", "--points", file},
              {"trends", "--month", "3", "--hour", "12", "--min-years", "2", "--csv", file}}) {
            std::vector<std::string> line = {"-C", work};
            line.insert(line.end(), args.begin(), args.end());
            const auto run = RunProcess(FOF2DB_CLI, line);
            EXPECT_EQ(run.status, 1) << args[0] << " " << file;
            // Status 1 could come from other failures as well, so the wording makes sure that the
            // output file was the reason.
            EXPECT_THAT(run.err, HasSubstr("— файл базы данных: выходной файл его не заменит")) << file;
        }
        EXPECT_EQ(fof2::test::ReadFile(file), before) << file;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"fit", "RO556", "--month", "3", "--hour", "12", "--points", ""},
          {"trends", "--month", "3", "--hour", "12", "--csv", ""}}) {
        std::vector<std::string> line = {"-C", work};
        line.insert(line.end(), args.begin(), args.end());
        // An empty name is wrong whatever the database holds, so it is a usage error, unlike the
        // files above.
        const auto empty = RunProcess(FOF2DB_CLI, line);
        EXPECT_EQ(empty.status, 2) << args[0];
        EXPECT_THAT(empty.err, HasSubstr(": пустое имя файла")) << args[0];
    }
}

TEST(Cli, TrendsOfEveryStationWithTheirMean)
{
    fof2::test::Database db;
    WriteTrendStations(db);
    const std::string dir = std::filesystem::current_path().string(), csv = "t.csv"; // Database moved here

    const auto json = RunProcess(FOF2DB_CLI, {"-C", dir, "trends", "--month", "3", "--hour", "12", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // CC003 has six years and the default asks for 11, so it is listed as skipped, with a reason
    // to read and a code for programs. The mean then rests on the other two stations.
    for (const char* key : {"\"code\":\"AA001\"", "\"code\":\"BB002\"", "\"se_cluster\":", "\"ci95_robust\":[",
                            "\"skipped\":[{\"code\":\"CC003\",\"reason\":\"лет с парами 6, меньше "
                            "11\",\"reason_code\":\"too_few_years\"}]",
                            "\"mean\":{", "\"stations\":2,\"tau2_dl\":", "\"tau2_reml\":", "\"ci95_random\":["})
        EXPECT_THAT(json.out, HasSubstr(key));
    EXPECT_EQ(RunProcess(FOF2DB_CLI, {"-C", dir, "trends", "--month", "3", "--hour", "12", "--csv", csv}).status, 0);
    const auto rows = fof2::test::ReadLines(csv);
    // The header and the two stations with a trend; the skipped one has no row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "code,name,lon,lat,years,n,per_decade,se_cluster,se_hac,ci95_robust_low,ci95_robust_high,"
                       "n_eff,per_decade_percent,se_robust,robust_method");
    EXPECT_THAT(rows[1], testing::StartsWith("AA001,A,0,50,15,"));
    EXPECT_THAT(rows[2], testing::StartsWith("BB002,\"B,\"\"Bee\"\"\",0,40,15,")); // quoted as RFC 4180 has it
    // Lowering the limit to 5 lets in the six years of CC003, so the mean now counts three
    // stations.
    const auto text = RunProcess(FOF2DB_CLI, {"-C", dir, "trends", "--month", "3", "--hour", "12", "--min-years", "5"});
    EXPECT_THAT(text.out, HasSubstr("CC003 trend="));
    EXPECT_THAT(text.out, HasSubstr("stations=3"));
    // No station has a trend: an error, and the earlier CSV stays as it was.
    const std::vector<std::string> before = fof2::test::ReadLines(csv);
    // The longest record has 15 years, so a limit of 50 leaves no station at all.
    EXPECT_EQ(
        RunProcess(FOF2DB_CLI, {"-C", dir, "trends", "--month", "3", "--hour", "12", "--min-years", "50", "--csv", csv})
            .status,
        1);
    EXPECT_EQ(fof2::test::ReadLines(csv), before);

    // The table with research options: its cells to stdout, and no table file.
    const auto table = RunProcess(FOF2DB_CLI, {"-C", dir, "table", "AA001", "--trend", "--json"});
    ASSERT_EQ(table.status, 0) << table.err;
    size_t cells = 0;
    // Counts the cells by their key; starting one character after the last match keeps the search
    // from finding the same one again.
    for (size_t at = table.out.find("\"local_hour\":"); at != std::string::npos;
         at = table.out.find("\"local_hour\":", at + 1))
        ++cells;
    EXPECT_EQ(cells, 288u);
    EXPECT_THAT(table.out, HasSubstr("\"per_decade\":")); // the noon cells have values, and so a trend
    EXPECT_THAT(table.out, HasSubstr("\"error\":\"слишком мало пар для регрессии (нужно больше 10)\","
                                     "\"error_code\":\"too_few_pairs\""));
    EXPECT_THAT(table.err, HasSubstr("Файлы таблицы не записаны"));
    // In English the error follows the language, its code stays the same word.
    const auto english = RunProcess(FOF2DB_CLI, {"-C", dir, "table", "AA001", "--trend", "--json", "--lang", "en"});
    // Programs should compare error_code, which is the same word in both languages, and leave the
    // error text to people.
    EXPECT_THAT(english.out, HasSubstr("\"error\":\"too few pairs for a regression (more than 10 needed)\","
                                       "\"error_code\":\"too_few_pairs\""));
    // A plain table run writes this file; with research options the cells go to stdout, and the
    // folder must hold no table that looks like the usual one.
    EXPECT_FALSE(std::filesystem::exists(db.StationDir("AA001") / "AA001fof2_reg.txt"));
    EXPECT_EQ(RunProcess(FOF2DB_CLI, {"-C", dir, "table", "--all", "--median"}).status, 2);
}

TEST(Cli, ModelAtAPointAStationAndInBatch)
{
    // Linear in IG12, the maps named, the same point by --hour and by its --ut.
    const auto at = [](std::vector<std::string> extra) {
        // The fixed point is at longitude 13.5, which is 0.9 of an hour, so local hour 12 and 11.1
        // UT are the same moment. No -C is given: a point with its own driver needs no database.
        std::vector<std::string> args{"model", "--lat", "54.5", "--lon", "13.5", "--month", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = RunProcess(FOF2DB_CLI, args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    // The key with its quotation marks and colon is 7 characters, and std::stod reads the number
    // after them up to the comma.
    const auto fof2 = [](const std::string& json) { return std::stod(json.substr(json.find("\"fof2\":") + 7)); };
    const double low = fof2(at({"--ut", "11.1", "--ig12", "0", "--json"}));
    const double high = fof2(at({"--ut", "11.1", "--ig12", "100", "--json"}));
    // foF2 is linear in IG12, so the value at 50 must be the mean of those at 0 and 100, up to
    // rounding.
    EXPECT_NEAR(fof2(at({"--ut", "11.1", "--ig12", "50", "--json"})), (low + high) / 2, 1e-9);
    EXPECT_GT(high, low);
    // --hour 12 must be turned into UT by the longitude: 12 − 13.5 / 15 = 11.1.
    EXPECT_THAT(at({"--hour", "12", "--ig12", "50", "--maps", "ccir"}), HasSubstr("maps=ccir year=2000 ut=11.100"));
    EXPECT_THAT(at({"--hour", "12", "--f107", "150", "--json"}), HasSubstr("\"ig12_source\":\"--f107\""));
    // --day: the 15th is the month's map; the 1st lies between it and the month before's.
    const double march = fof2(at({"--ut", "11.1", "--ig12", "100", "--json", "--day", "15"}));
    const double february = fof2(RunProcess(FOF2DB_CLI, {"model", "--lat", "54.5", "--lon", "13.5", "--month", "2",
                                                         "--ut", "11.1", "--ig12", "100", "--json"})
                                     .out);
    // Exact equality is right here: on the 15th the month's map has the whole weight, and nothing
    // is blended in.
    EXPECT_EQ(march, high);
    // From 15 February to 15 March 2000 there are 29 days, and 1 March is the 15th of them. March
    // therefore weighs 15/29 and February 14/29.
    EXPECT_NEAR(fof2(at({"--ut", "11.1", "--ig12", "100", "--json", "--day", "1"})), (15 * march + 14 * february) / 29,
                1e-12); // February 2000 has 29 days
    // M(3000)F2 and the peak height beside foF2, blended between the months as it is.
    const auto m3000 = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--ut", "11.1", "--ig12", "100", "--json"});
        return nlohmann::json::parse(at(extra))["m3000f2"].get<double>();
    };
    const double marchM = m3000({}),
                 februaryM =
                     nlohmann::json::parse(RunProcess(FOF2DB_CLI, {"model", "--lat", "54.5", "--lon", "13.5", "--month",
                                                                   "2", "--ut", "11.1", "--ig12", "100", "--json"})
                                               .out)["m3000f2"]
                         .get<double>();
    // The same weights hold for M(3000)F2 itself. The height is derived from it, so blending
    // heights instead would not give the same result.
    EXPECT_NEAR(m3000({"--day", "1"}), (15 * marchM + 14 * februaryM) / 29, 1e-12);
    EXPECT_THAT(at({"--ut", "11.1", "--ig12", "100"}),
                testing::MatchesRegex(".* M3000F2=[23]\\.[0-9]{3} hmF2=[0-9]+\\.[0-9] km\n"));
    // A station of the database, its driver from the flux record.
    const auto station = RunProcess(
        FOF2DB_CLI, {"-C", FOF2DB_SMALL_DB, "model", "RO556", "--month", "3", "--hour", "12", "--year", "1980"});
    ASSERT_EQ(station.status, 0) << station.err;
    // No driver is given on the command line, so it comes from the database's flux for 1980, and
    // the output says so.
    EXPECT_THAT(station.out, HasSubstr("ig12_source=f107 record"));
    // Batch: a JSON line a point, and a line that is no point named.
    const auto batch =
        RunProcess("/bin/sh", {"-c", "printf '54.5 13.5 2000 3 11.1 100\\n\\n-30 150 1990 7 3 20\\n' | " FOF2DB_CLI
                                     " model --batch"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    // Three lines go in and two come out: the blank one between the points is passed over and not
    // taken for an error.
    EXPECT_EQ(SplitLines(batch.out).size(), 2u);
    EXPECT_NEAR(fof2(SplitLines(batch.out)[0]), high, 0.1); // year 2000 against the default year 2000, lat 54.5
    // A line that is no point, or one out of range, stops the batch naming its line;
    // the lines before it stand, and a NaN never reaches the next line's answer.
    const std::pair<const char*, const char*> badLines[] = {
        {"54 13 x", "stdin, строка 2: ожидается «LAT LON YEAR MONTH UT IG12»"},
        {"nan 13.5 2000 3 11.1 100", "stdin, строка 2: ожидается"},
        {"54.5 13.5 2000 3 inf 100", "stdin, строка 2: ожидается"},
        {"54.5 13.5 2000 3 11.1 -1e6", "stdin, строка 2: ig12: ожидается число от -50 до 400"},
        {"54.5 13.5 2000 3 25 100", "stdin, строка 2: ut:"},
        {"54.5 400 2000 3 11 100", "stdin, строка 2: lon:"},
        {"54.5 13.5 2000 13 11 100", "stdin, строка 2: month:"},
        {"54.5 13.5 2000 3 11.1", "stdin, строка 2: ожидается «LAT LON YEAR MONTH UT IG12», полей 5"},
    };
    for (const auto& [line, message] : badLines) {
        const auto bad =
            RunProcess("/bin/sh", {"-c", std::string("printf '54.5 13.5 2000 3 11.1 100\\n") + line +
                                             "\\n54.5 13.5 2000 3 11.1 100\\n' | " FOF2DB_CLI " model --batch"});
        EXPECT_EQ(bad.status, 1) << line;
        EXPECT_THAT(bad.err, HasSubstr(message)) << line;
        // One line of output is the first point alone: the batch stops at the error and does not
        // go on to the good third line.
        EXPECT_EQ(SplitLines(bad.out).size(), 1u) << line;
    }
    // A long line is one point, not two; every line is strict JSON.
    const auto padded =
        RunProcess("/bin/sh", {"-c", "printf '54.5 13.5 2000 3 11.1 100%600s\\n' '' | " FOF2DB_CLI " model --batch"});
    // printf pads an empty word to 600 blanks, so the line is far longer than its six numbers.
    // Read in pieces, its tail would look like a second line.
    ASSERT_EQ(padded.status, 0) << padded.err;
    ASSERT_EQ(SplitLines(padded.out).size(), 1u);
    EXPECT_NEAR(nlohmann::json::parse(SplitLines(padded.out)[0])["fof2"].get<double>(), high, 0.1);
    struct Usage {
        std::vector<std::string> args;
        const char* message;
    };
    // Each row leaves the point, the time or the driver undefined or defines it twice, or asks for
    // something that does not exist, such as 30 February. The number of days follows the year: 28
    // in 2001.
    const Usage usages[] = {
        {{"model", "--month", "3", "--hour", "12"}, "станция или --lat LAT --lon LON"},
        {{"model", "--lat", "1", "--lon", "1", "--month", "3"}, "ровно одно из --hour H и --ut U"},
        {{"model", "--lat", "1", "--lon", "1", "--month", "3", "--ut", "1", "--maps", "iri"},
         "--maps: ожидается ursi или ccir"},
        {{"model", "--lat", "1", "--lon", "1", "--month", "3", "--ut", "1", "--ig12", "1", "--f107", "70"}, "не оба"},
        {{"model", "--lat", "1", "--lon", "1", "--month", "2", "--day", "30", "--year", "2001", "--ut", "1"},
         "--day: в месяце 2 года 2001 дней 28"},
        {{"model", "--batch", "--day", "3"}, "model --batch читает точки из stdin"},
    };
    for (const Usage& u : usages) {
        const auto result = RunProcess(FOF2DB_CLI, u.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.err, HasSubstr(u.message));
    }
}

TEST(Cli, ADeparturesExportAndFitNameTheirModel)
{
    fof2::test::Database db;
    db.WriteCatalogue({{"AB123", "Station", 0.0f, 50.0f}});
    // The flux ends with 1976, while the station below also has values for 2030, so those days
    // have a value but no driver for the model.
    db.WriteFluxYears(1975, 1976, [](int, int, int d) { return 70.0f + d; });
    // 2030 is within the flux table, but the record has no flux for it: no model there.
    db.WriteStation("AB123", {1975, 2030}, [](int, int, int d, int) { return 5.0f + 0.1f * d; });
    const std::string dir = std::filesystem::current_path().string();
    const auto exported = RunProcess(
        FOF2DB_CLI, {"-C", dir, "export", "AB123", "--month", "3", "--hour", "12", "--quantity", "dfof2", "--daily"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_THAT(exported.out, testing::EndsWith("base58/AB123/dfof2_m03_t12_daily.txt\n"));
    // All 31 days of March 2030 are left out and counted; a departure from a model without a
    // driver would be a made-up number.
    EXPECT_THAT(exported.err, HasSubstr("Строк без модели пропущено: 31"));
    const auto rows = fof2::test::ReadLines(db.StationDir("AB123") / "dfof2_m03_t12_daily.txt");
    EXPECT_EQ(rows.at(0), "# DD-MM-YYYY foF2 model dfof2 F10.7; model: ursi maps, daily");
    // The header and the 31 days of March 1975.
    EXPECT_EQ(rows.size(), 32u); // March 1975, and none of 2030
    EXPECT_THAT(rows.back(), testing::StartsWith("31-03-1975 "));
    const auto fit = RunProcess(FOF2DB_CLI, {"-C", dir, "fit", "AB123", "--month", "3", "--hour", "12", "--quantity",
                                             "rfof2", "--maps", "ccir", "--daily", "--json"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    // The JSON names the maps, the daily driver and where it came from, because a departure means
    // nothing without the model it was taken from.
    EXPECT_THAT(fit.out, HasSubstr("\"model\":{\"daily\":true,\"ig12_source\":\"f107 record\",\"maps\":\"ccir\"}"));
}

TEST(Cli, AShortCatalogueIsToldWithVerboseAndASkippedRecordAlways)
{
    fof2::test::Database db;
    db.WriteCatalogue({{"AB123", "Station", 0.0f, 50.0f}});
    const std::string dir = std::filesystem::current_path().string();
    const auto quiet = RunProcess(FOF2DB_CLI, {"-C", dir, "stations"});
    EXPECT_EQ(quiet.status, 0);
    // One station where 208 are possible is no error, so nothing is said unless -v asks.
    EXPECT_EQ(quiet.err, "");
    const auto verbose = RunProcess(FOF2DB_CLI, {"-v", "-C", dir, "stations"});
    EXPECT_THAT(verbose.err, HasSubstr("загружено станций 1 из 208"));
    // The longitude is a word, so the record cannot be read. It is appended, which makes it the
    // second record of the catalogue.
    std::ofstream("coord.txt", std::ios::app) << "CD456 Other x 52\n";
    // Run without -v on purpose: a record that was dropped is reported in any case, by its number,
    // since the user's data are missing from the result.
    const auto skipped = RunProcess(FOF2DB_CLI, {"-C", dir, "stations"});
    EXPECT_THAT(skipped.err, HasSubstr("загружено станций 1 из 208; запись 2"));
}
