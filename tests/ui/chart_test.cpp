// fof2db — GPL-3.0-or-later
#include "ui/axis_ticks.h"
#include "ui/chart.h"
#include "ui/figure.h"
#include "ui/float_text.h"
#include "ui/window_error.h"

#include "store/error.h"
#include "support/fixture.h"

#include <QApplication>
#include <QFile>
#include <cmath>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(Chart, PointsStayInAscendingXWithEqualXInArrivalOrder)
{
    TChart chart(nullptr, {.titleShown = true});
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Line, Qt::red);
    const double xs[] = {5, 1, 3, 1, 5, 0};
    for (int i = 0; i < 6; ++i)
        series.AddXY(xs[i], i, i == 3 ? kRed : kBlue);
    // The y values are the loop index, so the arrival of 5, 1, 3, 1, 5, 0 can be read back after
    // sorting: x = 1 came as points 1 and 3, x = 5 as points 0 and 4, and each pair must keep that
    // order.
    const double sortedX[] = {0, 1, 1, 3, 5, 5};
    const double arrival[] = {5, 1, 3, 2, 0, 4}; // y tells the order of arrival
    ASSERT_EQ(series.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(series.X(i), sortedX[i]) << i;
        EXPECT_EQ(series.Y(i), arrival[i]) << i;
    }
    // The red point was the fourth added and is now at index 2, which shows that a colour moves
    // with its point.
    EXPECT_EQ(series.Colour(2), kRed);
    // The reads above have already put the points in order, so this one arrives after a sort. It
    // belongs behind 0, 1, 1, at index 3.
    series.AddXY(2, 9, kBlue); // a point added after reading goes into place too
    EXPECT_EQ(series.X(3), 2);
    series.Clear();
    EXPECT_EQ(series.Count(), 0);
}

TEST(Chart, LargeUnorderedBatch)
{
    // Half a million points in falling order would take minutes if each went into place one by one.
    TChart chart(nullptr, {});
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Line, Qt::red);
    // Every x from 0 to 999 comes 500 times, with y falling. For x = 0 the first to arrive is
    // 500000 and the next 499000, so the checks below catch a sort that does not keep equal keys
    // in order.
    for (int i = 500000; i > 0; --i)
        series.AddXY(i % 1000, i, kBlue);
    EXPECT_EQ(series.X(0), 0);
    EXPECT_EQ(series.Y(0), 500000); // first of the equal x values to arrive
    EXPECT_EQ(series.Y(1), 499000);
    EXPECT_EQ(series.X(series.Count() - 1), 999);
    chart.RedrawNow();
}

// Data given before the chart is first shown are drawn once, at its shown size,
// before its first paint: not again by QCustomPlot's replot queued when the
// chart was made. Replots queued after that still come.
TEST(Chart, DataGivenBeforeTheFirstShowAreDrawnOnceForTheFirstPaint)
{
    QWidget window;
    window.resize(500, 300);
    TChart chart(&window, {});
    chart.setGeometry(10, 10, 400, 200);
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Line, Qt::red);
    series.AddXY(1, 2, kRed);
    series.AddXY(3, 4, kRed);
    int replots = 0;
    // Connected before the window is shown, so a replot made during the show is counted too.
    QObject::connect(&chart, &QCustomPlot::afterReplot, [&] { ++replots; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets a replot still waiting in the event queue run. If the one queued by the constructor had
    // survived, the count would be 2 here.
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 1);
    EXPECT_EQ(chart.viewport(), chart.rect());
    EXPECT_EQ(chart.graph(0)->dataCount(), 2);
    // Asks for a queued replot of the ordinary kind, to show that dropping the first one did not
    // switch queued replots off.
    chart.replot(QCustomPlot::rpQueuedReplot);
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 2);
}

TEST(Chart, BottomAxisRefusesAnInvertedRange)
{
    TChart chart(nullptr, {.autoBottomAxis = false});
    EXPECT_EQ(chart.Minimum(), 0);
    EXPECT_EQ(chart.Maximum(), 25);
    // The range starts as 0 to 25, so a minimum of 26 or a maximum of -1 would turn it over. Both
    // are refused, and the calls below start from the unchanged range.
    EXPECT_THROW(chart.SetMinimum(26), WindowError);
    EXPECT_THROW(chart.SetMaximum(-1), WindowError);
    // The order matters. From 0 to 25 a minimum of 1958 would be refused just as 26 was, so the
    // maximum has to move to 2026 before the minimum can follow it.
    chart.SetMinimum(-1);
    chart.SetMaximum(2026);
    chart.SetMinimum(1958);
    EXPECT_EQ(chart.Minimum(), 1958);
    EXPECT_EQ(chart.Maximum(), 2026);
}

TEST(Chart, TitleText)
{
    TChart chart(nullptr, {.titleShown = true});
    EXPECT_EQ(chart.Title(), "TChart");
    // An empty title is kept as given and does not bring the default text back.
    chart.SetTitle("");
    EXPECT_EQ(chart.Title(), "");
}

namespace {

// A chart of 400 × 300 pixels with ten points from (1970, 100) to (1979, 190), one year and ten
// units apart. The series is a reference into the chart, so the chart must be declared first.
struct Tools : testing::Test {
    TChart chart{nullptr, {.titleShown = true}};
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Point, Qt::red);
    void SetUp() override
    {
        chart.resize(400, 300);
        for (int i = 0; i < 10; ++i)
            series.AddXY(1970 + i, 100 + 10 * i, kBlue);
        // Gives the axes their ranges and the chart its layout. PixelOf relies on both, so a test
        // that changes the data or the size has to redraw before asking for pixels.
        chart.RedrawNow();
    }
    QPointF PixelOf(double x, double y) const { return {chart.xAxis->coordToPixel(x), chart.yAxis->coordToPixel(y)}; }
};

} // namespace

TEST_F(Tools, FiguresHaveTheSizeAskedForAndOpen)
{
    const auto dir = fof2::test::MakeTemporaryFolder("fof2db-chart");
    const QString png = QString::fromStdString((dir / "chart.png").string());
    const QString pdf = QString::fromStdString((dir / "chart.pdf").string());
    const QString svg = QString::fromStdString((dir / "chart.svg").string());
    chart.RedrawNow();
    SaveFigure(&chart, png, {});
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(400, 300)); // the chart's own size
    // The blue points are in the picture.
    const QPointF at = PixelOf(1975, 150);
    // The image has the size of the chart on screen, so a position computed from the chart's axes
    // is valid in the image as well. (1975, 150) is one of the ten points.
    EXPECT_EQ(image.pixelColor(at.toPoint()), kBlue);

    SaveFigure(&chart, png, {.width = 1200, .height = 800, .dpi = 300});
    const QImage large(png);
    EXPECT_EQ(large.size(), QSize(1200, 800));
    // The file stores its resolution in dots per metre: 300 dots in 0.0254 m make about 11811.
    EXPECT_NEAR(large.dotsPerMeterX(), 300 / 0.0254, 1);
    EXPECT_EQ(chart.size(), QSize(400, 300)); // the chart on screen keeps its size

    SaveFigure(&chart, pdf, {.width = 800, .height = 600});
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);

    SaveFigure(&chart, svg, {.width = 640, .height = 480});
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 640, 480));

    // Saving over an earlier image that cannot be replaced keeps it, and leaves no temporary.
    std::filesystem::permissions(png.toStdString(), std::filesystem::perms::owner_read);
    const auto before = std::filesystem::file_size(png.toStdString());
    // The earlier image is made read-only while its folder stays writable, so a temporary file
    // could still be created and left behind. The checks below look for that.
    EXPECT_THROW(SaveFigure(&chart, png, {}), fof2::Fof2Error);
    EXPECT_EQ(std::filesystem::file_size(png.toStdString()), before);
    // The PNG, PDF and SVG files make three entries; a forgotten temporary would be a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);
    std::filesystem::permissions(png.toStdString(), std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

// A raster figure is in the format its suffix names; an unknown suffix, a page
// over 5 m or an image over 100 megapixels is refused by its limit, and writes nothing.
TEST_F(Tools, FiguresTakeTheirSuffixsFormatAndRefuseWhatIsPastTheLimits)
{
    const auto dir = fof2::test::MakeTemporaryFolder("fof2db-formats");
    chart.RedrawNow();
    const std::pair<const char*, const char*> formats[] = {
        {"a.png", "png"}, {"a.jpg", "jpeg"}, {"a.JPEG", "jpeg"}, {"a.tif", "tiff"}, {"a.tiff", "tiff"}};
    for (const auto& [name, format] : formats) {
        const QString file = QString::fromStdString((dir / name).string());
        SaveFigure(&chart, file, {.width = 200, .height = 100});
        QImageReader reader(file);
        // The format is taken from the bytes and not from the suffix, so a PNG saved under the
        // name a.tif would be found out.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), format) << name;
        EXPECT_EQ(reader.size(), QSize(200, 100)) << name;
    }
    // Each row is meant to meet its own limit. The last has 20000 × 20000 = 400 million pixels,
    // but at 1200 dpi it measures only about 42 cm, so the page limit cannot be what refuses it.
    const std::tuple<const char*, FigureSize, const char*> refused[] = {
        {"a.bmp", {}, "расширение «bmp» не из png, pdf, svg, jpg, tif"},
        {"a.pdf", {.width = 40000, .height = 100}, "больше предела в 5 м"},
        {"a.png", {.width = 20000, .height = 20000, .dpi = 1200}, "больше предела в 100 мегапикселей"},
    };
    for (const auto& [name, size, why] : refused) {
        // The prefix keeps these names apart from the files saved above. Without it a.png would
        // already exist and the check that nothing was written would fail.
        const QString file = QString::fromStdString((dir / ("refused-" + std::string(name))).string());
        // The text of the error is checked as well as its type, hence the catch. The failure added
        // after the call reports a figure that was saved when it should have been refused.
        try {
            SaveFigure(&chart, file, size);
            ADD_FAILURE() << name;
        } catch (const fof2::Fof2Error& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(why)) << name;
        }
        EXPECT_FALSE(QFileInfo::exists(file)) << name;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Tools, LegendIsInTheFigureOnlyWithTwoSeriesOfData)
{
    const auto dir = fof2::test::MakeTemporaryFolder("fof2db-legend");
    const QString one = QString::fromStdString((dir / "one.png").string());
    const QString two = QString::fromStdString((dir / "two.png").string());
    chart.graph(0)->setName("foF2");
    TChartSeries& line = chart.AddSeries(TChartSeries::Kind::Line, Qt::green, 1, "line");
    chart.RedrawNow();
    SaveFigure(&chart, one, {}); // the second series is empty
    // The line's two ends lie on the first and last of the ten points, so the data ranges stay the
    // same and both figures can be examined in the same rectangle.
    line.AddXY(1970, 100, kRed);
    line.AddXY(1979, 190, kRed);
    chart.RedrawNow();
    SaveFigure(&chart, two, {});
    EXPECT_FALSE(chart.legend->visible()); // the legend is for the figure only
    // The legend's frame is drawn in the second figure alone, top left: the points rise to the right, so that
    // quarter is the emptiest.
    const QRect legendArea =
        chart.axisRect()->rect().adjusted(10, 0, -chart.axisRect()->width() / 2, -chart.axisRect()->height() / 2);
    // Counts purely black pixels. The rectangle starts 10 pixels in from the left and the count 2
    // rows below the top, which keeps the axis lines out of it; the zero expected for the first
    // figure confirms this.
    auto blackIn = [&](const QImage& image) {
        int n = 0;
        for (int x = legendArea.left(); x < legendArea.right(); ++x)
            for (int y = legendArea.top() + 2; y < legendArea.bottom(); ++y)
                n += image.pixelColor(x, y) == Qt::black;
        return n;
    };
    EXPECT_EQ(blackIn(QImage(one)), 0);
    EXPECT_GT(blackIn(QImage(two)), 20);
    std::filesystem::remove_all(dir);
}

TEST(SaveDialog, BareNameGetsTheFormatsExtension)
{
    // The suffix is added when the last part of the path has none. A suffix typed by the user wins
    // over the chosen format, and the dot in the folder name v1.2 does not count as one.
    EXPECT_EQ(WithSuffix("/tmp/chart", "png"), "/tmp/chart.png");
    EXPECT_EQ(WithSuffix("/tmp/chart.pdf", "png"), "/tmp/chart.pdf");
    EXPECT_EQ(WithSuffix("/tmp/v1.2/chart", "pdf"), "/tmp/v1.2/chart.pdf");
    EXPECT_EQ(WithSuffix("", "pdf"), ""); // the dialog was cancelled
}

TEST_F(Tools, DataTextAndMenu)
{
    chart.xAxis->setLabel("Год");
    chart.yAxis->setLabel("foF2, МГц");
    series.AddXY(1980, 5.9f, kBlue); // a float's shortest text, not its double's digits
    const QStringList lines = chart.DataText().split('\n');
    EXPECT_EQ(lines[0], "# ряд 0\tГод\tfoF2, МГц");
    EXPECT_EQ(lines[1], "1970\t100");
    EXPECT_EQ(lines[10], "1979\t190");
    EXPECT_EQ(lines[11], "1980\t5.9");
    QStringList captions;
    for (QAction* action : chart.ContextMenu()->actions())
        captions << action->text();
    // The list is compared whole, so a new menu entry or a changed order has to be entered here
    // too.
    EXPECT_EQ(captions, QStringList({"Сохранить рисунок…", "Копировать данные"}));
}

TEST(Chart, DenseScattersAreDrawnWithSmallTranslucentPoints)
{
    TChart chart(nullptr, {});
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Point, Qt::red);
    // Reads the marker afresh at each call, because a redraw may replace it when the number of
    // points changes.
    auto pointer = [&] { return chart.graph(0)->scatterStyle().pixmap().toImage(); };
    series.AddXY(1, 1, kBlue);
    chart.RedrawNow();
    const QImage sparse = pointer();
    std::vector<fof2::PlotPoint> many(400); // a station's fit has a thousand or more
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {static_cast<double>(i % 300), static_cast<double>(i % 7)};
    // One point and then 401 stand on either side of the change to small markers. The number at
    // which it happens is not tested.
    series.AddXYs(many, kBlue);
    chart.RedrawNow();
    const QImage dense = pointer();
    EXPECT_LT(dense.width(), sparse.width());
    const QColor centre = dense.pixelColor(dense.width() / 2, dense.height() / 2);
    // Alpha runs from 0 to 255, so the centre of a dense marker lets more than half of what lies
    // under it through, while a sparse one is fully opaque.
    EXPECT_LT(centre.alpha(), 128);
    EXPECT_EQ(sparse.pixelColor(sparse.width() / 2, sparse.height() / 2).alpha(), 255);
    series.Clear();
    series.AddXY(1, 1, kBlue);
    chart.RedrawNow();
    EXPECT_EQ(pointer().width(), sparse.width()); // back to the plain points
}

TEST(ShortestFloat, ReadsBackToTheSameFloat)
{
    // The values include the largest finite float, a small one, zero and a negative one, besides
    // decimals that binary cannot hold exactly.
    for (float v : {5.9f, 0.1f, 123456.79f, 1e-7f, 3.4028235e38f, 0.0f, -2.5f}) {
        const QString text = ShortestFloat(v);
        EXPECT_EQ(std::strtof(text.toLatin1().constData(), nullptr), v) << text.toStdString();
        // Nine significant digits are enough to restore any float, so the shortest text should not
        // be longer than that one.
        EXPECT_LE(text.size(), QString::number(v, 'g', 9).size());
    }
    EXPECT_EQ(ShortestFloat(5.9f), "5.9");
}

namespace {

// A time chart of 1958–2026 with a value a day, the flux chart's shape.
struct TimeChart : testing::Test {
    TChart chart{nullptr, {.autoBottomAxis = false, .timeAxis = true}};
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Line, Qt::red);
    void SetUp() override
    {
        chart.resize(600, 200);
        // The x value uses real division and y whole-number division, so the value stays level
        // within a year: day 364 still gives 100 and day 365 gives 101. The last year gives 167.
        for (int day = 0; day < 68 * 365; ++day) // 100 in the first year, rising by one a year
            series.AddXY(1958 + day / 365.0, 100 + day / 365, kBlue);
        chart.SetRange(1958, 2026);
        chart.RedrawNow();
    }
    // The labels are made during a replot, so the range is set and drawn at once before they are
    // read. The chart keeps this range afterwards.
    QStringList Labels(double from, double to)
    {
        chart.xAxis->setRange(from, to);
        chart.replot();
        return chart.xAxis->tickVectorLabels().toList();
    }
    // Sends wheel events straight to the chart, with the pointer at the centre of the plot so that
    // the zoom is about the middle of the range. One notch of a usual wheel is 120 units.
    void Wheel(int steps, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at = chart.axisRect()->center();
        QWheelEvent event(at, chart.mapToGlobal(at), {}, QPoint(0, 120 * steps), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&chart, &event);
    }
};

} // namespace

TEST_F(TimeChart, TickLabelsAreYearsThenDates)
{
    const QRegularExpression year("^\\d{4}$"), date("^\\d\\d\\.\\d\\d\\.\\d{4}$");
    struct Case {
        double from, to;
        fof2::Position mode;
        // Counted from 0, so 4 is May.
        int month;
        QRegularExpression pattern;
        QString first; // the first label, where it is known
    };
    // A position is the year plus a fraction of it. 1990 + (2 + 10/31)/12 is two months and ten
    // days into 1990, hence 11.03.1990. In the second row the month starts are six months apart,
    // and the first after 1990.2 is 1 July.
    const Case cases[] = {
        {1958, 2026, fof2::Position::Calendar, 0, year, ""},
        {1990.2, 1992.9, fof2::Position::Calendar, 0, date,
         "01.07.1990"}, // below three years: month starts, every sixth
        {1990, 1990.5, fof2::Position::Calendar, 0, date, "01.01.1990"},
        {1990 + (2 + 10.0 / 31) / 12, 1990 + (2 + 15.5 / 31) / 12, fof2::Position::Calendar, 0, date, "11.03.1990"},
        {1990.2, 1991.1, fof2::Position::MonthStretched, 4, date, ""}, // May of 1990 and 1991, stretched
        {1958, 2026, fof2::Position::MonthStretched, 4, year, ""},
    };
    for (const Case& c : cases) {
        chart.SetTimePositions(c.mode, c.month);
        const QStringList labels = Labels(c.from, c.to);
        // Stops the test when there are no labels, since front() below needs at least one. The
        // upper bound of 12 guards against labels too crowded to read.
        ASSERT_GE(labels.size(), 2) << c.from;
        EXPECT_LE(labels.size(), 12) << c.from;
        for (const QString& label : labels)
            EXPECT_TRUE(c.pattern.match(label).hasMatch()) << c.from << " " << label.toStdString();
        if (!c.first.isEmpty()) {
            EXPECT_EQ(labels.front(), c.first) << c.from;
        }
        // The year rows of the stretched mode have no month in their labels, so they are told
        // apart by their pattern. In dd.mm.yyyy the month is the two characters from index 3.
        if (c.mode == fof2::Position::MonthStretched && c.pattern.pattern() == date.pattern()) {
            for (const QString& label : labels)
                EXPECT_EQ(label.mid(3, 2), "05") << label.toStdString(); // dates within the chosen month
        }
    }
}

TEST(AxisTicks, CountsAreWholeAndNeHasOneNotation)
{
    TChart chart(nullptr, {});
    chart.resize(400, 300);
    UseCountTicks(chart.yAxis);
    // The range ends between two whole numbers and is short enough for half steps, so a ticker not
    // held to whole counts could put 0.5 or 1.5 here.
    chart.yAxis->setRange(0, 3.5);
    UseValueTicks(chart.xAxis, true);
    // The range runs across a million, where a general number format may change from plain digits
    // to an exponent. All the labels must have the exponent, so that one axis does not mix the
    // two.
    chart.xAxis->setRange(2e5, 2.2e6);
    chart.replot();
    EXPECT_EQ(chart.yAxis->tickVectorLabels().toList(), QStringList({"0", "1", "2", "3"}));
    for (const QString& label : chart.xAxis->tickVectorLabels())
        EXPECT_TRUE(label.contains('e')) << label.toStdString();
    // Replaces the whole-number ticks set on this axis above. A range of 0 to 1 then has labels
    // between the whole numbers again.
    UseValueTicks(chart.yAxis, false); // back to the plain ticker
    chart.yAxis->setRange(0, 1);
    chart.replot();
    EXPECT_TRUE(chart.yAxis->tickVectorLabels().contains("0.2"));
}

TEST_F(TimeChart, WheelZoomsTimeAndTheValueAxisFitsWhatIsInSight)
{
    const QCPRange values = chart.yAxis->range();
    Wheel(5, Qt::NoModifier);
    const QCPRange time = chart.xAxis->range();
    EXPECT_LT(time.size(), 68);
    EXPECT_GT(time.lower, 1958);
    // The values in sight rise by one a year: the value axis spans about the years shown.
    EXPECT_LT(chart.yAxis->range().size(), values.size());
    // The data follow y = 100 + (year - 1958), so a view centred on 1992 should have its values
    // centred near 134. The tolerance of 2 leaves room for the yearly steps.
    EXPECT_NEAR(chart.yAxis->range().center(), 100 + (time.center() - 1958), 2);
    const QCPRange fitted = chart.yAxis->range();
    // With Ctrl held the time range must stay exactly as it was and the value range shrink
    // further, without being fitted to the data again.
    Wheel(3, Qt::ControlModifier); // the value axis alone
    EXPECT_EQ(chart.xAxis->range(), time);
    EXPECT_LT(chart.yAxis->range().size(), fitted.size());
    chart.RestoreView();
    EXPECT_EQ(chart.xAxis->range(), QCPRange(1958, 2026));
}

TEST(TimeAxes, LinkedChartsShowTheSameYearsEitherWay)
{
    TChart first(nullptr, {.autoBottomAxis = false, .timeAxis = true});
    TChart second(nullptr, {.autoBottomAxis = false, .timeAxis = true});
    // The two links form a ring: a change in one chart sets the other, which reports back to the
    // first. It has to end once the ranges are equal, or the calls below would not return.
    first.LinkTimeAxis(&second);
    second.LinkTimeAxis(&first);
    first.xAxis->setRange(1970, 1980);
    EXPECT_EQ(second.xAxis->range(), QCPRange(1970, 1980));
    second.xAxis->setRange(1990.5, 1991);
    EXPECT_EQ(first.xAxis->range(), QCPRange(1990.5, 1991));
}

TEST_F(Tools, NearestPointAndRestoredView)
{
    // The pointer is 3 pixels right and 2 above the point, about 3.6 pixels away and within the
    // reach of 12. The answer is the point's own data, not the position of the pointer.
    const auto near = chart.Nearest(PixelOf(1974, 140) + QPointF(3, -2), 12);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->x, 1974);
    EXPECT_EQ(near->y, 140);
    // At 1974.5 the nearby points lie at 140 and 150, far above 100, so nothing is within 5
    // pixels.
    EXPECT_FALSE(chart.Nearest(PixelOf(1974.5, 100), 5).has_value());
    EXPECT_EQ(chart.PointTextAt(PixelOf(1971, 110)), "1971; 110");

    const QCPRange data = chart.xAxis->range();
    chart.xAxis->setRange(1972, 1973); // as the wheel would
    chart.RestoreView();
    EXPECT_EQ(chart.xAxis->range(), data);

    TChart flux(nullptr, {.autoBottomAxis = false});
    flux.SetMinimum(-1);
    flux.SetMaximum(2026);
    flux.SetMinimum(1958);
    flux.xAxis->setRange(1990, 1991);
    // Minimum() gives the range set by the program even while the axis shows a zoomed one, and
    // RestoreView goes back to that range. On the first chart, which sets its own bottom axis, it
    // went back to the range of the data.
    EXPECT_EQ(flux.Minimum(), 1958); // the program's range is not the user's zoom
    flux.RestoreView();
    EXPECT_EQ(flux.xAxis->range(), QCPRange(1958, 2026));
}

TEST_F(Tools, AFigureHasItsSizeOnPaperAndItsTextKeepsItsPoints)
{
    const auto dir = fof2::test::MakeTemporaryFolder("fof2db-paper");
    const auto path = [&](const char* name) { return QString::fromStdString((dir / name).string()); };
    chart.xAxis->setLabel("Year");
    chart.RedrawNow();
    // 160 × 100 mm at 300 dpi, and the same paper at 96 dpi.
    const FigureSize fine{.width = 1890, .height = 1181, .dpi = 300}, coarse{.width = 605, .height = 378, .dpi = 96};
    SetFigureCaption(&chart, QString("RO556 March"));
    SaveFigure(&chart, path("fine.png"), fine);
    SaveFigure(&chart, path("coarse.png"), coarse);
    const QImage high(path("fine.png")), low(path("coarse.png"));
    // 160 mm / 25.4 × 300 is 1889.8 and 100 mm gives 1181.1, rounded to whole pixels. At 96 dpi
    // the same paper makes 605 × 378.
    EXPECT_EQ(high.size(), QSize(1890, 1181));
    EXPECT_NEAR(high.dotsPerMeterX(), 300 / 0.0254, 1);
    // The axis title is the lowest text: the rows holding it, counted up from the bottom.
    const auto textHeight = [](const QImage& image) {
        // Goes up from the lowest row: bottom is the first row with dark pixels and top the first
        // row without any above it. With bottom = 370 and top = 358 the text fills rows 359 to
        // 370, and the difference is its height of 12.
        int bottom = -1, top = -1;
        for (int y = image.height() - 1; y >= 0 && top < 0; --y) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = qGray(image.pixel(x, y)) < 128;
            if (ink && bottom < 0)
                bottom = y;
            if (!ink && bottom >= 0)
                top = y;
        }
        return bottom - top;
    };
    // Rows divided by the resolution give inches, and × 25.4 millimetres. One row at 96 dpi is
    // already 0.26 mm, so the tolerance of 0.35 below allows little more than a single row of
    // rounding.
    const double highMm = textHeight(high) * 25.4 / 300, lowMm = textHeight(low) * 25.4 / 96;
    EXPECT_NEAR(highMm, lowMm, 0.35) << "the text is finer at 300 dpi, not smaller";
    EXPECT_GT(highMm, 1.5); // a label of some 9 pt: its letters 2–3 mm tall
    EXPECT_LT(highMm, 4.0);

    SaveFigure(&chart, path("paper.pdf"), fine);
    QFile pdf(path("paper.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The page size is looked up in the raw bytes. Latin-1 turns each byte into one character, so
    // the binary parts of the PDF do not disturb the search.
    const QByteArray bytes = pdf.readAll();
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])").match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble() * 25.4 / 72, 160, 0.2); // in points, 1/72 inch
    EXPECT_NEAR(box.captured(2).toDouble() * 25.4 / 72, 100, 0.2);

    SaveFigure(&chart, path("paper.svg"), fine);
    QFile svg(path("paper.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    const QRegularExpressionMatch size = QRegularExpression(R"(width="([0-9.]+)mm" height="([0-9.]+)mm")").match(text);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), 160, 0.2);
    EXPECT_NEAR(size.captured(2).toDouble(), 100, 0.2);
    // The caption set before the first figure was saved is still there for the fourth, and the SVG
    // carries it as its title.
    EXPECT_TRUE(text.contains("<title>RO556 March</title>"));
    EXPECT_FALSE(text.contains("<image")) << "markers are shapes in a vector file";
    EXPECT_EQ(chart.graph(0)->scatterStyle().shape(), QCPScatterStyle::ssPixmap); // the screen keeps its fast markers
    std::filesystem::remove_all(dir);
}

TEST(Chart, ALineBreaksAcrossAGapAndOnlyThere)
{
    TChart chart(nullptr, {});
    TChartSeries& line = chart.AddSeries(TChartSeries::Kind::Line, Qt::red);
    // The two months arrive in turn, a day of 1979 and then one of 1985, so the gap can be found
    // only after the points are sorted by x.
    for (int day = 0; day < 31; ++day) // a month of 1979 and one of 1985, days a thirty-first of a year apart
        line.AddXY(1979 + day / 31.0, 10, kBlue), line.AddXY(1985 + day / 31.0, 12, kBlue);
    chart.RedrawNow();
    int breaks = 0;
    for (const QCPGraphData& d : *chart.graph(0)->data())
        if (std::isnan(d.value)) {
            // A NaN value is what makes QCustomPlot interrupt a line. Its key must lie inside the
            // gap, so that no real point is replaced.
            ++breaks;
            EXPECT_GT(d.key, 1980);
            EXPECT_LT(d.key, 1985);
        }
    // The steps of 1/31 within a month must not count as gaps, so there is one break between the
    // 31 + 31 points and no other.
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(line.Count(), 62); // the series keeps its points; only the drawing breaks
}

TEST(Chart, TheTimeAxisIsTitledDateWhenItsTicksAreDates)
{
    TChart chart(nullptr, {.autoBottomAxis = false, .timeAxis = true});
    chart.resize(600, 300);
    // Gives one title for ticks that are years and one for ticks that are dates. The choice
    // follows the range shown, so the chart is replotted after a change of range before the label
    // is read.
    chart.SetTimeAxisTitles("Год", "Дата");
    chart.SetRange(1958, 2020);
    chart.replot();
    EXPECT_EQ(chart.xAxis->label(), "Год");
    chart.xAxis->setRange(1979, 1979.5); // zoomed in below three years: the ticks are dates
    chart.replot();
    QApplication::processEvents();
    EXPECT_EQ(chart.xAxis->label(), "Дата");
    // Zooming out again must bring the first title back; the change is not a one-way step.
    chart.xAxis->setRange(1958, 2020);
    chart.replot();
    EXPECT_EQ(chart.xAxis->label(), "Год");
}
