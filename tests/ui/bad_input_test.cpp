// fof2db — GPL-3.0-or-later
// Bad input met by the window: each case spoils one input, opens the window,
// runs a command, and checks the message, that the window goes on working and
// that no earlier output file changed.
#include "window_support.h"

#include "support/fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;
constexpr float kInf = INFINITY;

// A good database of 188 stations; the default station ST187 has two years.
void WriteGood(const Database& db)
{
    // The last record, index 187, is the station the window opens by itself, so spoiling its files
    // or its code shows at start-up, before a command runs.
    db.WriteCatalogue(Stations(188));
    db.WriteFluxYears(1958, 2037, [](int, int m, int d) { return 70.0f + 3 * d + m; });
    auto values = [](int, int, int d, int h) { return 4.0f + 0.1f * d + 0.05f * h; };
    // Two stations get hourly data: the one opened at start, whose files the cases spoil, and one
    // that stays good, because RunCase ends by clicking list item 3 and needs points to draw
    // there.
    for (const char* code : {"ST187", "ST003"})
        db.WriteStation(code, {1975, 1976}, values);
}

// One row of the table of bad inputs. RunCase tests command and check before calling them, so
// nullptr may stand for either, but it calls spoil unconditionally and reads the first character
// of message, so both must be given.
struct Case {
    const char* name;
    std::function<void(const Database&)> spoil;          // after the good database is written
    std::function<void(TForm1&)> command;                // nothing: start-up only
    const char* message;                                 // a part of the one message shown ("" for none)
    std::function<void(const Database&, Window&)> check; // what else must hold
};

// Runs one case in a database and window of its own. A failed ASSERT returns from this function
// alone, so the loop over the table goes on with the next case.
void RunCase(const Case& c)
{
    SCOPED_TRACE(c.name);
    Database db;
    WriteGood(db);
    // Earlier output files that no failure may change.
    db.WriteFile(db.StationDir("ST187") / "ST187fof2_reg.txt", "earlier table\n");
    // This name carries both a month and an hour, the form for one month at one hour. The cases
    // that export with CheckAllMon or CheckAllTime on must leave it as it is.
    db.WriteFile(db.StationDir("ST187") / "fof2_m01_t00.txt", "earlier export\n");
    // The damage has to be in place before the window is made, because the constructor already
    // reads the catalogue, the flux and the default station.
    c.spoil(db);
    Window w;
    if (c.command)
        c.command(*w.form);
    // A message means exactly one error: a failure reported twice, or a second one that follows
    // from the first, fails the case. The empty string asks for no error at all.
    if (*c.message) {
        ASSERT_EQ(w.errors.size(), 1) << w.errors.join("\n").toStdString();
        EXPECT_THAT(w.errors[0].toStdString(), HasSubstr(c.message));
    } else {
        EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    }
    // Runs after the errors have been compared, so a check may clear them and trigger further
    // commands. It also runs before the file sizes are read, which lets it undo what spoil did, as
    // the read-only folder case does with its permissions.
    if (c.check)
        c.check(db, w);
    std::error_code ignored;
    // A file that has gone, or has become a folder, counts as 0 bytes, so its loss shows as a
    // failed comparison below.
    const auto read = [&](const fs::path& f) { return fs::is_regular_file(f) ? fs::file_size(f, ignored) : 0; };
    // 14 is the length of "earlier table" with its newline, and the 15 below that of "earlier
    // export" with its newline. Change the texts written above and these numbers together.
    EXPECT_EQ(read(db.StationDir("ST187") / "ST187fof2_reg.txt"), 14u);
    EXPECT_EQ(read(db.StationDir("ST187") / "fof2_m01_t00.txt"), 15u);
    // The window goes on: another station can be chosen and viewed.
    if (w->ListBox1->count() > 3) {
        // Reached when the catalogue gave more than three stations, so a list cut short at 100 or
        // 50 entries still comes here, while an empty one does not. The expected error is cleared
        // first, so that what is counted below comes from this second station.
        w.errors.clear();
        ClickItem(w->ListBox1, 3);
        w->CheckAllTime->setChecked(true);
        w->N1->trigger();
        EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
        EXPECT_GT(w->Chart1->Series(0).Count(), 0);
    }
}

// Both loops over this table use spoil, but the background test ignores command, message and
// check. A case whose damage is done in its command therefore compares two windows on a good
// database there.
const Case kCases[] = {
    {"coord.txt missing", [](const Database&) { fs::remove("coord.txt"); }, nullptr,
     "/home/fof2db» нет базы данных (каталога станций coord.txt). Откройте базу командой «Открыть базу…»",
     [](const Database&, Window& w) {
         EXPECT_EQ(w->ListBox1->count(), 0);
         EXPECT_GT(w->Chart3->Series(0).Count(), 0); // the flux is still drawn
         EXPECT_EQ(w->ListBox2->ItemIndex(), 0);
         w.errors.clear();
         w->N1->trigger(); // a command without a station says so
         EXPECT_THAT(w.errors.join("").toStdString(), HasSubstr("Станция не выбрана"));
     }},
    {"coord.txt a folder", [](const Database&) { fs::remove("coord.txt"), fs::create_directory("coord.txt"); }, nullptr,
     "«coord.txt»: это папка, а не файл", nullptr},
    {"coord.txt empty", [](const Database& db) { db.WriteFile("coord.txt", ""); }, nullptr, "",
     [](const Database&, Window& w) {
         EXPECT_THAT(MemoLines(*w.form).join("\n").toStdString(), HasSubstr("загружено станций 0 из 208"));
     }},
    {"f107.bin missing", [](const Database&) { fs::remove("f107.bin"); }, nullptr,
     "«f107.bin»: файл или папка не найдены", [](const Database&, Window& w) { EXPECT_EQ(w->Chart3->Maximum(), 25); }},
    {"f107.bin a folder", [](const Database&) { fs::remove("f107.bin"), fs::create_directory("f107.bin"); }, nullptr,
     "«f107.bin»: это папка, а не файл", nullptr},
    {"f107.bin empty", [](const Database& db) { db.WriteFile("f107.bin", ""); }, nullptr, "",
     [](const Database&, Window& w) { EXPECT_EQ(w->Chart3->Series(0).Count(), 0); }},
    {"fof2.log missing", [](const Database& db) { fs::remove(db.StationDir("ST187") / "fof2.log"); }, nullptr,
     "«../../base58/ST187/fof2.log»: файл или папка не найдены", nullptr},
    {"fof2.log a folder",
     [](const Database& db) {
         fs::remove(db.StationDir("ST187") / "fof2.log");
         fs::create_directory(db.StationDir("ST187") / "fof2.log");
     },
     nullptr, "«../../base58/ST187/fof2.log»: это папка, а не файл", nullptr},
    {"fof2.log empty", [](const Database& db) { db.WriteYearList("ST187", ""); }, [](TForm1& f) { f.N1->trigger(); },
     "", [](const Database&, Window& w) { EXPECT_EQ(w->Chart1->Series(0).Count(), 0); }},
    {"fof2.dat missing", [](const Database& db) { fs::remove(db.StationDir("ST187") / "fof2.dat"); }, nullptr,
     "«../../base58/ST187/fof2.dat»: файл или папка не найдены",
     [](const Database&, Window& w) {
         // RunCase has already checked the start-up error. Clearing it leaves the answer of N1
         // alone, which must name the station whose data did not load.
         w.errors.clear();
         w->N1->trigger();
         EXPECT_THAT(w.errors.join("").toStdString(), HasSubstr("Данные станции ST187 не загружены"));
     }},
    {"fof2.dat empty", [](const Database& db) { db.WriteFile(db.StationDir("ST187") / "fof2.dat", ""); },
     [](TForm1& f) { f.N1->trigger(); }, "",
     [](const Database&, Window& w) {
         // The year list is untouched and promises 1975 and 1976, 365 + 366 = 731 days, while the
         // data file holds none of them.
         EXPECT_THAT(MemoLines(*w.form).join("\n").toStdString(), HasSubstr("прочитано суток 0 из 731"));
         EXPECT_EQ(w->Chart1->Series(0).Count(), 0);
     }},
    {"year list with a stray fourth number",
     [](const Database& db) { db.WriteYearList("ST187", "1975 1 2 99\n1976 3 4\n"); },
     [](TForm1& f) { f.N1->trigger(); }, "",
     [](const Database&, Window& w) {
         // The seven numbers are read as triples without regard to line ends: "1975 1 2", then "99
         // 1976 3". The last 4 is left without partners and gives no third year.
         EXPECT_EQ(w->StationStore().YearCount, 2);
         EXPECT_EQ(w->StationStore().Years[1], 99); // the scan takes "99 1976 3" as the second triple
         EXPECT_THAT(MemoLines(*w.form).join("\n").toStdString(), HasSubstr("\n99 1976 3\n"));
     }},
    {"year list with negative and huge years",
     [](const Database& db) { db.WriteYearList("ST187", "-5 0 0\n2147483647 0 0\n1975 0 0\n"); },
     [](TForm1& f) {
         // Draws and exports with CheckAllMon on, then draws again with it off, so that the
         // negative year left in the list passes through both ways of choosing data.
         f.CheckAllMon->setChecked(true);
         f.N1->trigger();
         f.N2->trigger();
         f.CheckAllMon->setChecked(false);
         f.N1->trigger();
     },
     "",
     [](const Database&, Window& w) {
         // The one year kept is -5, which is within the range. The list ends at the huge year, so
         // the good 1975 on the line after it is not taken either.
         EXPECT_EQ(w->StationStore().YearCount, 1); // a year past 9999 ends the list
         EXPECT_THAT(MemoLines(*w.form).join("\n").toStdString(),
                     HasSubstr("год 2147483647 вне диапазона -9999…9999: список окончен на нём"));
     }},
    {"year past the int range", [](const Database& db) { db.WriteYearList("ST187", "1975 0 0\n99999999999 0 0\n"); },
     nullptr, "", [](const Database&, Window& w) { EXPECT_EQ(w->StationStore().YearCount, 1); }},
    {"latitude below -90",
     [](const Database& db) {
         auto stations = Stations(188);
         stations[100].latitude = -91;
         db.WriteCatalogue(stations);
     },
     nullptr, "",
     [](const Database&, Window& w) {
         // Index 100 is record 101, counted from one. Reading ends at the bad record and keeps the
         // 100 before it; skipping just that record would have left 187. The default station is
         // cut off as well, yet no error is shown.
         EXPECT_EQ(w->ListBox1->count(), 100);
         EXPECT_THAT(MemoLines(*w.form).join("\n").toStdString(),
                     HasSubstr("запись 101: широта «-91.00» не число от -90 до 90"));
     }},
    {"code with a slash",
     [](const Database& db) {
         auto stations = Stations(188);
         stations[187].code = "../ST187";
         db.WriteCatalogue(stations);
     },
     nullptr, "Код станции «../ST187» не годится как имя папки", nullptr},
    {"code with a blank",
     [](const Database& db) {
         auto stations = Stations(188);
         stations[50].code = "AB 12";
         db.WriteCatalogue(stations);
     },
     nullptr, "", [](const Database&, Window& w) { EXPECT_EQ(w->ListBox1->count(), 50); }},
    {"infinity and NaN in the cube",
     [](const Database& db) {
         // Day 3 is infinite and day 4 is NaN at every hour, with finite values around them, so
         // there is still something to draw and fit.
         db.WriteStation("ST187", {1975}, [](int, int, int d, int h) {
             return d == 3 ? kInf : d == 4 ? NAN : 5.0f + 0.1f * d + h;
         });
     },
     [](TForm1& f) {
         // Three drawings over the same bad values, with one month and hour and then with all of
         // them. RunCase accepts a single message, so a drawing must not repeat the warning.
         f.N1->trigger();
         f.CheckAllMon->setChecked(true);
         f.CheckAllTime->setChecked(true);
         f.N1->trigger();
         f.RedrawCharts();
     },
     "есть бесконечность, NaN", nullptr},
    {"infinity and NaN in the flux: days without a flux, left out of the fit",
     [](const Database&) {
         Database::AppendFlux({{1975, 1, 2, kInf}, {1975, 1, 3, NAN}});
     },
     [](TForm1& f) {
         f.RedrawCharts();
         f.N1->trigger();
     },
     "",
     [](const Database&, Window& w) {
         // January has 31 days in 1975 and in 1976, so 62 points less the two days spoilt give 60.
         // The appended records count although the good flux already has values for those days.
         EXPECT_EQ(w->Chart2->Series(0).Count(), 60);
         EXPECT_EQ(w->Chart2->Series(1).Count(), 2);
     }},
    {"station folder gone before the table", [](const Database& db) { (void)db; },
     [](TForm1& f) {
         // The path is relative to the database folder, the current one, and the expected message
         // quotes it in the same form. The folder is moved back before the command returns, since
         // RunCase then looks for the earlier files in it.
         const fs::path folder = "../../base58/ST187";
         fs::rename(folder, "../../base58/ST187-away");
         f.N3->trigger();
         fs::rename("../../base58/ST187-away", folder);
     },
     "Не удалось записать файл «../../base58/ST187/ST187fof2_reg.txt»", nullptr},
    {"export over a folder", [](const Database& db) { fs::create_directory(db.StationDir("ST187") / "fof2_m01.txt"); },
     [](TForm1& f) {
         // With CheckAllTime on, the export's name has no hour part, so it meets the folder made
         // by spoil under that name.
         f.CheckAllTime->setChecked(true);
         f.N2->trigger();
     },
     "«../../base58/ST187/fof2_m01.txt»: это папка, а не файл", nullptr},
};

} // namespace

TEST(BadInput, WindowMeetsEachWithAMessage)
{
    for (const Case& c : kCases)
        RunCase(c);
}

// The opening read on a thread of its own, as the program does while Qt starts,
// gives the window that reads it itself: the same messages, lines, stations,
// flux points and loaded station, whichever step fails.
TEST(BadInput, OpeningReadInTheBackgroundGivesTheSameWindow)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Database db;
        WriteGood(db);
        c.spoil(db);
        Window itself;
        Window background(TForm1::ReadOpeningInBackground());
        // The whole lists are compared, so the order of the errors has to agree as well as their
        // texts, although one window had its files read on another thread.
        EXPECT_EQ(background.errors, itself.errors);
        EXPECT_EQ(MemoLines(*background.form), MemoLines(*itself.form));
        // A difference in number stops the test here, because the loop below uses the same index
        // in both lists.
        ASSERT_EQ(background->ListBox1->count(), itself->ListBox1->count());
        for (int i = 0; i < itself->ListBox1->count(); ++i)
            EXPECT_EQ(background->ListBox1->item(i)->toolTip(), itself->ListBox1->item(i)->toolTip());
        EXPECT_EQ(background->ListBox1->ItemIndex(), itself->ListBox1->ItemIndex());
        const TChartSeries& flux = background->Chart3->Series(0);
        ASSERT_EQ(flux.Count(), itself->Chart3->Series(0).Count());
        // The comparison is exact, as both windows read the same files. A NaN coordinate would
        // fail it too, since NaN is not equal to itself.
        for (int i = 0; i < flux.Count(); ++i)
            ASSERT_TRUE(flux.X(i) == itself->Chart3->Series(0).X(i) && flux.Y(i) == itself->Chart3->Series(0).Y(i));
        EXPECT_EQ(background->Chart3->Minimum(), itself->Chart3->Minimum());
        EXPECT_EQ(background->Chart3->Maximum(), itself->Chart3->Maximum());
        const Store& a = background->StationStore();
        const Store& b = itself->StationStore();
        EXPECT_EQ(a.LoadedStation, b.LoadedStation);
        EXPECT_EQ(a.YearCount, b.YearCount);
        // Bytes are compared because the case with NaN hours would fail a comparison by value even
        // when both stores agree. The sizeof covers the whole data only while Hourly is an array,
        // not a pointer.
        EXPECT_EQ(std::memcmp(a.Hourly, b.Hourly, sizeof a.Hourly), 0);
    }
}

TEST(BadInput, UnwritableStationFolderKeepsTheEarlierTable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    RunCase({"read-only station folder",
             [](const Database& db) {
                 // Reading and entering the folder stay allowed, so the station still loads
                 // without an error and the one message comes from N3. The check at the end gives
                 // the permissions back before RunCase goes on to use the folder.
                 fs::permissions(db.StationDir("ST187"), fs::perms::owner_read | fs::perms::owner_exec);
             },
             [](TForm1& f) { f.N3->trigger(); }, "«../../base58/ST187/ST187fof2_reg.txt»: нет доступа",
             [](const Database& db, Window&) { fs::permissions(db.StationDir("ST187"), fs::perms::owner_all); }});
}
