// fof2db — GPL-3.0-or-later
// A thin chart over QCustomPlot with the operations the window needs: series
// with Clear and AddXY(x, y, colour), a title text and the bottom-axis range.
#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QMenu>
#include <functional>
#include <optional>
#include <QString>
#include <QTimer>
#include <memory>
#include <qcustomplot.h>
#include <vector>

#include "analysis/plot_points.h"
#include "store/calendar.h"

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
    double X(int i) const { return Sorted()[static_cast<size_t>(i)].x; }
    double Y(int i) const { return Sorted()[static_cast<size_t>(i)].y; }
    QColor Colour(int i) const;
    Kind kind() const { return kind_; }
    const std::vector<fof2::PlotPoint>& Sorted() const; // the points in ascending x

    void Draw(); // hands the points to QCustomPlot when they changed

private:
    // Colours are kept as runs: the point at `start` and those after it, up to
    // the next run, have that colour.
    struct ColourRun {
        size_t start;
        QRgb colour;
    };
    void Changed();

    TChart* chart_;
    QCPGraph* graph_;
    Kind kind_;
    mutable std::vector<fof2::PlotPoint> points_;
    mutable std::vector<ColourRun> runs_;
    mutable bool sorted_ = true;
    bool drawn_ = true;
    bool dense_ = false; // drawn with the small translucent points
};

class TChart : public QCustomPlot {
    Q_OBJECT
public:
    struct Options {
        bool titleShown = false;    // the title is drawn above the plot
        bool autoBottomAxis = true; // the bottom axis follows the data; otherwise the program sets it
        // A time chart: the wheel and dragging move time only and the value axis
        // fits the visible data; Ctrl+wheel zooms the value axis. The bottom axis is in years.
        bool timeAxis = false;
    };
    TChart(QWidget* parent, Options options);

    // The name is the series' legend entry in a saved figure.
    TChartSeries& AddSeries(TChartSeries::Kind kind, const QColor& designColour, int penWidth = 1,
                            const QString& name = QString());
    TChartSeries& Series(int index) { return *series_.at(static_cast<size_t>(index)); }
    int SeriesCount() const { return static_cast<int>(series_.size()); }

    // Setting the title clears the second line under it.
    void SetTitle(const QString& text);
    QString Title() const { return title_; }
    void SetSubtitle(const QString& text);
    QString Subtitle() const { return subtitle_; }

    // Bottom axis as the program sets it: a minimum above the maximum, or a maximum
    // below the minimum, is refused. The user's zoom does not change it.
    double Minimum() const { return bottom_.lower; }
    double Maximum() const { return bottom_.upper; }
    void SetMinimum(double value);
    void SetMaximum(double value);
    void SetRange(double minimum, double maximum); // both at once, minimum ≤ maximum
    // Fixed left and right margins of the plot area, in pixels (top and bottom follow the labels).
    void SetSideMargins(int left, int right);
    // The time axis's title: one while its ticks are years, the other while they are dates.
    void SetTimeAxisTitles(const QString& years, const QString& dates);

    // Chart tools: the wheel zooms, dragging pans, a double click restores the view;
    // a tooltip names the nearest point; the chart's own menu saves or copies it.
    // Zooming or panning either of two linked time charts moves the other to the
    // same dates, whichever positions each one plots.
    void LinkTimeAxis(TChart* other);
    void SetTimePositions(fof2::Position mode, int month); // how the time axis labels its ticks
    // A time chart's figure: every series as points at their calendar dates (a
    // month stretched over a year is put back in its place), the first as discs,
    // the others as diamonds. It returns what restores the chart.
    std::function<void()> AsDatedPoints();
    using PointText = std::function<QString(double x, double y)>;
    void SetPointText(PointText text) { pointText_ = std::move(text); }
    void RestoreView();
    // The point nearest to a pixel position within `radius` pixels, if any.
    std::optional<fof2::PlotPoint> Nearest(const QPointF& pixel, double radius) const;
    QString PointTextAt(const QPointF& pixel) const; // empty when no point is near
    // "Копировать данные": by default every series, a header line, then "x<TAB>y" per
    // point, as the shortest text that reads back to the same float; a chart whose
    // points stand for days says so through its own text.
    using DataTextOf = std::function<QString()>;
    void SetDataText(DataTextOf text) { dataText_ = std::move(text); }
    QString DataText() const;
    QString SeriesText() const; // the default text
    QMenu* ContextMenu();       // "Сохранить рисунок…", "Копировать данные"

    // Asks for a redraw; redraws come at most every kRepaintIntervalMs, so long
    // commands are not dominated by drawing.
    void Changed();
    void RedrawNow();
    void RedrawDue(); // a redraw asked for and not yet drawn, drawn at once

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Rescale();
    void FitValueAxis(); // the value axis to the data within the bottom axis' range
    // A range of this time axis as calendar positions, and back.
    QCPRange CalendarRange(const QCPRange& range) const;
    QCPRange TimeRangeOf(const QCPRange& calendar) const;

    std::vector<std::unique_ptr<TChartSeries>> series_;
    QCPRange bottom_{0, 25};
    PointText pointText_;
    DataTextOf dataText_;
    QMenu* menu_ = nullptr;
    QString title_ = "TChart";
    QString subtitle_;
    QCPTextElement* titleElement_ = nullptr;
    QCPTextElement* subtitleElement_ = nullptr;
    bool autoBottomAxis_;
    bool timeAxis_;
    fof2::Position positions_ = fof2::Position::Calendar; // of a time axis, and the month it stretches
    int stretchedMonth_ = 0;
    bool following_ = false; // the range is being set by a linked chart
    QTimer redrawTimer_;
    QElapsedTimer sinceRedraw_;
};
