// fof2db — GPL-3.0-or-later
#include "ui/chart.h"

#include "store/error.h"

#include <gtest/gtest.h>

TEST(Chart, PointsStayInAscendingXWithEqualXInArrivalOrder)
{
    TChart chart(nullptr, true, true);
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
    TChart chart(nullptr, false, true);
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
    TChart chart(nullptr, false, false);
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
    TChart chart(nullptr, true, true);
    EXPECT_EQ(chart.Title(), "TChart");
    chart.SetTitle("");
    EXPECT_EQ(chart.Title(), "");
}
