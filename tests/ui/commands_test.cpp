// fof2db — GPL-3.0-or-later
#include "window_support.h"

#include "ui/figure_caption.h"
#include "ui/figure_layout.h"
#include "ui/float_text.h"

#include "store/shared_database.h"
#include "store/station_load.h"
#include "support/fixture.h"
#include "support/process.h"

#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

std::string LastMemoLine(const TForm1& form) { return MemoLines(form).last().toStdString(); }

std::string Cli(const std::vector<std::string>& args) { return SmallDbCli(args); }

void TypeStep(TForm1& form, const QString& text)
{
    QLineEdit* edit = form.ComboBox1->lineEdit();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

struct Commands : testing::Test {
    CopiedDatabase db; // the table and the export write into the station's folder
    InDirectory in{db.WorkDir()};
    Window w;
    std::string code = w->StationStore().StationCode[187];
};

// A further cube of a station made from its foF2: of(foF2) where foF2 is present, no value elsewhere.
void WriteCubeFromFoF2(const std::filesystem::path& folder, const char* name, float (*of)(float))
{
    std::string cube = fof2::test::ReadFile(folder / "fof2.dat");
    for (size_t at = 0; at + 4 <= cube.size(); at += 4) {
        float v;
        std::memcpy(&v, cube.data() + at, 4);
        v = v > 1.0f ? of(v) : 0.0f;
        std::memcpy(cube.data() + at, &v, 4);
    }
    std::ofstream(folder / name, std::ios::binary) << cube;
}

} // namespace

TEST_F(Commands, CheckBoxesExcludeEachOther)
{
    struct Case {
        std::vector<QCheckBox*> ticked; // in this order, by the user
        std::vector<QCheckBox*> expected;
    };
    QCheckBox *mon = w->CheckMon, *allMon = w->CheckAllMon, *time = w->CheckTime, *allTime = w->CheckAllTime,
              *lati = w->CheckLati;
    const Case cases[] = {
        {{mon, allTime, lati}, {lati}}, {{lati, allMon}, {allMon}},
        {{mon, allMon}, {allMon}},      {{allMon, mon}, {mon}},
        {{time, allTime}, {allTime}},   {{allTime, time}, {time}},
        {{mon, time}, {mon, time}},     {{allMon, allTime}, {allMon, allTime}},
        {{lati, time}, {time}},
    };
    for (const Case& c : cases) {
        for (QCheckBox* box : {mon, allMon, time, allTime, lati})
            box->setChecked(false);
        for (QCheckBox* box : c.ticked)
            QTest::mouseClick(box, Qt::LeftButton);
        for (QCheckBox* box : {mon, allMon, time, allTime, lati}) {
            const bool expected = std::find(c.expected.begin(), c.expected.end(), box) != c.expected.end();
            EXPECT_EQ(box->isChecked(), expected) << box->text().toStdString() << " after case " << (&c - cases);
        }
    }
    // Unticking changes no other box; ticking from the program runs the handler too.
    mon->setChecked(true);
    time->setChecked(true);
    QTest::mouseClick(mon, Qt::LeftButton);
    EXPECT_TRUE(time->isChecked());
    lati->setChecked(true);
    EXPECT_FALSE(time->isChecked());
    EXPECT_TRUE(w.errors.isEmpty());
}

TEST_F(Commands, ListClicksOnlySelectWithNothingTicked)
{
    ClickItem(w->ListBox2, 4);
    ClickItem(w->ListBox3, 9);
    w->RadioGroup1->Button(1)->click();
    EXPECT_EQ(w->ListBox2->ItemIndex(), 4);
    EXPECT_EQ(w->ListBox3->ItemIndex(), 9);
    EXPECT_EQ(w->Chart1->Series(0).Count(), 0);
    EXPECT_EQ(w->Chart2->Title(), "Распределение количества станций по широте");
}

TEST_F(Commands, BrowseModeRedrawsOnMonthClicksOnly)
{
    QTest::mouseClick(w->CheckMon, Qt::LeftButton);
    ClickItem(w->ListBox2, 2);
    const int points = w->Chart1->Series(0).Count();
    EXPECT_GT(points, 0);
    const QString title = w->Chart2->Title();
    EXPECT_THAT(title.toStdString(), StartsWith(code + " M02 LT00 fof2="));
    ClickItem(w->ListBox3, 12); // CheckTime is not ticked
    EXPECT_EQ(w->Chart2->Title(), title);
    EXPECT_EQ(w->Chart1->Series(0).Count(), points);
}

TEST_F(Commands, CopiedDataAndTooltipsNameTheDayAndKeepTheStoredDigits)
{
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->N1->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    const Store& store = w->StationStore();
    auto yearIndex = [&](int year) {
        return int(std::find(store.Years, store.Years + store.YearCount, year) - store.Years);
    };

    // Chart1: date, UT hour and the value as stored, a line per point.
    const QStringList lines = w->Chart1->DataText().trimmed().split('\n');
    EXPECT_EQ(lines[0], "# дата\tUT, ч\tfoF2, МГц");
    ASSERT_EQ(lines.size() - 1, w->Chart1->Series(0).Count());
    const int ut = UtHourOf(store, 12, 187);
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split('\t');
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        const QStringList ymd = f[0].split('-'); // ISO dates, as --points writes them
        ASSERT_EQ(ymd[1], "03");
        EXPECT_EQ(f[1].toInt(), ut);
        const float stored = store.Hourly[yearIndex(ymd[0].toInt())][2][ymd[2].toInt() - 1][ut];
        EXPECT_EQ(f[2], ShortestFloat(stored)) << line.toStdString();
    }

    // Chart2: the pairs with their days, then the line.
    const QStringList pairs = w->Chart2->DataText().split('\n');
    EXPECT_EQ(pairs[0], "# дата\tUT, ч\tF10.7, с.е.п.\tfoF2, МГц");
    EXPECT_THAT(pairs[1].toStdString(), testing::MatchesRegex("[0-9]{4}-03-[0-9]{2}\t[0-9]{2}\t[0-9.]+\t[0-9.]+"));
    EXPECT_TRUE(pairs.contains("# линия регрессии\tF10.7, с.е.п.\tfoF2, МГц"));

    // Chart2's tooltip names the day and both values with their units.
    w->RedrawCharts();
    const TChartSeries& scatter = w->Chart2->Series(0);
    const QPointF at(w->Chart2->xAxis->coordToPixel(scatter.X(0)), w->Chart2->yAxis->coordToPixel(scatter.Y(0)));
    EXPECT_THAT(w->Chart2->PointTextAt(at).toStdString(),
                testing::MatchesRegex("[0-9]{2}\\.03\\.[0-9]{4} [0-9]{2} ч UT: F10\\.7 = [0-9.]+ с\\.е\\.п\\., "
                                      "foF2 = [0-9.]+ МГц"));

    // Chart3: the flux of each day, by its date.
    const QStringList flux = w->Chart3->DataText().split('\n');
    EXPECT_EQ(flux[0], "# F10.7\tдата\tF10.7, с.е.п.");
    EXPECT_THAT(flux[1].toStdString(), testing::MatchesRegex("1958-01-01\t[0-9.]+"));
}

TEST_F(Commands, ViewOfOneMonthAndHourEndsWithTheFit)
{
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->N1->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    const TChartSeries& values = w->Chart1->Series(0);
    const TChartSeries& markers = w->Chart3->Series(1);
    ASSERT_GT(values.Count(), 10);
    EXPECT_EQ(markers.Count(), values.Count());
    EXPECT_EQ(markers.Colour(0), kRed);
    EXPECT_EQ(values.Colour(0), kBlue);
    EXPECT_GE(values.X(0), 1979.0); // 1957 has no flux, so it is not shown here
    w->RedrawCharts();
    const QPointF first(w->Chart1->xAxis->coordToPixel(values.X(0)), w->Chart1->yAxis->coordToPixel(values.Y(0)));
    EXPECT_THAT(w->Chart1->PointTextAt(first).toStdString(),
                testing::MatchesRegex("[0-9]{2}\\.03\\.1979 [01][0-9] ч UT: foF2 = [0-9.]+ МГц"));
    EXPECT_EQ(w->Chart3->Minimum(), 1979);
    EXPECT_EQ(w->Chart3->Maximum(), 1981);
    EXPECT_EQ(w->Chart2->Series(0).Count(), values.Count());
    EXPECT_EQ(w->Chart2->Series(1).Count(), 2);
    EXPECT_EQ(w->Chart2->Series(1).X(0), 65);
    const std::string report = LastMemoLine(*w.form);
    EXPECT_EQ(w->Chart2->Title().toStdString(), report);
    EXPECT_EQ(Cli({"fit", code, "--month", "3", "--hour", "12"}), report + "\n");
    EXPECT_EQ(Cli({"fit", code, "--month", "3", "--hour", "12", "--stats"}),
              report + "\n" + w->Chart2->Subtitle().toStdString() + "\n");
    EXPECT_THAT(w->Chart2->Subtitle().toStdString(), testing::MatchesRegex("n=[0-9]+ r=0\\.[0-9]+ sd=[0-9.]+"));

    w->RadioGroup1->Button(1)->click();
    w->N1->trigger();
    EXPECT_EQ(Cli({"fit", code, "--month", "3", "--hour", "12", "--ne"}), LastMemoLine(*w.form) + "\n");
    EXPECT_THAT(LastMemoLine(*w.form), StartsWith(code + " M02 LT12 Ne="));

    // Another solar proxy: named in the report, while the flux markers stay the daily values.
    EXPECT_EQ(w->ComboBox2->currentText(), "F10.7");
    const double firstMarker = markers.Y(0);
    w->ComboBox2->setCurrentIndex(1);
    w->N1->trigger();
    EXPECT_THAT(LastMemoLine(*w.form), testing::MatchesRegex(code + " M02 LT12 Ne=[-0-9.]+\\*F107A\\+[-0-9.]+"));
    EXPECT_EQ(Cli({"fit", code, "--month", "3", "--hour", "12", "--ne", "--proxy", "f107a"}),
              LastMemoLine(*w.form) + "\n");
    EXPECT_EQ(w->Chart3->Series(1).Y(0), firstMarker);
}

TEST_F(Commands, AStationChangeClearsWhatBelongedToThePreviousOne)
{
    w->N1->trigger();
    ASSERT_GT(w->Chart3->Series(1).Count(), 0);
    ASSERT_EQ(w->Chart2->Series(1).Count(), 2);
    ClickItem(w->ListBox1, 5);
    EXPECT_EQ(w->Chart3->Series(1).Count(), 0);
    EXPECT_EQ(w->Chart2->Series(0).Count(), 0);
    EXPECT_EQ(w->Chart2->Series(1).Count(), 0);
    EXPECT_EQ(w->Chart2->Title(), "");
    EXPECT_GT(w->Chart3->Series(0).Count(), 20000); // the daily flux stays
}

TEST_F(Commands, TimeChartsShowAYearAtTheSameX)
{
    for (bool allMonths : {false, true}) {
        w->CheckAllMon->setChecked(allMonths);
        w->N1->trigger();
        w->RedrawCharts();
        ASSERT_EQ(w->Chart1->xAxis->range(), w->Chart3->xAxis->range());
        for (double year : {1979.0, 1980.5, 1981.0})
            EXPECT_NEAR(w->Chart1->x() + w->Chart1->xAxis->coordToPixel(year),
                        w->Chart3->x() + w->Chart3->xAxis->coordToPixel(year), 0.5)
                << year;
    }
    // Zooming either time chart, as the wheel or a drag would, moves the other with it.
    w->Chart1->xAxis->setRange(1979.5, 1980);
    EXPECT_EQ(w->Chart3->xAxis->range(), QCPRange(1979.5, 1980));
    w->Chart3->xAxis->setRange(1980, 1981);
    EXPECT_EQ(w->Chart1->xAxis->range(), QCPRange(1980, 1981));
    w->Chart1->RestoreView();
    EXPECT_EQ(w->Chart3->xAxis->range(), QCPRange(w->Chart3->Minimum(), w->Chart3->Maximum()));
}

TEST_F(Commands, ZoomedTimeChartsShowTheSameDates)
{
    using fof2::Position;
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->N1->trigger();  // March at 12 h: Chart1 stretches each March over a year, Chart3 is calendar
    w->RedrawCharts(); // drawn, as the user sees it before zooming
    const auto edgeDates = [](TChart* chart, Position mode) {
        const QCPRange range = chart->xAxis->range();
        const fof2::PlotDate from = fof2::DateOfPosition(range.lower, mode, 2);
        // The right edge's own day, not the next one's start.
        const fof2::PlotDate to = fof2::DateOfPosition(range.upper - 1e-6, mode, 2);
        return std::vector<int>{from.year, from.month, from.day, to.year, to.month, to.day};
    };
    w->Chart1->xAxis->setRange(1980.25, 1980.5); // a week of March 1980
    EXPECT_EQ(edgeDates(w->Chart3, Position::Calendar), (std::vector<int>{1980, 2, 7, 1980, 2, 15}));
    EXPECT_EQ(edgeDates(w->Chart1, Position::MonthStretched), edgeDates(w->Chart3, Position::Calendar));
    EXPECT_EQ(w->Chart1->xAxis->range(), QCPRange(1980.25, 1980.5)); // the zoomed chart keeps its range

    w->Chart1->xAxis->setRange(1979.5, 1981); // mid-March 1979 to the end of March 1980
    EXPECT_EQ(edgeDates(w->Chart3, Position::Calendar), (std::vector<int>{1979, 2, 15, 1980, 2, 30}));

    // Calendar dates outside March: Chart1 shows the Marches within them.
    w->Chart3->xAxis->setRange(1979, 1981);
    EXPECT_EQ(w->Chart1->xAxis->range(), QCPRange(1979, 1981));
    EXPECT_EQ(w->Chart3->xAxis->range(), QCPRange(1979, 1981));
    w->Chart3->xAxis->setRange(1980.5, 1980.75); // July to September: no March, its nearest turn
    EXPECT_NEAR(w->Chart1->xAxis->range().center(), 1981, 1e-9);
    EXPECT_LT(w->Chart1->xAxis->range().size(), 0.1);

    w->Chart3->RestoreView(); // the view restored on one is restored on both
    EXPECT_EQ(w->Chart1->xAxis->range(), QCPRange(w->Chart1->Minimum(), w->Chart1->Maximum()));
}

TEST_F(Commands, RightClickOnAListOpensTheMenuAndSelectsNothing)
{
    QTest::mouseClick(w->CheckMon, Qt::LeftButton);
    ClickItem(w->ListBox2, 2);
    const int memo = MemoLines(*w.form).size();
    const QRect item = w->ListBox2->visualItemRect(w->ListBox2->item(6));
    QTest::mouseClick(w->ListBox2->viewport(), Qt::RightButton, {}, item.center());
    EXPECT_EQ(w->ListBox2->ItemIndex(), 2);
    EXPECT_EQ(MemoLines(*w.form).size(), memo); // no view ran
}

TEST_F(Commands, ClickOnTheChosenQuantityRunsNothing)
{
    QTest::mouseClick(w->CheckLati, Qt::LeftButton);
    ClickItem(w->ListBox4, 29);
    const int memo = MemoLines(*w.form).size();
    w->RadioGroup1->Button(0)->click(); // already chosen
    EXPECT_EQ(MemoLines(*w.form).size(), memo);
    w->RadioGroup1->Button(1)->click();
    EXPECT_EQ(MemoLines(*w.form).size(), memo + 1);
    EXPECT_THAT(LastMemoLine(*w.form), testing::HasSubstr(" Ne="));
}

TEST_F(Commands, AnalysisWindowFollowsTheFitWithItsOptions)
{
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->AnalysisAction->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    TAnalysisWindow* a = w->AnalysisWindow();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), StartsWith(code + " M02 LT12 fof2="));
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), HasSubstr("наклон = "));
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), HasSubstr("± — одна стандартная ошибка")); // said once
    EXPECT_EQ(a->Scatter->xAxis->label(), "F10.7, с.е.п.");
    EXPECT_EQ(a->Scatter->yAxis->label(), "foF2, МГц");
    const int graphs = a->Scatter->graphCount();
    a->ModelChoice->setCurrentIndex(1);
    EXPECT_EQ(a->Scatter->graphCount(), graphs + 1); // the parabola
    a->Trend->setChecked(true);
    // The small database holds two years: too few for a trend, and the window says so.
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(),
                HasSubstr("тренд не вычислен: лет с парами 2, а нужно не меньше 6"));
    EXPECT_FALSE(a->Result().trend.has_value());

    // The main window's next fit is followed, with the options kept.
    QTest::mouseClick(w->CheckMon, Qt::LeftButton);
    ClickItem(w->ListBox2, 6);
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), StartsWith(code + " M06 LT12 fof2="));
    EXPECT_TRUE(a->Result().quadratic.has_value());

    a->SaveNumbers("numbers.json");
    EXPECT_THAT(ReadLines("numbers.json").at(0), HasSubstr("\"trend\":{"));
    a->SaveNumbers("numbers.csv");
    EXPECT_EQ(ReadLines("numbers.csv").size(), a->Result().pairs.size() + 1);
    // Exactly the file named: the fit above its residuals, on one page.
    a->SaveFigures("figure.png");
    EXPECT_EQ(QImage("figure.png").height(), a->Scatter->height() + a->Residuals->height());
    EXPECT_FALSE(std::filesystem::exists("figure_fit.png") || std::filesystem::exists("figure_trend.png"));
    a->SaveFigures("figure.svg", {.width = 1890, .height = 1181, .dpi = 300});
    const std::string svg = ReadFile("figure.svg");
    EXPECT_THAT(svg, StartsWith("<?xml"));
    // The legend names the series, the title is the report, and nothing is "Graph N".
    for (const char* name : {"измерения", "регрессия", "95 % доверительная полоса линии", "парабола"})
        EXPECT_THAT(svg, HasSubstr(name));
    EXPECT_THAT(svg, Not(HasSubstr("Graph ")));
    EXPECT_THAT(svg, HasSubstr("<title>" + code + " "));
    EXPECT_THAT(svg, HasSubstr("июль, LT 12, foF2 по F10.7")); // the report line's M06
    EXPECT_THAT(svg, Not(HasSubstr("M06")));                   // the report line is no figure's title
    // No point sits on the frame: the axes reach a little beyond the data.
    double highest = -1e9;
    for (const fof2::PlotPoint& p : a->Result().pairs)
        highest = std::max(highest, p.y);
    EXPECT_GT(a->Scatter->yAxis->range().upper, highest);
}

TEST(CommandsOnOddData, TooFewPairsAreToldInMemo1)
{
    Database db;
    db.WriteCatalogue(Stations(188));
    db.WriteFluxYears(1975, 1975, [](int, int, int d) { return 70.0f + d; });
    db.WriteStation("ST187", {1975}, [](int, int m, int d, int) { return m == 0 && d < 5 ? 6.0f : 0.0f; });
    Window w;
    w->N1->trigger(); // January, local hour 0: five days
    EXPECT_EQ(LastMemoLine(*w.form), "Слишком мало пар для регрессии: 5 (нужно больше 10)");
    EXPECT_EQ(w->Chart2->xAxis->label(), "F10.7, с.е.п.");
    EXPECT_EQ(w->Chart2->yAxis->label(), "foF2, МГц");
    EXPECT_TRUE(w.errors.isEmpty());
}

// Forty years touch five solar cycles: the robust interval is CR2's by cycle, and the
// trend is drawn over the residuals.
// The 188th station of the catalogue over 1960–1999, a cycle of flux of 11 years,
// foF2 following it with a trend per year and a scatter.
void WriteLongStation(Database& db, float perYear)
{
    db.WriteCatalogue(Stations(188));
    const auto flux = [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1960) % 11 * 10; };
    db.WriteFluxYears(1960, 1999, flux);
    std::vector<int> years;
    for (int y = 1960; y < 2000; ++y)
        years.push_back(y);
    db.WriteStation("ST187", years, [&](int y, int m, int d, int) {
        return 3.0f + 0.02f * flux(y, m, d) + perYear * static_cast<float>(y - 1960) +
               0.1f * static_cast<float>((y * 7 + d * 3) % 10);
    });
}

// The analysis window on March, LT 12, of the selected station.
TAnalysisWindow* AnalysisOfMarchNoon(Window& w)
{
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->AnalysisAction->trigger();
    return w->AnalysisWindow();
}

TEST(CommandsOnLongData, AnalysisWindowGivesTheTrendsRobustInterval)
{
    Database db;
    WriteLongStation(db, 0);
    Window w;
    TAnalysisWindow* a = AnalysisOfMarchNoon(w);
    ASSERT_NE(a, nullptr);
    a->Trend->setChecked(true);
    const std::string numbers = a->Numbers->toPlainText().toStdString();
    EXPECT_THAT(numbers, HasSubstr("тренд = "));
    EXPECT_THAT(numbers, HasSubstr("устойчивый 95 % интервал (CR2 по солнечным циклам, циклов 5): ["));
    EXPECT_THAT(numbers, Not(HasSubstr("предупреждение")));
    ASSERT_TRUE(a->Result().trend.has_value());
    a->SaveFigures("figure.svg", {.width = 1890, .height = 1181, .dpi = 300});
    EXPECT_THAT(ReadFile("figure.svg"), HasSubstr("тренд (совместно с потоком)"));
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
}

// Sen's trend, one phase of the cycle and the hysteresis model, as the core makes them.
TEST(CommandsOnLongData, AnalysisWindowTakesSenThePhaseAndTheHysteresis)
{
    Database db;
    WriteLongStation(db, -0.01f);
    Window w;
    TAnalysisWindow* a = AnalysisOfMarchNoon(w);
    ASSERT_NE(a, nullptr);
    a->Trend->setChecked(true);
    a->TrendChoice->setCurrentIndex(2);
    ASSERT_TRUE(a->Result().sen.has_value());
    fof2::FitRequest sen{
        .station = 187, .month = 2, .localHour = 12, .trend = true, .trendMethod = fof2::TrendMethod::Sen};
    const fof2::StorePtr own = fof2::CatalogueAndFluxOf(w->StationStore()); // the core alone, on its own copy
    fof2::LoadStationQuietly(*own, 187, fof2::kNoEcho);
    const fof2::FitResult core = fof2::Regress(*own, sen);
    EXPECT_EQ(a->Result().sen->perDecade, core.sen->perDecade);
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), HasSubstr("тренд Тейла–Сена = "));
    const QCPGraph* senLine = nullptr; // over the residuals, from the first year's middle to the last's
    for (int i = 0; i < a->Residuals->graphCount(); ++i)
        if (a->Residuals->graph(i)->name() == "тренд Тейла–Сена")
            senLine = a->Residuals->graph(i);
    ASSERT_NE(senLine, nullptr);
    ASSERT_EQ(senLine->data()->size(), 2);
    EXPECT_EQ(senLine->data()->at(0)->key, core.sen->firstYear + 0.5);
    EXPECT_DOUBLE_EQ(senLine->data()->at(1)->value,
                     core.sen->intercept + core.sen->perDecade / 10 * core.sen->lastYear);
    if (const char* png = std::getenv("FOF2DB_SEN_PNG"))
        a->grab().save(png);
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), HasSubstr("Манн–Кендалл: τ = "));

    a->Trend->setChecked(false);
    a->PhaseChoice->setCurrentIndex(1);
    const fof2::FitResult rising = fof2::Regress(
        *own, {.station = 187, .month = 2, .localHour = 12, .filters = {.phase = fof2::SolarPhase::Rising}});
    EXPECT_EQ(a->Result().n, rising.n);
    EXPECT_LT(a->Result().n, core.n);
    a->PhaseChoice->setCurrentIndex(0);
    a->ModelChoice->setCurrentIndex(2);
    ASSERT_TRUE(a->Result().hysteresis.has_value());
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), HasSubstr("гистерезис: c = "));
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    a->Median->setChecked(true); // one station's days: refused, and said why
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors[0].contains("Гистерезис цикла")) << w.errors[0].toStdString();
}

// Filters that no day passes are refused with the boxes' names, not the command line's options.
TEST(CommandsOnLongData, AnalysisWindowNamesItsBoxesForFiltersNoDayPasses)
{
    Database db;
    WriteLongStation(db, 0);
    Window w;
    TAnalysisWindow* a = AnalysisOfMarchNoon(w);
    ASSERT_NE(a, nullptr);
    a->MaxAp->setValue(15), a->MinAp->setValue(30);
    a->MaxApGiven->setChecked(true);
    a->MinApGiven->setChecked(true);
    a->MinApGiven->setChecked(false);
    a->FirstYear->setValue(1990), a->LastYear->setValue(1980);
    a->YearsGiven->setChecked(true);
    const QString said = w.errors.join("\n");
    EXPECT_TRUE(said.contains("«Ap ≥» 30 больше «Ap ≤» 15: ни один день не подошёл бы")) << said.toStdString();
    EXPECT_TRUE(said.contains("«годы»: ожидается Y1:Y2 с Y1 ≤ Y2, задано 1990:1980")) << said.toStdString();
    EXPECT_FALSE(said.contains("--")) << said.toStdString();
}

TEST_F(Commands, ViewOfEverythingMakesNoFit)
{
    w->N1->trigger(); // a fit first: its axes must not stay behind
    ASSERT_GT(w->Chart2->Series(0).Count(), 10);
    QTest::mouseClick(w->CheckAllMon, Qt::LeftButton);
    QTest::mouseClick(w->CheckAllTime, Qt::LeftButton);
    const int memoLines = MemoLines(*w.form).size();
    w->N1->trigger();
    EXPECT_GT(w->Chart1->Series(0).Count(), 3 * 300 * 20);
    EXPECT_EQ(w->Chart2->Series(0).Count(), 0);
    EXPECT_EQ(w->Chart2->Series(1).Count(), 0);
    EXPECT_EQ(w->Chart2->Title(), "");
    EXPECT_EQ(w->Chart3->Series(1).Count(), 0);
    EXPECT_EQ(w->Chart3->Minimum(), 1957);
    EXPECT_EQ(w->Chart3->Maximum(), 1981);
    EXPECT_EQ(MemoLines(*w.form).size(), memoLines);
    w->RedrawCharts();
    EXPECT_EQ(w->Chart2->xAxis->range(), QCPRange(0, 5));
    EXPECT_EQ(w->Chart2->yAxis->range(), QCPRange(0, 5));
    EXPECT_EQ(w->Chart2->Subtitle(), "");
}

TEST_F(Commands, StepTextRebuildsTheBands)
{
    EXPECT_EQ(w->ListBox4->count(), 36);
    EXPECT_EQ(w->ListBox4->ItemIndex(), 18);
    TypeStep(*w.form, "7");
    EXPECT_EQ(w->ListBox4->count(), 25);
    EXPECT_EQ(w->ListBox4->item(24)->text(), "78 : 85");
    EXPECT_EQ(w->ListBox4->ItemIndex(), 12);
    EXPECT_EQ(w->Chart2->Series(1).Count(), 25);

    // Each keystroke with a valid step is a change; a bad text leaves the list as it
    // was and is told once, when confirmed with Enter, and the list of steps stays as designed.
    struct Typed {
        QString text;
        QString error;
        int bands;
    };
    const Typed typed[] = {
        {"abc", "«abc» не является целым числом.", 25},
        {"", "«» не является целым числом.", 25},
        {"0", "Шаг по широте должен быть от 1 до 180 градусов, задан 0.", 25},
        {"-5", "Шаг по широте должен быть от 1 до 180 градусов, задан -5.", 25},
        {"181", "Шаг по широте должен быть от 1 до 180 градусов, задан 181.", 10}, // "18" was a step
        {"2147483648",
         "Шаг по широте должен быть от 1 до 180 градусов, задано «2147483648» (вне диапазона целых чисел).",
         8}, // "21" was a step
    };
    for (const Typed& t : typed) {
        w.errors.clear();
        TypeStep(*w.form, t.text);
        EXPECT_TRUE(w.errors.isEmpty()) << t.text.toStdString() << ": " << w.errors.join("\n").toStdString();
        QTest::keyClick(w->ComboBox1->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(w.errors.size(), 1) << t.text.toStdString();
        EXPECT_EQ(w.errors[0], t.error);
        EXPECT_EQ(w->ListBox4->count(), t.bands) << t.text.toStdString();
        EXPECT_EQ(w->ComboBox1->count(), 8);
    }
    w.errors.clear();
    TypeStep(*w.form, "12");
    QTest::keyClick(w->ComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(w.errors.isEmpty());
    EXPECT_EQ(w->ListBox4->count(), 15);
    EXPECT_EQ(w->ComboBox1->count(), 8); // a typed step is not added to the list
    w->ComboBox1->setCurrentIndex(7);    // from the program: no command
    EXPECT_EQ(w->ListBox4->count(), 15);
    w->N5->trigger();
    EXPECT_EQ(w->ListBox4->count(), 6);
    EXPECT_EQ(w->ListBox4->ItemIndex(), 3);
    EXPECT_EQ(w->ListBox4->item(3)->text(), "0 : 30");
}

TEST_F(Commands, NonNumericStepIsReportedOnceWhenLeft)
{
    TypeStep(*w.form, "x");
    EXPECT_TRUE(w.errors.isEmpty());
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason); // leaving the box confirms it
    QApplication::sendEvent(w->ComboBox1->lineEdit(), &leaving);
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_EQ(w.errors[0], "«x» не является целым числом.");
    EXPECT_EQ(w->ListBox4->count(), 36);
}

TEST_F(Commands, LatitudeBandFitRestoresTheSelectedStation)
{
    ClickItem(w->ListBox4, 29); // 55 : 60, the band of the selected station
    w->N4->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    const std::string report = LastMemoLine(*w.form);
    EXPECT_THAT(report, StartsWith("Lat.(55:60) M00 LT00 fof2="));
    EXPECT_EQ(w->Chart2->Title().toStdString(), report);
    EXPECT_EQ(w->StationStore().LoadedStation, 187);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_EQ(Cli({"band", "--step", "5", "--band", "29", "--month", "1", "--hour", "0"}), report + "\n");

    // Latitude mode: a month click reruns it.
    QTest::mouseClick(w->CheckLati, Qt::LeftButton);
    ClickItem(w->ListBox2, 6);
    EXPECT_THAT(w->Chart2->Title().toStdString(), StartsWith("Lat.(55:60) M06 LT00 fof2="));
    w->RadioGroup1->Button(1)->click();
    EXPECT_THAT(w->Chart2->Title().toStdString(), StartsWith("Lat.(55:60) M06 LT00 Ne="));
}

TEST_F(Commands, RegressionTableAndExportFiles)
{
    const std::filesystem::path folder = "../../base58/" + code;
    w->N3->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    const auto lines = ReadLines(folder / (code + "fof2_reg.txt"));
    EXPECT_EQ(lines.size(), 288u);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_THAT(LastMemoLine(*w.form), StartsWith(code + " M11 LT23 fof2="));
    // The fit chart is back on the cell the lists select, and Memo1 told nothing more.
    EXPECT_EQ(w->ListBox2->ItemIndex(), 0);
    EXPECT_EQ(w->ListBox3->ItemIndex(), 0);
    EXPECT_THAT(w->Chart2->Title().toStdString(), StartsWith(code + " M00 LT00 fof2="));

    // The map of the table: a cell's colour is its slope, and a click views that fit.
    TMapWindow* map = w->MapWindow();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_NEAR(map->CellValue(4, 15), std::stod(lines.at(4 * 24 + 15).substr(6)), 1e-6);
    map->ValueChoice()->setCurrentIndex(1);
    EXPECT_GT(map->CellValue(4, 15), -1);
    EXPECT_LE(map->CellValue(4, 15), 1);
    QApplication::processEvents();
    map->Plot()->replot();
    EXPECT_GE(map->Scale()->dataRange().lower, -1);
    EXPECT_LE(map->Scale()->dataRange().upper, 1);
    // Another station and quantity chosen since: the cell is still the table's own.
    ClickItem(w->ListBox1, 3);
    w->RadioGroup1->Button(1)->click();
    QTest::mouseClick(map->Plot(), Qt::LeftButton, {}, map->PixelOfCell(4, 15));
    EXPECT_EQ(w->ListBox1->ItemIndex(), 187);
    EXPECT_EQ(w->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(w->ListBox2->ItemIndex(), 4);
    EXPECT_EQ(w->ListBox3->ItemIndex(), 15);
    EXPECT_THAT(w->Chart2->Title().toStdString(), StartsWith(code + " M04 LT15 fof2="));
    EXPECT_GT(w->Chart1->Series(0).Count(), 0);
    EXPECT_TRUE(w.errors.isEmpty());

    ClickItem(w->ListBox2, 1);
    ClickItem(w->ListBox3, 7);
    w->N2->trigger();
    const auto exported = folder / "fof2_m02_t07.txt";
    EXPECT_TRUE(std::filesystem::file_size(exported) > 0);
    EXPECT_EQ(LastMemoLine(*w.form),
              "Записано строк " + std::to_string(ReadLines(exported).size()) + " в " + exported.generic_string());
    std::filesystem::remove(exported);
    std::filesystem::remove(folder / (code + "fof2_reg.txt"));
}

// The colour of each cell as drawn: the gradient's colour of its value over the
// range of the cells with a fit, and the background where a cell has none.
TEST(CommandsOnOddData, BandFitIsShownWhenTheSelectedStationCannotBeReloaded)
{
    Database db;
    db.WriteCatalogue(Stations(188)); // ST001 at −35° and ST187 at −33° share the band −35…−30
    db.WriteFluxYears(1975, 1975, [](int, int, int d) { return 70.0f + 3 * d; });
    for (const char* code : {"ST001", "ST187"})
        db.WriteStation(code, {1975}, [](int, int, int d, int h) { return 4.0f + 0.1f * d + 0.01f * h; });
    Window w;
    std::filesystem::remove(db.StationDir("ST187") / "fof2.dat");
    w->ListBox4->SetItemIndex(11);
    w->N4->trigger();
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_THAT(w.errors[0].toStdString(),
                HasSubstr("Регрессия по полосе выполнена, но данные выбранной станции не "
                          "загружены снова: Не удалось открыть файл «../../base58/ST187/fof2.dat»"));
    EXPECT_THAT(w->Chart2->Title().toStdString(), StartsWith("Lat.(-35:-30) M00 LT00 fof2="));
    EXPECT_THAT(LastMemoLine(*w.form), StartsWith("Lat.(-35:-30) M00 LT00 fof2="));
    EXPECT_EQ(w->Chart2->Series(1).Count(), 2);
}

TEST(MapColours, CellsAreDrawnOnTheScaleOfTheirValues)
{
    Database db;
    db.WriteCatalogue(Stations(188));
    db.WriteFluxYears(1975, 1976, [](int, int, int d) { return 70.0f + 3 * d; });
    // Only six hours of April to June have data, with slopes that grow with the hour;
    // the first cell (January, hour 0) has none.
    db.WriteStation("ST187", {1975, 1976}, [](int, int m, int d, int h) {
        return m >= 3 && m < 6 && h < 6 ? 4.0f + 0.01f * (h + 1) * d + 0.001f * ((d * 7) % 5) : 0.0f;
    });
    const float longitude = Stations(188)[187].longitude;
    Window w;
    w->N3->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    TMapWindow* map = w->MapWindow();
    for (int choice : {0, 1}) {
        map->ValueChoice()->setCurrentIndex(choice);
        map->Plot()->replot();
        const QImage image = map->Plot()->toPixmap().toImage();
        const QCPRange range = map->Scale()->dataRange();
        double low = 1e9, high = -1e9;
        int withFit = 0;
        for (int m = 0; m < 12; ++m)
            for (int h = 0; h < 24; ++h) {
                const double value = map->CellValue(m, h);
                const QColor drawn = image.pixelColor(map->PixelOfCell(m, h) + QPoint(4, 4)); // off the grid lines
                if (std::isnan(value)) {
                    EXPECT_EQ(drawn, QColor(Qt::white)) << m << " " << h;
                    continue;
                }
                ++withFit;
                low = std::min(low, value), high = std::max(high, value);
                EXPECT_EQ(drawn, QColor(map->Scale()->gradient().color(value, range))) << m << " " << h;
            }
        EXPECT_EQ(withFit, 3 * 6) << "longitude " << longitude;
        if (choice == 0) { // the slopes span the scale
            EXPECT_EQ(range.lower, low);
            EXPECT_EQ(range.upper, high);
        } else { // r keeps its own scale
            EXPECT_EQ(range.lower, low < 0 ? -1 : 0);
            EXPECT_EQ(range.upper, 1);
        }
        // A perceptual sequential scale for values of one sign.
        EXPECT_EQ(map->Scale()->gradient().color(range.lower, range), SequentialGradient().color(0, {0, 1}));
    }
    EXPECT_EQ(map->Scale()->axis()->label(), "r");
    map->ValueChoice()->setCurrentIndex(0);
    EXPECT_EQ(map->Scale()->axis()->label(), "Наклон, МГц/с.е.п.");
    // The trend per decade: a cell whose interval holds 0 is dimmed, the others drawn as they are.
    map->ValueChoice()->setCurrentIndex(2);
    map->Plot()->replot();
    const QImage trend = map->Plot()->toPixmap().toImage();
    int dimmed = 0;
    for (size_t i = 0; i < map->Cells().size(); ++i) {
        const fof2::TableCell& c = map->Cells()[i];
        if (!c.made)
            continue;
        const int month = static_cast<int>(i / 24), hour = static_cast<int>(i % 24);
        const QColor full = map->Scale()->gradient().color(c.trendPerDecade, map->Scale()->dataRange());
        const QColor drawn = trend.pixelColor(map->PixelOfCell(month, hour) + QPoint(4, 4));
        EXPECT_EQ(drawn == full, !c.trendIncludesZero) << month << " " << hour;
        dimmed += c.trendIncludesZero;
    }
    EXPECT_EQ(map->Plot()->itemCount(), dimmed);
    // The trend is signed: a diverging scale centred on zero, its unit per decade.
    const QCPRange range = map->Scale()->dataRange();
    EXPECT_EQ(range.lower, -range.upper);
    EXPECT_EQ(map->Scale()->gradient().color(0, range), DivergingGradient().color(0.5, {0, 1}));
    EXPECT_EQ(map->Scale()->axis()->label(), "Тренд, МГц за десятилетие");
    const auto* title = qobject_cast<QCPTextElement*>(map->Plot()->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "ST187: foF2 по F10.7");
}

TEST(CommandsOnOddData, ZeroDenominatorAndNoStation)
{
    Database db;
    db.WriteCatalogue(Stations(188));
    db.WriteFluxYears(1958, 2037, [](int, int, int) { return 100.0f; });
    db.WriteStation("ST187", {1990}, [](int, int, int, int) { return 6.0f; });
    Window w;
    w.errors.clear();
    w->N1->trigger(); // January 1990 at local hour 0: every flux value is the same
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_THAT(w.errors[0].toStdString(), HasSubstr("знаменатель равен нулю"));
    EXPECT_EQ(w->Chart2->Series(0).Count(), 31); // the scatter stays
    EXPECT_EQ(w->Chart2->Series(1).Count(), 0);
    EXPECT_EQ(w->StationStore().Slope, 0);

    w.errors.clear();
    w->N3->trigger(); // the table goes on: every cell without a fit
    EXPECT_TRUE(w.errors.isEmpty());
    ASSERT_NE(w->MapWindow(), nullptr);
    EXPECT_TRUE(std::isnan(w->MapWindow()->CellValue(0, 0))); // blank
    EXPECT_THAT(LastMemoLine(*w.form), HasSubstr("нет регрессии в 288 клетках из 288"));

    ClickItem(w->ListBox1, 3); // no files for this station
    ASSERT_EQ(w.errors.size(), 1);
    w.errors.clear();
    w->N1->trigger();
    w->N2->trigger();
    w->N3->trigger();
    ASSERT_EQ(w.errors.size(), 3);
    for (const QString& e : w.errors)
        EXPECT_THAT(e.toStdString(), HasSubstr("не загружены"));
}

// The time chart's figure is of the quantity over the years, not against the index.
TEST_F(Commands, TheTimeChartsCaptionSaysWhatItShows)
{
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->N1->trigger();
    const QStringList captions = CaptionVariantsOf(w->Chart1);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_THAT(captions.front().toStdString(), HasSubstr("март, LT 12, foF2, n"));
    EXPECT_THAT(captions.front().toStdString(), Not(HasSubstr("F10.7")));
    EXPECT_THAT(CaptionVariantsOf(w->Chart2).front().toStdString(), HasSubstr("март, LT 12, foF2 по F10.7, n"));
}

// Its figure draws each value as a point at its calendar date, in March of its
// year, not the window's month stretched over the year as a line; the window
// gets its own positions back.
TEST_F(Commands, TheTimeChartsFigureHasPointsAtTheirDates)
{
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    w->N1->trigger();
    w->RedrawCharts();
    QCPGraph* values = w->Chart1->graph(0);
    ASSERT_GT(values->data()->size(), 0);
    const auto keys = [values] {
        std::vector<double> k;
        for (const QCPGraphData& d : *values->data())
            k.push_back(d.key);
        return k;
    };
    const std::vector<double> stretched = keys();
    const QCPGraph::LineStyle line = values->lineStyle();
    {
        const FigureDress dress(w->Chart1, QSize(317, 227), {.caption = true});
        EXPECT_EQ(values->lineStyle(), QCPGraph::lsNone);
        for (const double x : keys()) {
            const double inYear = x - std::floor(x);
            EXPECT_GE(inYear, 2.0 / 12) << x;
            EXPECT_LT(inYear, 3.0 / 12) << x;
        }
        EXPECT_GE(w->Chart1->xAxis->range().lower, std::floor(stretched.front()) + 2.0 / 12 - 1e-9);
    }
    EXPECT_EQ(keys(), stretched);
    EXPECT_EQ(values->lineStyle(), line);
}

// Another characteristic from the box beside the quantities: the station is read
// again with it, and the charts, the fit and its axes follow.
TEST_F(Commands, TheCharacteristicBoxViewsAndFitsAnotherCube)
{
    // A height of 40 km per MHz, plausible enough.
    WriteCubeFromFoF2(db.WorkDir() / ".." / ".." / "base58" / code, "hmf2.dat", [](float f) { return 40.0f * f; });
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    ASSERT_EQ(w->ComboBox3->itemText(5), "hmF2");
    w->ComboBox3->setCurrentIndex(5);
    emit w->ComboBox3->activated(5);
    w->N1->trigger();
    const std::string report = LastMemoLine(*w.form);
    EXPECT_THAT(report, StartsWith(code + " M02 LT12 hmF2="));
    EXPECT_EQ(fof2::test::RunCli({"fit", code, "--month", "3", "--hour", "12", "--char", "hmF2"}).out, report + "\n");
    EXPECT_EQ(w->Chart1->yAxis->label(), "hmF2, км");
    EXPECT_EQ(w->Chart2->yAxis->label(), "hmF2, км");
    EXPECT_GT(w->Chart1->Series(0).Count(), 0);
    EXPECT_GT(w->Chart1->Series(0).Y(0), 100.0);

    w->ComboBox3->setCurrentIndex(0); // foF2 again, as it was
    emit w->ComboBox3->activated(0);
    w->N1->trigger();
    EXPECT_EQ(fof2::test::RunCli({"fit", code, "--month", "3", "--hour", "12"}).out, LastMemoLine(*w.form) + "\n");
    EXPECT_EQ(w->Chart1->yAxis->label(), "foF2, МГц");
}

// hmF2 derived from M(3000)F2 by the formula and foE source the menu chooses, as the command line's options give it.
TEST_F(Commands, TheDerivationMenuChoosesTheFormulaOfHmF2FromM3000F2)
{
    // M(3000)F2 falling from 3.4 as foF2 grows.
    WriteCubeFromFoF2(db.WorkDir() / ".." / ".." / "base58" / code, "m3000f2.dat",
                      [](float f) { return 3.4f - 0.05f * f; });
    ClickItem(w->ListBox2, 2);
    ClickItem(w->ListBox3, 12);
    ASSERT_EQ(w->ComboBox3->itemText(6), "hmF2-m3000");
    w->ComboBox3->setCurrentIndex(6);
    emit w->ComboBox3->activated(6);
    const std::vector<std::string> fit = {"fit", code, "--month", "3", "--hour", "12", "--char", "hmF2-m3000"};
    const auto cli = [&](std::vector<std::string> more) {
        std::vector<std::string> args = fit;
        args.insert(args.end(), more.begin(), more.end());
        return fof2::test::RunCli(args);
    };
    // The view's report: the memo's last line that starts with the station, month and hour.
    const auto report = [&] {
        const QStringList lines = MemoLines(*w.form).filter(QString::fromStdString(code + " M02 LT12 "));
        return lines.isEmpty() ? std::string() : lines.last().toStdString();
    };
    w->N1->trigger();
    w->HmFormulaActions[0]->trigger(); // Shimazaki's: M(3000)F2 alone; the view is shown again
    const std::string shimazaki = report();
    EXPECT_THAT(shimazaki, StartsWith(code + " M02 LT12 hmF2="));
    EXPECT_EQ(cli({"--hm-formula", "shimazaki"}).out, shimazaki + "\n");
    w->HmFormulaActions[1]->trigger(); // Bilitza's needs foE, which the station has not: the model's
    w->ModelFoEAction->trigger();
    const std::string bilitza = report();
    EXPECT_NE(bilitza, shimazaki);
    EXPECT_EQ(cli({"--hm-formula", "bilitza", "--foe", "model"}).out, bilitza + "\n");
}
