// fof2db — GPL-3.0-or-later
// A thin chart over QCustomPlot with the operations the window needs: series
// with Clear and AddXY(x, y, colour), a title text and the bottom-axis range.
#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <memory>
#include <qcustomplot.h>
#include <vector>

#include "analysis/plot_points.h"

inline const QColor kBlue(0, 0, 255);
inline const QColor kRed(255, 0, 0);

class TChart;

// A series keeps its points in ascending x; a new point goes after the last point
// whose x is not greater than its own. Points are appended and sorted stably when
// next read or drawn, which gives that order at linear cost for in-order batches.
class TChartSeries {
public:
    enum class Kind { Line, Point };
    TChartSeries(TChart* chart, QCPGraph* graph, Kind kind);

    void Clear();
    void AddXY(double x, double y, const QColor& colour);
    // The same as AddXY for each point in turn, at the cost of one call.
    void AddXYs(const std::vector<fof2::PlotPoint>& points, const QColor& colour);
    // Clear, then AddXYs, taking the points over without a copy.
    void Assign(std::vector<fof2::PlotPoint>&& points, const QColor& colour);

    int Count() const { return static_cast<int>(points_.size()); }
    double X(int i) const { return Sorted()[i].x; }
    double Y(int i) const { return Sorted()[i].y; }
    QColor Colour(int i) const;
    Kind kind() const { return kind_; }

    void Draw(); // hands the points to QCustomPlot when they changed

private:
    // Colours are kept as runs: the point at `start` and those after it, up to
    // the next run, have that colour.
    struct ColourRun {
        size_t start;
        QRgb colour;
    };
    const std::vector<fof2::PlotPoint>& Sorted() const;
    void Changed();

    TChart* chart_;
    QCPGraph* graph_;
    Kind kind_;
    mutable std::vector<fof2::PlotPoint> points_;
    mutable std::vector<ColourRun> runs_;
    mutable bool sorted_ = true;
    bool drawn_ = true;
};

class TChart : public QCustomPlot {
public:
    // titleShown: the title is drawn above the plot; autoBottomAxis: the bottom axis
    // follows the data, otherwise the program sets it.
    TChart(QWidget* parent, bool titleShown, bool autoBottomAxis);

    TChartSeries& AddSeries(TChartSeries::Kind kind, const QColor& designColour, int penWidth = 1);
    TChartSeries& Series(int index) { return *series_.at(index); }
    int SeriesCount() const { return static_cast<int>(series_.size()); }

    // Setting the title clears the second line under it.
    void SetTitle(const QString& text);
    QString Title() const { return title_; }
    void SetSubtitle(const QString& text);
    QString Subtitle() const { return subtitle_; }

    // Bottom axis: a minimum above the maximum, or a maximum below the minimum, is refused.
    double Minimum() const { return xAxis->range().lower; }
    double Maximum() const { return xAxis->range().upper; }
    void SetMinimum(double value);
    void SetMaximum(double value);

    // Asks for a redraw; redraws come at most every 50 ms, so long commands are
    // not dominated by drawing.
    void Changed();
    void RedrawNow();

private:
    std::vector<std::unique_ptr<TChartSeries>> series_;
    QString title_ = "TChart";
    QString subtitle_;
    QCPTextElement* titleElement_ = nullptr;
    QCPTextElement* subtitleElement_ = nullptr;
    bool autoBottomAxis_;
    QTimer redrawTimer_;
    QElapsedTimer sinceRedraw_;
};
