// fof2db — GPL-3.0-or-later
#include "window_support.h"

#include "archive/new_database.h"
#include "archive/station_import.h"

#include "ui/import_dialog.h"
#include "ui/main_frame.h"
#include "ui/window_error.h"

#include "store/paths.h"
#include "store/error.h"
#include "support/fixture.h"
#include "store/flux_file.h"
#include "support/process.h"

#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <set>
#include <tuple>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2;
using namespace fof2::test;

namespace {

// Days of the bundled flux record with a positive value.
int PositiveFluxDays(const std::filesystem::path& file)
{
    // The file is read as raw FluxDay records, so it must have the layout that the struct has in
    // memory. A file that can't be opened gives 0.
    std::ifstream in(file, std::ios::binary);
    FluxDay record{};
    int count = 0;
    // A record cut short at the end fails the read and is not counted. The comparison adds 1 or 0,
    // so days with a value of zero or below are skipped, as they are in the chart that this count
    // is compared with.
    while (in.read(reinterpret_cast<char*>(&record), sizeof record))
        count += record.value > 0;
    return count;
}

// The tool's lines arrive as UTF-8 bytes, and fromStdString decodes them as such. The Cyrillic
// words would not compare equal to the text of Memo1 otherwise.
QStringList ToQt(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const auto& line : lines)
        list << QString::fromStdString(line);
    return list;
}

} // namespace

// Only the constructor and show() have run when these checks begin, so they fix what a user sees
// before the first click: the lists, the loaded station, its lines in Memo1 and the three charts.
TEST(Window, StartUpState)
{
    InDirectory in(FOF2DB_SMALL_DB);
    Window w;
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    EXPECT_EQ(w->ListBox1->count(), 208);
    // Row 187 is chosen at start-up, and LoadedStation must agree with it: the row in ListBox1 is
    // also the index of the station in the store.
    EXPECT_EQ(w->ListBox1->ItemIndex(), 187);
    EXPECT_EQ(w->ListBox1->item(187)->text().toStdString(), w->StationStore().StationCode[187]);
    EXPECT_EQ(w->ListBox2->ItemIndex(), 0);
    EXPECT_EQ(w->ListBox3->ItemIndex(), 0);
    EXPECT_EQ(w->StationStore().LoadedStation, 187);
    for (QCheckBox* box : {w->CheckMon, w->CheckAllMon, w->CheckTime, w->CheckAllTime, w->CheckLati})
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();

    // Memo1 holds exactly the lines the command-line tool prints for the station in its working folder,
    // before the lines of the further characteristics it holds ("foE, MHz: лет 2, часов 8760").
    const auto info = RunProcess(FOF2DB_CLI, {"info", "--index", "187"});
    ASSERT_EQ(info.status, 0);
    std::vector<std::string> windowLines = SplitLines(info.out);
    const auto held = testing::MatchesRegex("[A-Za-z0-9']+(, MHz|, km)?: лет [0-9]+, часов [0-9]+");
    // testing::Value turns the matcher's verdict into a bool. MatchesRegex asks for the whole line
    // to match, so a line that merely contains such words stays in the list.
    std::erase_if(windowLines, [&](const std::string& line) { return testing::Value(line, held); });
    // If the pattern stopped matching the tool's lines, nothing would be erased. This check tells
    // that apart from a real difference between the window and the tool.
    EXPECT_LT(windowLines.size(), SplitLines(info.out).size()); // the demo's station 187 holds them
    EXPECT_EQ(MemoLines(*w.form), ToQt(windowLines));

    TChartSeries& flux = w->Chart3->Series(0);
    // The series has one point for each day with a positive flux, counted here straight from the
    // file, so a day dropped or drawn twice changes the number.
    EXPECT_EQ(flux.Count(), PositiveFluxDays("f107.bin"));
    // The x values are years with a fraction, and the first day of 1958 falls on 1958.0 exactly.
    EXPECT_EQ(flux.X(0), 1958.0);
    EXPECT_EQ(flux.Colour(0), kBlue);
    EXPECT_EQ(w->Chart3->Minimum(), 1958);
    EXPECT_EQ(w->Chart3->Maximum(), 2027);
    EXPECT_EQ(w->Chart3->Series(1).Count(), 0);
    EXPECT_EQ(w->Chart1->Series(0).Count(), 0);

    // Start-up ends with the latitude distribution at step 5.
    EXPECT_EQ(w->ListBox4->count(), 36);
    // Step 5 cuts 180 degrees into 36 bands, and row i begins at -90 + 5i. Row 18 therefore begins
    // at the equator and reads "0 : 5", and row 0 reads "-90 : -85".
    EXPECT_EQ(w->ListBox4->ItemIndex(), 18);
    EXPECT_EQ(w->ListBox4->item(18)->text(), "0 : 5");
    EXPECT_EQ(w->ListBox4->item(0)->text(), "-90 : -85");
    EXPECT_EQ(w->Chart2->Title(), "Распределение количества станций по широте");
    const TChartSeries& counts = w->Chart2->Series(1);
    ASSERT_EQ(counts.Count(), 36);
    double total = 0;
    for (int i = 0; i < counts.Count(); ++i)
        total += counts.Y(i);
    // The bands together must hold all 208 stations of the catalogue. One left out, or counted in
    // two bands because it lies on a shared edge, would change the sum.
    EXPECT_EQ(total, 208);
    EXPECT_EQ(counts.X(0), -90);
    EXPECT_EQ(counts.Colour(0), kRed);
    EXPECT_EQ(w->Chart2->Series(0).Count(), 0);
    // Drawn as bars over the bands, centred on them, in place of the series' line.
    QCPBars* bars = nullptr;
    // The bars are found by type, since qobject_cast gives null for the graphs. The search stops
    // at the first hit, and the assertion after it guards the uses of the pointer below.
    for (int i = 0; i < w->Chart2->plottableCount() && !bars; ++i)
        bars = qobject_cast<QCPBars*>(w->Chart2->plottable(i));
    ASSERT_NE(bars, nullptr);
    EXPECT_TRUE(bars->visible());
    EXPECT_FALSE(w->Chart2->graph(1)->visible());
    EXPECT_EQ(bars->width(), 5);
    ASSERT_EQ(bars->data()->size(), 36);
    // A bar stands at the middle of its band while the series keeps the lower edge: the first band
    // has x = -90 in the series and -90 + 2.5 = -87.5 as the key of its bar.
    EXPECT_EQ(bars->data()->at(0)->key, -87.5);
    EXPECT_EQ(bars->data()->at(18)->value, counts.Y(18));
    // A fit in Chart2 hides them and draws its line again.
    w->ListBox2->SetItemIndex(2);
    // The rows count from zero but the two lists do not begin alike: row 2 of ListBox2 is month 3,
    // while row 12 of ListBox3 is hour 12.
    w->ListBox3->SetItemIndex(12);
    w->N1->trigger();
    EXPECT_FALSE(bars->visible());
    EXPECT_TRUE(w->Chart2->graph(1)->visible());
}

// Every expected place is written out in pixels, so moving a control means changing the table here
// as well. The captions, the menu order and the kinds of the chart series are fixed in the same
// test.
TEST(Window, Layout)
{
    InDirectory in(FOF2DB_SMALL_DB);
    Window w;
    EXPECT_EQ(w->windowTitle(), "База данных fof2");
    EXPECT_EQ(w->size(), QSize(1006, 627));
    EXPECT_EQ(w->minimumSize(), QSize(1006, 627)); // the layout's size is the least
    struct Place {
        QWidget* widget;
        QWidget* parent;
        QRect geometry;
    };
    // Each rectangle is relative to the parent named in its row. CheckMon at 8, 8 in Panel1, which
    // stands at 8, 24 in GroupBox1 at 320, 8, is thus at 336, 40 in the window.
    const Place places[] = {
        {w->ListBox1, w.form.get(), {8, 8, 65, 577}},       {w->Memo1, w.form.get(), {80, 8, 225, 537}},
        {w->GroupBox1, w.form.get(), {320, 8, 273, 257}},   {w->Panel1, w->GroupBox1, {8, 24, 81, 225}},
        {w->CheckMon, w->Panel1, {8, 8, 65, 17}},           {w->ListBox2, w->Panel1, {8, 32, 65, 161}},
        {w->CheckAllMon, w->Panel1, {8, 200, 65, 17}},      {w->Panel2, w->GroupBox1, {96, 24, 81, 225}},
        {w->CheckTime, w->Panel2, {8, 8, 65, 17}},          {w->ListBox3, w->Panel2, {8, 32, 57, 161}},
        {w->CheckAllTime, w->Panel2, {8, 200, 65, 17}},     {w->Panel3, w->GroupBox1, {176, 24, 89, 225}},
        {w->CheckLati, w->Panel3, {8, 8, 65, 17}},          {w->Label4, w->Panel3, {8, 32, 20, 13}},
        {w->ComboBox1, w->Panel3, {40, 26, 41, 21}},        {w->ListBox4, w->Panel3, {8, 56, 73, 161}},
        {w->RadioGroup1, w.form.get(), {592, 4, 250, 33}},  {w->Chart1, w.form.get(), {320, 264, 681, 209}},
        {w->Chart2, w.form.get(), {597, 40, 404, 225}},     {w->Chart3, w.form.get(), {317, 472, 676, 153}},
        {w->ProgressBar1, w.form.get(), {8, 600, 305, 17}}, {w->Button3, w.form.get(), {168, 560, 75, 25}},
    };
    // A caption's control may be wider than its place, as its text needs in the desktop's font.
    const std::set<QWidget*> widened = {w->CheckMon,  w->CheckAllMon, w->CheckTime, w->CheckAllTime,
                                        w->CheckLati, w->Label4,      w->Button3};
    // The parent is checked first, because the same coordinates under another parent would be
    // another place on the screen.
    for (const Place& p : places) {
        EXPECT_EQ(p.widget->parentWidget(), p.parent) << p.widget->metaObject()->className();
        // Controls outside the widened set must match their rectangle exactly, and the loop goes
        // on to the next one. The rest keep their corner and height and may only grow to the
        // right.
        if (!widened.count(p.widget)) {
            EXPECT_EQ(p.widget->geometry(), p.geometry) << p.widget->metaObject()->className();
            continue;
        }
        EXPECT_EQ(p.widget->pos(), p.geometry.topLeft()) << p.widget->metaObject()->className();
        EXPECT_EQ(p.widget->height(), p.geometry.height()) << p.widget->metaObject()->className();
        EXPECT_GE(p.widget->width(), p.geometry.width()) << p.widget->metaObject()->className();
    }
    EXPECT_EQ(w->GroupBox1->title(), "Фильтр");
    EXPECT_EQ(w->CheckMon->text(), "месяцы");
    EXPECT_EQ(w->CheckTime->text(), "время");
    EXPECT_EQ(w->CheckLati->text(), "широта");
    EXPECT_EQ(w->CheckAllMon->text(), "Все");
    EXPECT_EQ(w->CheckAllTime->text(), "Все");
    EXPECT_EQ(w->Label4->text(), "Шаг");
    EXPECT_EQ(w->Button3->text(), "Очистить");
    EXPECT_EQ(w->ListBox2->count(), 12);
    EXPECT_EQ(w->ListBox2->item(0)->text(), "1");
    EXPECT_EQ(w->ListBox2->item(11)->text(), "12");
    EXPECT_EQ(w->ListBox3->count(), 24);
    EXPECT_EQ(w->ListBox3->item(23)->text(), "23");
    QStringList steps;
    for (int i = 0; i < w->ComboBox1->count(); ++i)
        steps << w->ComboBox1->itemText(i);
    // Each of these steps divides 180 without a remainder, so bands counted from -90 end exactly
    // at 90: step 30 gives 6 of them and step 2 gives 90.
    EXPECT_EQ(steps, QStringList({"2", "3", "5", "6", "9", "10", "15", "30"}));
    EXPECT_EQ(w->ComboBox1->currentText(), "5");
    EXPECT_TRUE(w->ComboBox1->isEditable());
    // The order of the buttons matters beyond their looks, since handlers and tests address the
    // quantity by this index: 0 for fof2 and 3 for rfof2.
    EXPECT_EQ(w->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(w->RadioGroup1->Button(0)->text(), "fof2");
    EXPECT_EQ(w->RadioGroup1->Button(1)->text(), "Ne");
    EXPECT_EQ(w->RadioGroup1->Button(2)->text(), "dfof2");
    EXPECT_EQ(w->RadioGroup1->Button(3)->text(), "rfof2");
    EXPECT_EQ(w->ProgressBar1->minimum(), 0);
    EXPECT_EQ(w->ProgressBar1->maximum(), 100);

    QStringList captions;
    for (QAction* action : w->PopupMenu1->actions())
        captions << action->text();
    // A separator is an action with an empty text, so the empty entries fix where the groups
    // break. They also count in the index of the entries that follow them.
    EXPECT_EQ(captions, QStringList({"Просмотр",
                                     "Сохранить в файле",
                                     "Регрессия по месяцам и местному времени",
                                     "Регрессия по всем станциям по широте",
                                     "Распределение  количества станций по широте",
                                     "",
                                     "Открыть базу…",
                                     "Новая база…",
                                     "Создать демонстрационную базу…",
                                     "Импорт станции…",
                                     "Импорт индексов…",
                                     "",
                                     "Анализ регрессии…",
                                     "Найти станцию…",
                                     "Карта станций…",
                                     "Атлас трендов…",
                                     "Наложенные эпохи бурь…",
                                     "Модель…",
                                     "Модель на графике foF2",
                                     "hmF2 из M(3000)F2",
                                     "",
                                     "Язык окна: English"}));
    EXPECT_EQ(w->OpenAction->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(w->Chart1->xAxis->label(), "Год");
    EXPECT_EQ(w->Chart1->yAxis->label(), "foF2, МГц");
    EXPECT_EQ(w->Chart3->yAxis->label(), "F10.7, с.е.п.");
    EXPECT_EQ(w->Chart2->xAxis->label(), "Широта, °"); // the distribution of start-up
    // The dots and the degree signs are matched literally. The station's name is left open by
    // ".+", while the code and the two coordinates must be those of row 187.
    EXPECT_THAT(w->ListBox1->item(187)->toolTip().toStdString(),
                testing::MatchesRegex("RO556 — .+, широта 55\\.50°, долгота 37\\.30°"));
    EXPECT_THAT(w->GroupBox1->toolTip().toStdString(), testing::HasSubstr("меню правой кнопки мыши"));
    // Pointers are compared here, not captions, so an action built anew with the same text would
    // not pass.
    EXPECT_EQ(w->PopupMenu1->actions()[0], w->N1);
    EXPECT_EQ(w->PopupMenu1->actions()[4], w->N5);

    using Kind = TChartSeries::Kind;
    // Other code reaches the series by index, so their number and kinds are fixed here. Chart1
    // begins with one series, and the model's line comes later as Series(1).
    EXPECT_EQ(w->Chart1->SeriesCount(), 1);
    EXPECT_EQ(w->Chart1->Series(0).kind(), Kind::Line);
    EXPECT_EQ(w->Chart2->SeriesCount(), 2);
    EXPECT_EQ(w->Chart2->Series(0).kind(), Kind::Point);
    EXPECT_EQ(w->Chart2->Series(1).kind(), Kind::Line);
    EXPECT_EQ(w->Chart3->SeriesCount(), 2);
    EXPECT_EQ(w->Chart3->Series(0).kind(), Kind::Line);
    EXPECT_EQ(w->Chart3->Series(1).kind(), Kind::Point);
}

// Clearing touches the text alone. The test takes the start-up state as its reference and then
// compares with it after the button and after each click on a station.
TEST(Window, ClearButtonAndStationClicks)
{
    InDirectory in(FOF2DB_SMALL_DB);
    Window w;
    const QStringList start = MemoLines(*w.form);
    const int fluxPoints = w->Chart3->Series(0).Count();
    QTest::mouseClick(w->Button3, Qt::LeftButton);
    EXPECT_EQ(w->Memo1->toPlainText(), "");
    // The selection and the flux chart stay as they were, so an empty Memo1 does not mean that no
    // station is loaded.
    EXPECT_EQ(w->ListBox1->ItemIndex(), 187);
    EXPECT_EQ(w->Chart3->Series(0).Count(), fluxPoints);

    // Clicking the selected station again reloads it and writes its lines anew.
    ClickItem(w->ListBox1, 187);
    // Equality with the lines of the start shows two things: a click on the row already selected
    // still loads the station, and its lines replace the old ones instead of following them.
    EXPECT_EQ(MemoLines(*w.form), start);

    ClickItem(w->ListBox1, 3);
    EXPECT_EQ(w->ListBox1->ItemIndex(), 3);
    EXPECT_EQ(w->StationStore().LoadedStation, 3);
    // The first line of Memo1 is the station's name from the store, so it shows that the text
    // belongs to the station clicked.
    EXPECT_EQ(MemoLines(*w.form)[0].toStdString(), w->StationStore().StationName[3]);
    EXPECT_TRUE(w.errors.isEmpty());
}

TEST(Window, StartUpErrorsAreShownAndTheWindowStillOpens)
{
    Database db;
    // The catalogue must reach row 187, the station loaded at start-up. With 208 entries the row
    // exists, and the failure comes from its files and not from the list.
    db.WriteCatalogue(Stations(208));
    db.WriteFluxYears(1958, 1960, [](int, int, int) { return 90.0f; });
    Window w; // no station folders at all
    // The assertion guards the access to the first message below. One message is expected in all:
    // the failed load of a station does not set off further ones.
    ASSERT_EQ(w.errors.size(), 1);
    // The path is relative to the working folder: two levels up, then base58 and the folder of the
    // station. The missing file named is that of ST187, the station of the start.
    EXPECT_EQ(w.errors[0], "Не удалось открыть файл «../../base58/ST187/fof2.log»: файл или папка не найдены.");
    EXPECT_EQ(w->ListBox1->count(), 208);
    // The value -1 stands for no loaded station. A failed load must not leave the index of the
    // station that was asked for.
    EXPECT_EQ(w->StationStore().LoadedStation, -1);
    EXPECT_GT(w->Chart3->Series(0).Count(), 0); // the flux record is still drawn
    EXPECT_TRUE(w->isVisible());
}

// Neither condition is an error here: a catalogue of fewer than 208 stations is told in Memo1, and
// a flux record without a positive value leaves its chart empty.
TEST(Window, ShortCatalogueAndEmptyFluxAreTold)
{
    Database db;
    db.WriteCatalogue(Stations(3));
    db.WriteFluxYears(1958, 1960, [](int, int, int) { return 0.0f; });
    Window w;
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    EXPECT_EQ(w->ListBox1->count(), 3);
    // With three stations there is no row 187 to select, so nothing is selected and no station
    // file is opened, and the list of errors stays empty.
    EXPECT_EQ(w->ListBox1->ItemIndex(), -1);
    EXPECT_THAT(MemoLines(*w.form).join("\n").toStdString(), testing::HasSubstr("загружено станций 3 из 208"));
    EXPECT_EQ(w->Chart3->Minimum(), 0); // no positive flux: the design range stays
    EXPECT_EQ(w->Chart3->Maximum(), 25);
}

TEST(Window, StationLinesInViewAndTheLogSaved)
{
    Database db;
    // A catalogue of 188 entries is the shortest that has a row 187. The files are written for
    // ST005 alone, and errors from the start are not looked at here.
    db.WriteCatalogue(Stations(188));
    db.WriteFluxYears(1958, 1960, [](int, int, int) { return 100.0f; });
    std::vector<int> years;
    // The years 1958 to 2013 make 56 lines, more than the 537 pixels of Memo1 can show at its
    // design height, so the scroll bar gets a range.
    for (int y = 1958; y < 2014; ++y)
        years.push_back(y);
    db.WriteStation("ST005", years, [](int, int, int, int) { return 0.0f; }); // 56 year lines
    Window w;
    ClickItem(w->ListBox1, 5);
    EXPECT_GT(w->Memo1->verticalScrollBar()->maximum(), 0); // more lines than the pane shows
    // Adding text would leave a pane scrolled to its end. After a station is loaded the view has
    // to be back at the top, where the name stands.
    EXPECT_EQ(w->Memo1->verticalScrollBar()->value(), 0);
    // The name is refused with an exception although the user chose it, so callers of SaveLog must
    // be ready to catch one. An ordinary name in the same folder is written.
    EXPECT_THROW(w->SaveLog("coord.txt"), fof2::Fof2Error); // never over a file of the database
    w->SaveLog("journal.txt");
    const auto lines = ReadLines("journal.txt");
    EXPECT_EQ(lines.at(0), w->StationStore().StationName[5]);
    // The saved log has one line in the file for each line in the pane, so neither wrapping nor an
    // additional empty line at the end changes the count.
    EXPECT_EQ(static_cast<int>(lines.size()), MemoLines(*w.form).size());
}

// One window goes through the whole path: no database, then a demo made and opened, then an import
// into it. Each step relies on the state the one before it left.
TEST(Window, OpensAnotherDatabaseAndImportsIntoIt)
{
    Database db; // an empty folder: no database
    Window w;
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_THAT(w.errors[0].toStdString(), testing::HasSubstr("нет базы данных"));
    // The start panel, over the charts, offers the three ways to a database.
    EXPECT_TRUE(w->StartPanel->isVisible());
    // The count is asserted before a button is taken by index, since reading past the end of the
    // vector would be undefined.
    ASSERT_EQ(w->StartPanel->Buttons.size(), 3u);
    EXPECT_EQ(w->StartPanel->Buttons[1]->text(), "Создать демонстрационную базу…");
    EXPECT_THAT(w->StartPanel->Message->text().toStdString(), testing::HasSubstr("нет базы данных"));
    const std::filesystem::path demo = db.Root() / "demo";
    // The call both makes the database and opens it: the panel goes away, and the title, the list,
    // the station and the flux record all change without another call.
    w->CreateDemoDatabase(QString::fromStdString(demo.string()), fof2::demo::Size::Small);
    EXPECT_FALSE(w->StartPanel->isVisible());
    // The title and the remembered folder hold the resolved path. Without canonical(), a temporary
    // folder reached through a symbolic link would give another spelling and fail the comparison.
    const std::string work = std::filesystem::canonical(demo / "home" / "fof2db").string();
    EXPECT_EQ(w->windowTitle().toStdString(), "База данных fof2 — " + work);
    EXPECT_EQ(w->ListBox1->count(), 208);
    EXPECT_EQ(w->StationStore().LoadedStation, 187);
    // The flux record has a value a day, and 20000 days are about 55 years, so a record cut short
    // would not reach this number.
    EXPECT_GT(w->Chart3->Series(0).Count(), 20000);
    // The folder is kept in the settings, which the main function of the tests places in a
    // directory made for this process, so a user's own settings stay untouched.
    EXPECT_EQ(TForm1::LastFolder().toStdString(), work);

    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // written and closed before the import reads it.
    std::ofstream(db.Root() / "new.csv") << "time,foF2\n2030-03-01T12:00,6.5\n2030-03-02T12:00,7.5\n";
    const std::string code = w->StationStore().StationCode[5];
    w.errors.clear();
    // The code is taken from the open catalogue, so the request needs no name or coordinates. Only
    // a station new to the database has to bring them.
    w->ImportStation({.code = code, .files = {db.Root() / "new.csv"}});
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    const QStringList memo = MemoLines(*w.form);
    // The two last lines are read below, so at least two have to be there. Counting from the end
    // leaves the text before the import out of the check.
    ASSERT_GE(memo.size(), 2);
    EXPECT_THAT(
        memo[memo.size() - 2].toStdString(),
        testing::MatchesRegex(code + " [0-9]+–2030 лет [0-9]+: часов импортировано 2, заменено 0; пропущено: нет"));
    // The summary names the folder it wrote.
    EXPECT_EQ(memo.last().toStdString(),
              "записано в " + (std::filesystem::path(work).parent_path().parent_path() / "base58" / code).string());
    // A 209th station is refused, and the window says so.
    w.errors.clear();
    // The demo's catalogue already has all 208 places taken. The request names the new station in
    // full, so the refusal can only come from the lack of room and not from missing details.
    fof2::ImportRequest more{.code = "NEW01", .files = {db.Root() / "new.csv"}};
    more.station.station = fof2::NewStation{"Somewhere", 10, 20};
    EXPECT_THROW(w->ImportStation(more), fof2::Fof2Error);
}

// Request() turns the boxes into the same ImportRequest that the importer takes. The test reads it
// with the boxes untouched and again after they are filled in.
TEST(Window, ImportDialogAsksWhatTheCommandLineWould)
{
    Window w;
    TImportDialog dialog(w.form.get());
    EXPECT_THROW(dialog.Request(), WindowError); // no file
    dialog.Files->addItem("listing.txt");
    fof2::ImportRequest request = dialog.Request(); // by default: the code, column and scores of the listing
    EXPECT_EQ(request.code, "");
    // An untouched box has to stay distinct from a chosen value: the column is an empty optional,
    // not 0, which leaves the choice to the importer.
    EXPECT_FALSE(request.listing.column.has_value());
    EXPECT_EQ(request.listing.minCs, 0);
    dialog.Column->setValue(3);
    dialog.MinCs->setValue(-1);
    // Blanks around a typed or pasted code are cut off, so " HO54K " becomes "HO54K". Kept, they
    // would make a code that matches no station.
    dialog.Code->setText(" HO54K ");
    request = dialog.Request();
    EXPECT_EQ(request.code, "HO54K");
    EXPECT_EQ(request.listing.column, 3);
    EXPECT_EQ(request.listing.minCs, -1);
    // The station code's hint is shown whole, not clipped (its frame and margins take some 16 px).
    dialog.layout()->activate();
    // The dialog is never shown in this test, so its layout has to be activated by hand before the
    // widths mean anything. The width needed is measured in the font in use, not fixed in pixels.
    EXPECT_GE(dialog.Code->width(), dialog.Code->fontMetrics().horizontalAdvance(dialog.Code->placeholderText()) + 16);
}

TEST(Program, StartsInTheFolderOpenedLast)
{
    QSettings().setValue("lastFolder", QString(FOF2DB_SMALL_DB));
    // The program started below is another process and reads the settings from disk. sync() writes
    // them out first, and the child finds them because it inherits XDG_CONFIG_HOME.
    QSettings().sync();
    // A folder without a database is where the program starts. No folder is given on its command
    // line, so status 0 can only come from the remembered one.
    Database empty;
    const auto folder = std::filesystem::current_path();
    const auto shot = RunProcess(FOF2DB_GUI, {"--screenshot", (folder / "shot.png").string()});
    EXPECT_EQ(shot.status, 0) << shot.err;
}

// The exit status tells the kinds of outcome apart: 0 for success, 1 when the work itself failed,
// and 2 when the options make no sense together.
TEST(Program, ScreenshotHelpAndVersion)
{
    const auto folder = fof2::test::MakeTemporaryFolder("fof2db-shot");
    const auto file = folder / "shot.png";
    const auto shot = RunProcess(FOF2DB_GUI, {"--screenshot", file.string(), FOF2DB_SMALL_DB});
    ASSERT_EQ(shot.status, 0) << shot.err;
    const QImage image(QString::fromStdString(file.string()));
    // The picture has the size of the layout, so the window is drawn at its design size whatever
    // the screen.
    EXPECT_EQ(image.size(), QSize(1006, 627));
    // A start-up that failed still gives its picture, and a status that says so.
    const auto failed = RunProcess(FOF2DB_GUI, {"--screenshot", file.string(), folder.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_THAT(failed.err, testing::HasSubstr("» нет базы данных (каталога станций coord.txt)"));
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(1006, 627));
    // The folder "no" does not exist, and the program must not make it. The message has to name
    // the file and the cause, not merely report a failure.
    const auto unwritable =
        RunProcess(FOF2DB_GUI, {"--screenshot", (folder / "no" / "shot.png").string(), FOF2DB_SMALL_DB});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_THAT(unwritable.err, testing::HasSubstr("shot.png»: файл или папка не найдены"));

    // The start-up alone, to the window's first paint.
    EXPECT_EQ(RunProcess(FOF2DB_GUI, {"--first-paint", FOF2DB_SMALL_DB}).status, 0);
    const auto firstPaintFailed = RunProcess(FOF2DB_GUI, {"--first-paint", folder.string()});
    EXPECT_EQ(firstPaintFailed.status, 1);
    EXPECT_THAT(firstPaintFailed.err, testing::HasSubstr("» нет базы данных (каталога станций coord.txt)"));
    // Both options say when the program should end, so giving the two together is an error of use.
    EXPECT_EQ(RunProcess(FOF2DB_GUI, {"--first-paint", "--screenshot", file.string()}).status, 2);
    std::filesystem::remove_all(folder);

    const auto version = RunProcess(FOF2DB_GUI, {"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output has to match: the name, three numbers and one line end, with nothing before
    // or after them.
    EXPECT_THAT(version.out, testing::MatchesRegex("fof2db [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    // The help: Russian, or English when asked for or when the locale's messages are.
    struct Help {
        std::vector<std::string> args, environment;
        const char* first;
    };
    // The rows fix the order of preference: --lang comes first, then the language of the locale,
    // and Russian when neither speaks. The last row shows the option winning over an English
    // locale.
    const Help helps[] = {{{"--help"}, {}, "Использование: fof2db [--lang ru|en]"},
                          {{"--lang", "en", "--help"}, {}, "Usage: fof2db [--lang ru|en]"},
                          {{"--help"}, {"LANG=en_GB.UTF-8"}, "Usage: fof2db [--lang ru|en]"},
                          {{"--lang", "ru", "--help"}, {"LANG=en_GB.UTF-8"}, "Использование: fof2db [--lang ru|en]"}};
    for (const Help& h : helps) {
        const auto help = RunProcess(FOF2DB_GUI, h.args, h.environment);
        EXPECT_EQ(help.status, 0);
        EXPECT_THAT(help.out, testing::StartsWith(h.first));
        EXPECT_THAT(help.out, testing::HasSubstr("--screenshot FILE"));
    }
    const auto english = RunProcess(FOF2DB_GUI, {"--lang", "en", "--help"});
    // In UTF-8 the Cyrillic letters from А to п begin with the byte D0, so looking for that single
    // byte finds practically any Russian word.
    EXPECT_EQ(english.out.find("\xD0"), std::string::npos) << english.out; // no Russian word in it
    // --dpi stands without its value here, so the usage text comes through the error stream, and
    // it too follows the language asked for.
    EXPECT_THAT(RunProcess(FOF2DB_GUI, {"--lang", "en", "--dpi"}).err, testing::StartsWith("Usage: fof2db"));
    const auto missing = RunProcess(FOF2DB_GUI, {"/nonexistent-folder"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, testing::HasSubstr("«/nonexistent-folder»"));
}

// The saved picture is the window itself: the same pixels as the window drawn
// anew after the same steps, charts included.
TEST(Program, ScreenshotHasThePixelsOfTheWindow)
{
    // The program draws its picture in a process of its own, and the window below repeats the
    // steps in this one. The two agree only if the drawing depends on nothing but the data and the
    // choices.
    const auto folder = fof2::test::MakeTemporaryFolder("fof2db-shot");
    const auto file = folder / "shot.png";
    const auto shot = RunProcess(FOF2DB_GUI, {"--screenshot", file.string(), "--scene", "month", FOF2DB_SMALL_DB});
    ASSERT_EQ(shot.status, 0) << shot.err;
    // Both pictures are brought to one format before they are compared. A PNG may load in another
    // format than grab() gives, and the test is about the colours alone.
    const QImage saved = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    std::filesystem::remove_all(folder);

    InDirectory in(FOF2DB_SMALL_DB);
    Window w;
    // Row 2 and row 12 choose March and 12 h, which is what the scene "month" shows when no other
    // options are given.
    w->ListBox2->SetItemIndex(2);
    w->ListBox3->SetItemIndex(12);
    w->N1->trigger();
    // A chart may still have a redraw waiting. Drawing at once and then handling the pending
    // events brings the window to its final state before it is grabbed.
    w->RedrawCharts();
    QApplication::processEvents();
    const QImage drawn = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), drawn.size());
    // The differences are counted and checked once. A check of each pixel could print one message
    // for each of the 1006 x 627 = 630762 points.
    int differing = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            differing += saved.pixel(x, y) != drawn.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// All the runs come first and the files are examined afterwards. When a path is used by several
// successful cases, the checks see what the last of them wrote, so the order of the cases matters.
TEST(Program, FiguresFromTheCommandLineHaveTheirSizeOnPaper)
{
    const auto folder = fof2::test::MakeTemporaryFolder("fof2db-figure");
    const auto png = folder / "fit.png", pdf = folder / "fit.pdf", table = folder / "table.svg",
               band = folder / "band.svg", column = folder / "column.png", residuals = folder / "residuals.svg",
               other = folder / "other.png", series = folder / "series.svg", model = folder / "model.svg",
               stats = folder / "stats.svg", prev = folder / "prev.svg", english = folder / "english.svg",
               earth = folder / "earth.pdf", plain = folder / "plain.svg", cramped = folder / "cramped.png";
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 marks options that are wrong in themselves, and 1 a request that was understood but
    // could not be drawn. With step 10 there are 18 bands, numbered 0 to 17: band 14 begins at -90
    // + 140 = 50 and is drawn, while band 18 does not exist.
    const Case cases[] = {
        {{"--figure", png.string(), "--scene", "month", "--size", "160x100mm", "--dpi", "300"}, 0},
        {{"--figure", pdf.string(), "--scene", "band", "--size", "160x100mm"}, 0},
        {{"--figure", table.string(), "--scene", "table", "--size", "1200x800px", "--no-caption"}, 0},
        {{"--figure", png.string(), "--scene", "month", "--size", "160x100"}, 2},
        // A journal's column by name: its width, the height from the chart's proportions or given.
        {{"--figure", column.string(), "--scene", "month", "--size", "single", "--dpi", "300"}, 0},
        {{"--figure", pdf.string(), "--scene", "month", "--size", "double:110mm"}, 0},
        {{"--figure", png.string(), "--scene", "month", "--size", "triple"}, 2},
        {{"--figure", png.string(), "--scene", "month", "--station", "ZZ999"}, 1},
        {{"--figure", png.string()}, 2}, // no scene
        // A scene draws what its options name, and nothing else.
        {{"--figure", band.string(), "--scene", "band", "--step", "10", "--band", "14"}, 0},
        {{"--figure", png.string(), "--scene", "band", "--station", "RO556"}, 2},
        {{"--figure", png.string(), "--scene", "distribution", "--hour", "3"}, 2},
        {{"--figure", png.string(), "--scene", "band", "--step", "10", "--band", "18"}, 1},
        {{"--figure", png.string(), "--scene", "month", "--month", "3", "--month", "4"}, 2},
        {{"--dpi", "300", "--no-caption"}, 2}, // a figure's options without a figure
        {{"--station", "RO556"}, 2},
        // The quantity, the index and the analysis window's options, each where a scene takes it.
        {{"--figure", residuals.string(), "--scene", "residuals", "--years", "1958:1980", "--trend", "--median"}, 0},
        {{"--figure", other.string(), "--scene", "analysis", "--quantity", "dfof2", "--model", "quadratic"}, 0},
        {{"--figure", other.string(), "--scene", "residuals", "--trend=sen", "--phase", "rising"}, 0},
        {{"--figure", other.string(), "--scene", "analysis", "--model", "hysteresis", "--trend=two-step"}, 0},
        {{"--figure", other.string(), "--scene", "residuals", "--trend=wild"}, 2},
        {{"--figure", other.string(), "--scene", "residuals", "--trend", "--trend=sen"}, 2},
        {{"--figure", other.string(), "--scene", "analysis", "--phase", "up"}, 2},
        // Options the window refuses together make no figure of what it showed before.
        {{"--figure", other.string(), "--scene", "residuals", "--model", "hysteresis", "--median"}, 1},
        {{"--figure", other.string(), "--scene", "analysis", "--min-ap", "30", "--max-ap", "10"}, 1},
        {{"--figure", other.string(), "--scene", "month", "--phase", "rising"}, 2},
        {{"--figure", other.string(), "--scene", "month", "--proxy", "f107a"}, 0},
        {{"--figure", other.string(), "--scene", "month", "--years", "1960:1970"}, 2},
        {{"--figure", other.string(), "--scene", "analysis", "--years", "1990:1980"}, 2},
        {{"--figure", other.string(), "--scene", "analysis", "--quantity", "fof3"}, 2},
        {{"--figure", other.string(), "--scene", "month", "--quantity", "dM3000F2"}, 2}, // not the window's
        {{"--figure", other.string(), "--scene", "map", "--proxy", "p"}, 2},
        {{"--quantity", "ne"}, 2},
        // The time series, the model's day, the report lines below the plot and the words' size.
        {{"--figure", series.string(), "--scene", "timeseries", "--size", "single", "--font-size", "7"}, 0},
        {{"--figure", model.string(), "--scene", "model", "--maps", "ccir"}, 0},
        {{"--figure", other.string(), "--scene", "model", "--maps", "iri"}, 2},
        {{"--figure", other.string(), "--scene", "model", "--hour", "3"}, 2},
        {{"--figure", stats.string(), "--scene", "month", "--stats"}, 0},
        {{"--figure", prev.string(), "--scene", "analysis", "--max-ap-prev", "20"}, 0},
        {{"--figure", other.string(), "--scene", "analysis", "--stats"}, 2},
        {{"--figure", other.string(), "--scene", "timeseries", "--stats"}, 2},
        {{"--figure", other.string(), "--scene", "month", "--font-size", "30"}, 2},
        // Texts that leave the plot no room make no figure.
        {{"--figure", cramped.string(), "--scene", "month", "--size", "single", "--font-size", "24", "--stats"}, 1},
        {{"--figure", other.string(), "--scene", "month", "--max-ap-prev", "20"}, 2},
        {{"--lang", "en", "--figure", english.string(), "--scene", "timeseries"}, 0},
        {{"--figure", earth.string(), "--scene", "map", "--size", "single", "--dpi", "300"}, 0},
        {{"--figure", plain.string(), "--scene", "map", "--background", "none"}, 0},
        {{"--figure", other.string(), "--scene", "month", "--background", "none"}, 2},
        {{"--figure", other.string(), "--scene", "map", "--background", "blue"}, 2},
    };
    const CopiedDatabase db;
    for (const Case& c : cases) {
        // The arguments are copied because the table is const. The database folder goes last, as
        // the one argument that is not an option.
        std::vector<std::string> args = c.args;
        args.push_back(db.WorkDir().string());
        EXPECT_EQ(RunProcess(FOF2DB_GUI, args).status, c.status)
            << args[0] << " " << args[1] << " " << args[3] << (args.size() > 5 ? " " + args[4] : "");
    }
    EXPECT_FALSE(std::filesystem::exists(db.StationDir("RO556") / "RO556fof2_reg.txt")); // a figure writes only itself
    // The caption names the month, never the report line's zero-based M02.
    EXPECT_THAT(ReadFile(band), testing::HasSubstr("<title>полоса широт 50 : 60°, март, LT 12, foF2 по F10.7, n"));
    EXPECT_THAT(ReadFile(band), testing::Not(testing::HasSubstr("M02")));
    // 84 / 25.4 x 300 = 992.1, which gives 992 dots. The height is not checked, since the name of
    // the column fixes only the width.
    EXPECT_EQ(QImage(QString::fromStdString(column.string())).width(), 992); // 84 mm at 300 dpi
    EXPECT_THAT(ReadFile(residuals), testing::HasSubstr("<title>RO556 "));
    EXPECT_THAT(ReadFile(residuals), testing::HasSubstr("годы 1958–1980, медианы по годам"));
    EXPECT_THAT(ReadFile(series),
                testing::HasSubstr("<title>RO556 Roro, 55.5° с. ш., 37.3° в. д., март, LT 12, foF2, n"));
    // Points are turned into pixels by 96 / 72: 7 pt become 9.33333.
    EXPECT_THAT(ReadFile(series), testing::HasSubstr("font-size=\"9.33333\"")); // 7 pt at 96 px an inch
    EXPECT_THAT(ReadFile(model), testing::HasSubstr("<title>RO556, март "));
    EXPECT_THAT(ReadFile(model), testing::HasSubstr("модель CCIR"));
    EXPECT_THAT(ReadFile(prev), testing::HasSubstr("Ap накануне ≤ 20"));
    EXPECT_THAT(ReadFile(stats), testing::HasSubstr("RO556 M02 LT12 fof2=")); // the report line, asked for below
    EXPECT_THAT(ReadFile(english), testing::HasSubstr("<title>RO556 Roro, 55.5° N, 37.3° E, March, LT 12, foF2, n"));
    // The Earth's image at the figure's 300 dpi (the plot is some 65 mm wide: 96 dpi
    // would be some 250 dots), never finer than its own 2048; none when asked.
    const QRegularExpressionMatch ground = QRegularExpression(R"(/Subtype /Image\s*/Width (\d+))")
                                               .match(QString::fromLatin1(QByteArray::fromStdString(ReadFile(earth))));
    // The PDF is mostly binary, so its bytes are read as Latin-1, where each byte becomes one
    // character and none can spoil the search. The match is asserted before its capture is used.
    ASSERT_TRUE(ground.hasMatch());
    // 65 mm at 300 dpi are about 768 dots, well over this bound, while the 250 dots of a 96 dpi
    // picture fall far below it.
    EXPECT_GT(ground.captured(1).toInt(), 600);
    EXPECT_LE(ground.captured(1).toInt(), 2048);
    EXPECT_THAT(ReadFile(plain), testing::Not(testing::HasSubstr("<image")));
    // The case ended with status 1, and no half-drawn file may be left behind by it.
    EXPECT_FALSE(std::filesystem::exists(cramped));
    EXPECT_THAT(ReadFile(plain), testing::HasSubstr("по числу лет с данными"));
    const QImage image(QString::fromStdString(png.string()));
    // 160 / 25.4 x 300 = 1889.8 and 100 / 25.4 x 300 = 1181.1, rounded to whole dots. Only the
    // first case writes this file; the later ones that name it are refused and must leave it as it
    // was.
    EXPECT_EQ(image.size(), QSize(1890, 1181));
    // QImage keeps the resolution as whole dots a metre, so 300 dpi, or 11811.02, can be met only
    // to within one dot.
    EXPECT_NEAR(image.dotsPerMeterX(), 300 / 0.0254, 1);
    const QRegularExpressionMatch box = QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")
                                            .match(QString::fromLatin1(QByteArray::fromStdString(ReadFile(pdf))));
    ASSERT_TRUE(box.hasMatch());
    // A point is 25.4 / 72 = 0.353 mm, so rounding to whole points moves an edge by at most 0.18
    // mm, which the tolerance of 0.2 allows. The file is the one from the "double:110mm" case,
    // which replaced the band's figure.
    EXPECT_NEAR(box.captured(1).toDouble() * 25.4 / 72, 174, 0.2); // double:110mm, in whole points
    EXPECT_NEAR(box.captured(2).toDouble() * 25.4 / 72, 110, 0.2);
    const std::string svg = ReadFile(table);
    EXPECT_THAT(svg, testing::HasSubstr(
                         "<title>Таблица регрессии по месяцам и местному времени, RO556: foF2 по F10.7</title>"));
    // 1200 / 96 x 25.4 = 317.5. A size given in pixels is written to the SVG in millimetres, so it
    // keeps its size on paper.
    EXPECT_THAT(svg, testing::HasSubstr("width=\"317.5mm\"")); // 1200 px at 96 dpi
    // One typeface, named with its generic family in the SVG and embedded in the PDF.
    EXPECT_THAT(svg, testing::HasSubstr("font-family=\"DejaVu Sans, sans-serif\""));
    EXPECT_THAT(svg, testing::Not(testing::HasSubstr("font-family=\"Sans Serif\"")));
    EXPECT_THAT(svg, testing::Not(testing::HasSubstr("Arial")));
    EXPECT_THAT(ReadFile(pdf), testing::HasSubstr("DejaVuSans"));
    // Vectors where they can be: the table's 288 cells and its colour bar are rectangles, not images.
    EXPECT_THAT(svg, testing::Not(testing::HasSubstr("<image")));
    // The PDF now holds the month's fit, which has no picture in it. The map's figure differs, as
    // its ground is an image.
    EXPECT_THAT(ReadFile(pdf), testing::Not(testing::HasSubstr("/Subtype /Image")));
    std::filesystem::remove_all(folder);
}

// A fit's figure of a station with too few pairs is no figure: it fails, and
// never carries the caption of what the chart showed before.
TEST(Program, AFigureWithoutItsFitFails)
{
    fof2::test::Database db;
    db.WriteCatalogue({{"AB123", "One", 10.0f, 50.0f}});
    db.WriteFluxYears(1975, 1976, [](int, int, int d) { return 70.0f + d; });
    // The station has a value on a single day of its only year and zero on the others, so a fit
    // finds too few pairs for a line.
    db.WriteStation("AB123", {1975}, [](int, int m, int d, int) { return m == 2 && d == 3 ? 6.0f : 0.0f; });
    // The figure is to be written into the folder of this test's own database, where no file of
    // this name exists, so its absence at the end shows that the run wrote none.
    const auto svg = std::filesystem::current_path() / "month.svg";
    const auto run = RunProcess(FOF2DB_GUI, {"--figure", svg.string(), "--scene", "month", "--station", "AB123",
                                             std::filesystem::current_path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, testing::HasSubstr("сцена month не нарисована: регрессия не построена"));
    // The status and the message alone would not be enough: a script that collects figures must
    // not find a file with an empty or older chart in it.
    EXPECT_FALSE(std::filesystem::exists(svg));
}

namespace {
// The first station, NEW01, viewed in March at 12 h: its fit's report line ends Memo1.
void ExpectTheNewStationsMarchNoonFit(Window& w)
{
    // The imported station is the only one in its catalogue, so it has index 0. The selection
    // loads it first, because the month and the hour are then applied to the loaded station.
    w->SelectStationAsClicked(0);
    w->ListBox2->SetItemIndex(2);
    w->ListBox3->SetItemIndex(12);
    w->N1->trigger();
    // A failed ASSERT leaves only this helper; the calling test goes on. The check stands before
    // the last line is read so that a failure shows the window's own message.
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    // The report counts months from zero, so M02 is March and agrees with row 2 of the list. Hours
    // count from zero in both.
    EXPECT_THAT(MemoLines(*w.form).last().toStdString(), testing::StartsWith("NEW01 M02 LT12 fof2="));
}
} // namespace

TEST(Window, ABaseMadeByAnImportCanBeFittedAtOnce)
{
    Database db; // an empty folder: the import makes the base, the program gives it its flux record
    Window w;
    std::ofstream csv(db.Root() / "new.csv");
    csv << "time,foF2\n";
    // Twenty days at noon, rising from 5.1 to 7.0 MHz, give the fit its pairs. The zero put before
    // a single digit keeps the date in its two-digit form.
    for (int day = 1; day <= 20; ++day)
        csv << "2020-03-" << (day < 10 ? "0" : "") << day << "T12:00," << 5.0 + 0.1 * day << "\n";
    // This stream has a name and lives to the end of the test, so it must be closed by hand.
    // Otherwise the import could read a file whose last lines are still in the buffer.
    csv.close();
    fof2::ImportRequest request{.code = "NEW01", .files = {db.Root() / "new.csv"}};
    // A code that is not in the catalogue needs a name and coordinates, and here there is no
    // catalogue at all before the import.
    request.station.station = fof2::NewStation{"Somewhere", 0, 20};
    // The window opened in an empty folder and has already collected a message about it. Cleared
    // here, the list speaks of the import alone.
    w.errors.clear();
    w->ImportStation(request);
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    const std::filesystem::path work = db.Root() / "home" / "fof2db";
    // The import brings only readings of the station, and a fit also needs the flux of the same
    // days. Without these two files the fit at the end would have no second quantity.
    EXPECT_TRUE(std::filesystem::exists(work / "f107.bin"));
    EXPECT_TRUE(std::filesystem::exists(work / "ap.bin"));
    EXPECT_EQ(fof2::ReadFluxKind(work / "f107.kind"), fof2::FluxKind::Observed);
    EXPECT_THAT(MemoLines(*w.form).join("\n").toStdString(), testing::HasSubstr("взяты f107.bin и ap.bin программы"));
    ExpectTheNewStationsMarchNoonFit(w);
}

// "Новая база…" makes the layout in the folder chosen and opens it; an import
// into a folder that is no database's is refused and writes nothing anywhere.
TEST(Window, ANewDatabaseIsMadeImportedIntoAndFitted)
{
    Database db;
    // The folder lies two levels below the root on purpose. Stations are found at ../../base58
    // from the working folder, so an import run here by mistake would write into the root's
    // base58, and the test looks for just that.
    const std::filesystem::path inside = db.Root() / "P" / "x";
    std::filesystem::create_directories(inside);
    std::ofstream csv(db.Root() / "new.csv");
    csv << "time,foF2\n";
    for (int day = 1; day <= 20; ++day)
        csv << "2020-03-" << (day < 10 ? "0" : "") << day << "T12:00," << 5.0 + 0.1 * day << "\n";
    csv.close();
    Window w;
    w->OpenDatabase(QString::fromStdString(inside.string()));
    fof2::ImportRequest request{.code = "NEW01", .files = {db.Root() / "new.csv"}};
    request.station.station = fof2::NewStation{"Somewhere", 0, 20};
    EXPECT_THROW(w->ImportStation(request), fof2::NotADatabase);
    // Refusing has to come before any writing: the chosen folder stays empty, and nothing appears
    // two levels above it.
    EXPECT_TRUE(std::filesystem::is_empty(inside));
    EXPECT_FALSE(std::filesystem::exists(db.Root() / "base58" / "NEW01"));
    w.errors.clear();
    w->CreateNewDatabase(QString::fromStdString(inside.string()));
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    // Making a database also moves the process into its home/fof2db folder. The request below
    // names no folder, so it relies on that.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(inside / "home" / "fof2db"));
    w->ImportStation(request);
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    EXPECT_TRUE(std::filesystem::exists(inside / "base58" / "NEW01" / "fof2.dat"));
    ExpectTheNewStationsMarchNoonFit(w);
    // The same request that was refused before now lands inside the new database. The second look
    // at the root shows that the relative path no longer leads out of the chosen folder.
    EXPECT_FALSE(std::filesystem::exists(db.Root() / "base58" / "NEW01"));
}

TEST(Window, ALargerWindowGivesTheChartsTheRoom)
{
    InDirectory in(FOF2DB_SMALL_DB);
    Window w;
    // These rectangles are taken before any resizing and serve as the base for all the differences
    // below, so the test does not repeat the numbers of the layout.
    const QRect chart1 = w->Chart1->geometry(), chart3 = w->Chart3->geometry(), memo = w->Memo1->geometry();
    // The window grows by 300 pixels each way: 1306 - 1006 and 927 - 627.
    w->resize(1306, 927);
    QApplication::processEvents();
    EXPECT_EQ(w->Chart1->width(), chart1.width() + 300);
    // Chart1 takes a third of the added height, 100 of 300, and the charts above and below it
    // share the rest. The bottom edge of Chart3 moves down by the full 300.
    EXPECT_EQ(w->Chart1->height(), chart1.height() + 100);
    EXPECT_EQ(w->Chart3->geometry().bottom(), chart3.bottom() + 300);
    EXPECT_EQ(w->Chart2->geometry().right(), w->Chart1->geometry().right());
    EXPECT_EQ(w->Memo1->height(), memo.height() + 300);
    // The time charts' plot areas still begin and end at the same x.
    w->RedrawCharts();
    // An axis rectangle is measured from the left of its own chart, and the two charts do not
    // begin at the same x. Adding the chart's position gives window coordinates, in which a year
    // stands at the same place in both.
    EXPECT_EQ(w->Chart1->axisRect()->left() + w->Chart1->x(), w->Chart3->axisRect()->left() + w->Chart3->x());
    EXPECT_EQ(w->Chart1->axisRect()->right() + w->Chart1->x(), w->Chart3->axisRect()->right() + w->Chart3->x());
    w->resize(900, 500); // below the layout: it stays at its least size
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(1006, 627));
    // Going back to the least size restores the first rectangle exactly, so the sizes are worked
    // out from the layout and not from the previous ones, which would let rounding add up.
    EXPECT_EQ(w->Chart1->geometry(), chart1);
}

TEST(Window, TheMenuBarHoldsThePopupMenusActions)
{
    InDirectory in(FOF2DB_SMALL_DB);
    // The frame makes the form itself and hands it out by pointer, so the reference must not be
    // used after the frame is gone.
    TMainFrame frame({}, "9.9.9");
    TForm1& form = *frame.Form();
    QStringList titles;
    for (QAction* menu : frame.menuBar()->actions())
        titles << menu->text();
    // The checks below reach the menus by their place in this list, 0, 1 and 3, so a new menu in
    // between would shift them.
    EXPECT_EQ(titles, QStringList({"База", "Анализ", "Вид", "Справка"}));
    const QList<QAction*> base = frame.menuBar()->actions()[0]->menu()->actions();
    // contains() compares pointers. A shared action has one shortcut and one checked or enabled
    // state, where a copy with the same Ctrl+O would make the shortcut ambiguous.
    EXPECT_TRUE(base.contains(form.OpenAction)); // the same action, with its shortcut
    EXPECT_EQ(base[0]->shortcut(), QKeySequence("Ctrl+O"));
    const QList<QAction*> analysis = frame.menuBar()->actions()[1]->menu()->actions();
    for (QAction* action : {form.N1, form.N3, form.N4, form.N5, form.AnalysisAction, form.AtlasAction, form.ModelAction,
                            form.EpochAction})
        EXPECT_TRUE(analysis.contains(action)) << action->text().toStdString();
    // An action may belong to several menus at once, and adding it to the bar does not take it out
    // of the popup.
    EXPECT_TRUE(form.PopupMenu1->actions().contains(form.N1)); // the popup keeps them
    EXPECT_EQ(frame.windowTitle(), form.windowTitle());
    EXPECT_EQ(frame.menuBar()->actions()[3]->menu()->actions()[0]->text(), "О программе");
}

// Opening a folder has to drop the old state even when the new folder holds nothing. Windows,
// lists and charts that stayed would show figures of a database that is no longer open.
TEST(Window, OpeningAFolderWithoutADatabaseLeavesNothingOfTheOneBefore)
{
    const CopiedDatabase db; // the table writes its files
    InDirectory in(db.WorkDir());
    Window w;
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->AnalysisAction->trigger();
    w->N3->trigger(); // the table's map
    // Both windows must exist beforehand, or the null pointers found after the change would prove
    // nothing.
    ASSERT_NE(w->AnalysisWindow(), nullptr);
    ASSERT_NE(w->MapWindow(), nullptr);
    const auto empty = fof2::test::MakeTemporaryFolder("fof2db-empty");
    w.errors.clear();
    w->OpenDatabase(QString::fromStdString(empty.string()));
    EXPECT_EQ(w->ListBox1->count(), 0);
    EXPECT_EQ(w->AnalysisWindow(), nullptr);
    EXPECT_EQ(w->MapWindow(), nullptr);
    EXPECT_TRUE(w->StartPanel->isVisible());
    // The fitted points go too, although they belong to the main window and not to one of those
    // that were closed.
    EXPECT_EQ(w->Chart2->Series(0).Count(), 0);
    w->N1->trigger(); // no station: told, nothing of the old one
    EXPECT_FALSE(w.errors.isEmpty());
    EXPECT_THAT(w.errors.join("\n").toStdString(), testing::Not(testing::HasSubstr("номером 189")));
    std::filesystem::remove_all(empty);
}

// The second argument of the dialog does the import, so the test can put a function of its own
// there and count its calls without touching any database.
TEST(Window, TheImportDialogStaysOpenOnAnErrorAndShowsTheSummary)
{
    int calls = 0;
    TImportDialog dialog(nullptr, [&](const fof2::ImportRequest& request) -> std::vector<std::string> {
        // Only the first call throws. The second one, with the same file, returns a summary, which
        // is what a user sees after mending the cause and pressing the button again.
        if (++calls == 1)
            throw fof2::Fof2Error(fof2::Message("Файл «%1» не найден", {request.files.at(0).string()}));
        return {"AB123 2019–2019 лет 1: часов импортировано 2, заменено 0; пропущено: нет"};
    });
    dialog.Import(); // no file: told, nothing run
    // The dialog checks its own boxes before it runs the import, so a missing file never reaches
    // the function.
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(dialog.Status->text().toStdString(), testing::HasSubstr("Не выбраны файлы"));
    dialog.Files->addItem("first.txt");
    dialog.Import();
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(dialog.Status->text().toStdString(), testing::HasSubstr("first.txt"));
    EXPECT_EQ(dialog.result(), 0); // still open, with its files
    // The list keeps its file after the failure, so the next Import() needs nothing typed again.
    EXPECT_EQ(dialog.Files->count(), 1);
    dialog.Import();
    // On success the returned lines replace the error in the status.
    EXPECT_THAT(dialog.Status->text().toStdString(), testing::HasSubstr("часов импортировано 2"));
}

// A listing that names another station is imported only when the user says so.
TEST(Window, TheImportDialogAsksBeforeImportingAListingOfAnotherStation)
{
    // The flag of each call is kept in order, so the test sees both how often the import ran and
    // which runs were forced.
    std::vector<bool> forced;
    TImportDialog dialog(nullptr, [&](const fof2::ImportRequest& request) -> std::vector<std::string> {
        forced.push_back(request.forceStation);
        // StationMismatch is a type of its own, so the dialog can tell a question for the user
        // from a plain failure. Only after a yes does it call again with forceStation set.
        if (!request.forceStation)
            throw fof2::StationMismatch(fof2::Message("Строка Location файла называет станцию PRJ18"));
        return {"AR176 2019–2019 лет 1: часов импортировано 2, заменено 0; пропущено: нет"};
    });
    dialog.Files->addItem("ramey.txt");
    dialog.Code->setText("AR176");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        // The question blocks Import() in an event loop of its own. The timer is therefore set
        // beforehand and fires inside that loop, once the box is open; set after Import(), it
        // would never be reached.
        QTimer::singleShot(0, [answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // This assertion leaves only the lambda, and it keeps the null pointer from being used
            // when some other window, or none, is in front.
            ASSERT_TRUE(box);
            EXPECT_THAT(box->text().toStdString(), testing::HasSubstr("Импортировать в станцию AR176 всё равно?"));
            box->button(answer)->click();
        });
        dialog.Import();
    }
    // "No" gives one unforced run. "Yes" gives an unforced run, which asks again, and then the
    // forced one. The consent is not remembered from one Import() to the next.
    EXPECT_EQ(forced, (std::vector<bool>{false, false, true}));
    EXPECT_THAT(dialog.Status->text().toStdString(), testing::HasSubstr("часов импортировано 2"));
}

// Into a folder that is no database's, the dialog offers a new database there,
// and with a yes the import goes on into it.
TEST(Window, TheImportDialogOffersANewDatabase)
{
    Database db;
    const std::filesystem::path inside = db.Root() / "P" / "x";
    std::filesystem::create_directories(inside);
    // It is declared after the database, so the earlier folder is restored before the temporary
    // one is destroyed, even though the callback below changes the folder once more.
    const InDirectory in(inside);
    std::vector<std::string> made;
    int runs = 0;
    TImportDialog dialog(nullptr, [&](const fof2::ImportRequest& request) -> std::vector<std::string> {
        ++runs;
        // The function only tests the folder and throws while no database is there. It succeeds
        // once the callback has made one and moved the process into it.
        fof2::CheckDatabaseFolder(request.folder);
        return {"NEW01 2020–2020 лет 1: часов импортировано 20, заменено 0; пропущено: нет"};
    });
    // The dialog does not make the database itself but calls this function with the folder.
    // InitDatabase returns the new working folder, and changing into it is what lets the import go
    // on.
    dialog.SetMakeDatabase([&](const QString& folder) {
        made.push_back(folder.toStdString());
        std::filesystem::current_path(fof2::InitDatabase(folder.toStdString(), fof2::BundledDataDir()));
    });
    dialog.Files->addItem("new.csv");
    dialog.Code->setText("NEW01");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        // As the question opens in a nested event loop inside Import(), the answer has to be
        // queued before that call.
        QTimer::singleShot(0, [answer, &inside] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            EXPECT_THAT(box->text().toStdString(),
                        testing::HasSubstr("Сделать в «" + inside.string() + "» новую базу"));
            box->button(answer)->click();
        });
        dialog.Import();
    }
    EXPECT_EQ(runs, 3); // refused, refused and asked again, then into the new database
    // One entry shows that "No" made nothing and that "Yes" made a single database, in the very
    // folder that the question named.
    EXPECT_EQ(made, std::vector<std::string>{inside.string()});
    EXPECT_TRUE(std::filesystem::exists(inside / "home" / "fof2db" / "coord.txt"));
    EXPECT_THAT(dialog.Status->text().toStdString(), testing::HasSubstr("часов импортировано 20"));
}

TEST(Window, IndicesImportedFromTheWindowAreTheCommandLines)
{
    Database db;
    db.WriteCatalogue({{"AB123", "Station", 0.0f, 50.0f}});
    // The record already covers the whole of 2026, so the day in the file below replaces a value
    // and adds none. That is why the summary tells of 1 day updated and 0 added.
    db.WriteFluxYears(2026, 2026, [](int, int, int) { return 100.0f; });
    Window w;
    std::ofstream(db.Root() / "SW-All.csv")
        << "DATE,AP_AVG,F10.7_OBS,F10.7_ADJ,F10.7_DATA_TYPE\n2026-08-01,5,120.5,118.0,OBS\n2025-1,9,1,1,OBS\n";
    w.errors.clear();
    w->ImportIndices({QString::fromStdString((db.Root() / "SW-All.csv").string())});
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    const std::string memo = MemoLines(*w.form).join("\n").toStdString();
    EXPECT_THAT(memo, testing::HasSubstr("SW-All.csv:3: ")); // the refused line, by its file and line
    EXPECT_THAT(memo, testing::HasSubstr("f107.bin: обновлено дней 1, добавлено 0"));
    // The indices count from zero: 2026 - 1958 = 68 for the year, 7 for August and 0 for the first
    // day. The value is the observed 120.5 and not the adjusted 118.0. Reading it from the store
    // shows that the window loaded the record anew.
    EXPECT_EQ(w->StationStore().Flux[2026 - 1958][7][0], 120.5f); // the window's record is the new one
    std::ofstream(db.Root() / "empty.csv") << "DATE,AP_AVG,F10.7_OBS,F10.7_ADJ,F10.7_DATA_TYPE\n";
    // A file with a header and no rows is an error, so a user never takes an import of nothing for
    // a success.
    EXPECT_THROW(w->ImportIndices({QString::fromStdString((db.Root() / "empty.csv").string())}), fof2::Fof2Error);
}

// The guess fills in only what the user has left open, from what the file says of itself: first a
// listing with a header, then a file that carries just a number for its station.
TEST(Window, TheImportDialogGuessesTheStationFromAListing)
{
    const auto folder = fof2::test::MakeTemporaryFolder("fof2db-guess");
    const auto listing = folder / "ramey.txt";
    std::ofstream(listing) << "# Global Ionospheric Radio Observatory\n"
                              "# Location: GEO 18.5N 292.9E, URSI-Code PRJ18 RAMEY PR\n"
                              "#Time                     CS   foF2 QD\n"
                              "2019-12-01T00:00:00.000Z  90  5.500 //\n";
    TImportDialog dialog(nullptr);
    dialog.Files->addItem(QString::fromStdString(listing.string()));
    dialog.GuessStation();
    EXPECT_EQ(dialog.Code->text(), "PRJ18");
    // The blank inside the name becomes an underscore, so "RAMEY PR" is kept as one word.
    EXPECT_EQ(dialog.Name->text(), "RAMEY_PR");
    EXPECT_DOUBLE_EQ(dialog.Latitude->value(), 18.5);
    EXPECT_THAT(dialog.Status->text().toStdString(), testing::HasSubstr("PRJ18"));
    // The guess runs again on the same file, so only the text in the box can keep the code from
    // being replaced.
    dialog.Code->setText("OTHER"); // a code the user typed is kept
    dialog.GuessStation();
    EXPECT_EQ(dialog.Code->text(), "OTHER");

    // An ASWFC file: the centre's number, and the catalogue's station at its place.
    const auto aswfc = folder / "376300.75";
    // The line has its leading number and then only blanks, since the guess needs the station and
    // none of the readings.
    std::ofstream(aswfc) << "376300750301" + std::string(120, ' ') + "\n";
    auto catalogue = std::make_unique<fof2::Store>();
    catalogue->StationCount = 1;
    catalogue->StationCode[0] = "CB53N", catalogue->Latitude[0] = -35.3f, catalogue->Longitude[0] = 149.1f;
    // The list's type is written out because a Store pointer and nullptr differ in type, and the
    // loop could not deduce a common one.
    for (const fof2::Store* known : std::initializer_list<const fof2::Store*>{catalogue.get(), nullptr}) {
        TImportDialog fromCentre(nullptr, {}, known);
        fromCentre.Files->addItem(QString::fromStdString(aswfc.string()));
        fromCentre.GuessStation();
        // The catalogue gives the code by the station's place. Without one the box stays empty and
        // the status asks for the code, while the name is found either way.
        EXPECT_EQ(fromCentre.Code->text(), known ? "CB53N" : "");
        EXPECT_EQ(fromCentre.Name->text(), "Canberra");
        EXPECT_THAT(fromCentre.Status->text().toStdString(),
                    testing::HasSubstr(known ? "станция CB53N" : "введите её код URSI"));
    }
    std::filesystem::remove_all(folder);
}

// The import's messages point to the dialog's own boxes, never to the command
// line's options.
TEST(Window, TheImportDialogsMessagesNameItsBoxes)
{
    Database db;
    db.WriteCatalogue({{"AB123", "Station", 0.0f, 50.0f}});
    std::ofstream(db.Root() / "unknown.txt") << "hello\n";
    std::ofstream(db.Root() / "columns.csv") << "time,abc\n2020-03-01T12:00,5\n";
    std::ofstream(db.Root() / "new.csv") << "time,foF2\n2020-03-01T12:00,5\n";
    TImportDialog dialog(nullptr,
                         [](const fof2::ImportRequest& request) { return fof2::ImportFiles(request).summary; });
    // Three causes lead to three boxes: a file of no known format, a table without a column of
    // foF2, and a code that the catalogue does not have. Only the first row spells out std::tuple,
    // which fixes the type for the others.
    for (const auto& [file, code, box] : {std::tuple{"unknown.txt", "AB123", "«Формат»"},
                                          {"columns.csv", "AB123", "«Столбец списка»"},
                                          {"new.csv", "NEW01", "«Название», «Долгота» и «Широта»"}}) {
        // The dialog is used again for each case and keeps its files, so the list is emptied
        // first. Otherwise the file of the case before would fail again and hide this one's
        // message.
        dialog.Files->clear();
        dialog.Files->addItem(QString::fromStdString((db.Root() / file).string()));
        dialog.Code->setText(code);
        dialog.Import();
        const std::string said = dialog.Status->text().toStdString();
        EXPECT_THAT(said, testing::HasSubstr(box)) << file;
        // Two hyphens begin an option of the command line, so finding them means that a hint meant
        // for the tool has reached the window.
        EXPECT_THAT(said, testing::Not(testing::HasSubstr("--"))) << file;
    }
}
