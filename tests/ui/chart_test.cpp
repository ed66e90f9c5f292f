// fof2db — GPL-3.0-or-later
#include "ui/chart.h"

#include "store/error.h"
#include "support/fixture.h"

#include <QFile>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

TEST(Chart, PointsStayInAscendingXWithEqualXInArrivalOrder)
{
    TChart chart(nullptr, {.titleShown = true});
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Line, Qt::red);
    const double xs[] = {5, 1, 3, 1, 5, 0};
    for (int i = 0; i < 6; ++i)
        series.AddXY(xs[i], i, i == 3 ? kRed : kBlue);
    const double sortedX[] = {0, 1, 1, 3, 5, 5};
    const double arrival[] = {5, 1, 3, 2, 0, 4}; // y tells the order of arrival
    ASSERT_EQ(series.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(series.X(i), sortedX[i]) << i;
        EXPECT_EQ(series.Y(i), arrival[i]) << i;
    }
    EXPECT_EQ(series.Colour(2), kRed);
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
    for (int i = 500000; i > 0; --i)
        series.AddXY(i % 1000, i, kBlue);
    EXPECT_EQ(series.X(0), 0);
    EXPECT_EQ(series.Y(0), 500000); // first of the equal x values to arrive
    EXPECT_EQ(series.Y(1), 499000);
    EXPECT_EQ(series.X(series.Count() - 1), 999);
    chart.RedrawNow();
}

TEST(Chart, BottomAxisRefusesAnInvertedRange)
{
    TChart chart(nullptr, {.autoBottomAxis = false});
    EXPECT_EQ(chart.Minimum(), 0);
    EXPECT_EQ(chart.Maximum(), 25);
    EXPECT_THROW(chart.SetMinimum(26), fof2::Fof2Error);
    EXPECT_THROW(chart.SetMaximum(-1), fof2::Fof2Error);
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
    chart.SetTitle("");
    EXPECT_EQ(chart.Title(), "");
}

namespace {

struct Tools : testing::Test {
    TChart chart{nullptr, {.titleShown = true}};
    TChartSeries& series = chart.AddSeries(TChartSeries::Kind::Point, Qt::red);
    void SetUp() override
    {
        chart.resize(400, 300);
        for (int i = 0; i < 10; ++i)
            series.AddXY(1970 + i, 100 + 10 * i, kBlue);
        chart.RedrawNow();
    }
    QPointF PixelOf(double x, double y) const { return {chart.xAxis->coordToPixel(x), chart.yAxis->coordToPixel(y)}; }
};

} // namespace

TEST_F(Tools, SavedFilesAreImagesOfTheChart)
{
    const auto dir = fof2::test::MakeTemporaryFolder("fof2db-chart");
    const QString png = QString::fromStdString((dir / "chart.png").string());
    const QString pdf = QString::fromStdString((dir / "chart.pdf").string());
    chart.SavePng(png);
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(400, 300));
    // The blue points are in the picture.
    const QPointF at = PixelOf(1975, 150);
    EXPECT_EQ(image.pixelColor(at.toPoint()), kBlue);
    chart.SavePdf(pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);

    // Saving over an earlier image that cannot be replaced keeps it, and leaves no temporary.
    std::filesystem::permissions(png.toStdString(), std::filesystem::perms::owner_read);
    const auto before = std::filesystem::file_size(png.toStdString());
    EXPECT_THROW(chart.SavePng(png), fof2::Fof2Error);
    EXPECT_EQ(std::filesystem::file_size(png.toStdString()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
    std::filesystem::permissions(png.toStdString(), std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

TEST(SaveDialog, BareNameGetsTheFormatsExtension)
{
    EXPECT_EQ(WithSuffix("/tmp/chart", "png"), "/tmp/chart.png");
    EXPECT_EQ(WithSuffix("/tmp/chart.pdf", "png"), "/tmp/chart.pdf");
    EXPECT_EQ(WithSuffix("/tmp/v1.2/chart", "pdf"), "/tmp/v1.2/chart.pdf");
    EXPECT_EQ(WithSuffix("", "pdf"), ""); // the dialog was cancelled
}

TEST_F(Tools, DataTextAndMenu)
{
    const QStringList lines = chart.DataText().split('\n');
    EXPECT_EQ(lines[0], "# ряд 0\tx\ty");
    EXPECT_EQ(lines[1], "1970\t100");
    EXPECT_EQ(lines[10], "1979\t190");
    QStringList captions;
    for (QAction* action : chart.ContextMenu()->actions())
        captions << action->text();
    EXPECT_EQ(captions, QStringList({"Сохранить как PNG…", "Сохранить как PDF…", "Копировать данные"}));
}

TEST_F(Tools, NearestPointAndRestoredView)
{
    const auto near = chart.Nearest(PixelOf(1974, 140) + QPointF(3, -2), 12);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->x, 1974);
    EXPECT_EQ(near->y, 140);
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
    EXPECT_EQ(flux.Minimum(), 1958); // the program's range is not the user's zoom
    flux.RestoreView();
    EXPECT_EQ(flux.xAxis->range(), QCPRange(1958, 2026));
}
