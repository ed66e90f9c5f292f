// fof2db — GPL-3.0-or-later
#include "chart.h"

#include "store/error.h"

#include <algorithm>

namespace {

constexpr int kRedrawIntervalMs = 50;
constexpr int kPointerSize = 7; // a circle pointer of 3 × 3 on either side of the point

// The circle pointer, drawn once: blitting it is many times faster than drawing
// thousands of antialiased ellipses on every redraw.
QCPScatterStyle CirclePointer(const QColor& colour)
{
    QPixmap circle(kPointerSize, kPointerSize);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, kPointerSize - 1, kPointerSize - 1));
    return QCPScatterStyle(circle);
}

} // namespace

TChartSeries::TChartSeries(TChart* chart, QCPGraph* graph, Kind kind) : chart_(chart), graph_(graph), kind_(kind) {}

void TChartSeries::Changed()
{
    drawn_ = false;
    chart_->Changed();
}

void TChartSeries::Clear()
{
    points_.clear();
    runs_.clear();
    sorted_ = true;
    Changed();
}

void TChartSeries::AddXY(double x, double y, const QColor& colour)
{
    AddXYs({{x, y}}, colour);
}

void TChartSeries::AddXYs(const std::vector<fof2::PlotPoint>& points, const QColor& colour)
{
    if (points.empty())
        return;
    if (runs_.empty() || runs_.back().colour != colour.rgb())
        runs_.push_back({points_.size(), colour.rgb()});
    if (!points_.empty() && points.front().x < points_.back().x)
        sorted_ = false;
    points_.insert(points_.end(), points.begin(), points.end());
    sorted_ = sorted_ && std::is_sorted(points.begin(), points.end(),
                                        [](const auto& a, const auto& b) { return a.x < b.x; });
    Changed();
}

void TChartSeries::Assign(std::vector<fof2::PlotPoint>&& points, const QColor& colour)
{
    points_ = std::move(points);
    runs_.assign(1, {0, colour.rgb()});
    sorted_ = false; // checked when next read
    Changed();
}

QColor TChartSeries::Colour(int i) const
{
    Sorted();
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), static_cast<size_t>(i),
                                      [](size_t index, const ColourRun& r) { return index < r.start; });
    return QColor::fromRgb(std::prev(run)->colour);
}

const std::vector<fof2::PlotPoint>& TChartSeries::Sorted() const
{
    const auto byX = [](const auto& a, const auto& b) { return a.x < b.x; };
    if (sorted_ || std::is_sorted(points_.begin(), points_.end(), byX)) {
        sorted_ = true;
        return points_;
    }
    if (runs_.size() == 1) {
        std::stable_sort(points_.begin(), points_.end(), byX);
    } else { // points of several colours: sort them with their colours
        struct Coloured {
            fof2::PlotPoint p;
            QRgb colour;
        };
        std::vector<Coloured> all(points_.size());
        for (size_t r = 0; r < runs_.size(); ++r)
            for (size_t i = runs_[r].start; i < (r + 1 < runs_.size() ? runs_[r + 1].start : all.size()); ++i)
                all[i] = {points_[i], runs_[r].colour};
        std::stable_sort(all.begin(), all.end(), [](const Coloured& a, const Coloured& b) { return a.p.x < b.p.x; });
        runs_.clear();
        for (size_t i = 0; i < all.size(); ++i) {
            points_[i] = all[i].p;
            if (runs_.empty() || runs_.back().colour != all[i].colour)
                runs_.push_back({i, all[i].colour});
        }
    }
    sorted_ = true;
    return points_;
}

void TChartSeries::Draw()
{
    if (drawn_)
        return;
    const auto& points = Sorted();
    QVector<double> keys(static_cast<qsizetype>(points.size())), values(keys.size());
    for (size_t i = 0; i < points.size(); ++i)
        keys[i] = points[i].x, values[i] = points[i].y;
    graph_->setData(keys, values, true);
    // Every point of a series gets the same colour from the program; the drawn
    // colour is that of the newest run.
    if (!runs_.empty() && graph_->pen().color().rgb() != runs_.back().colour) {
        QPen pen = graph_->pen();
        pen.setColor(QColor::fromRgb(runs_.back().colour));
        graph_->setPen(pen);
        if (kind_ == Kind::Point)
            graph_->setScatterStyle(CirclePointer(pen.color()));
    }
    drawn_ = true;
}

TChart::TChart(QWidget* parent, bool titleShown, bool autoBottomAxis)
    : QCustomPlot(parent), autoBottomAxis_(autoBottomAxis)
{
    setBackground(Qt::white);
    axisRect()->setBackground(Qt::white);
    legend->setVisible(false);
    if (titleShown) {
        plotLayout()->insertRow(0);
        titleElement_ = new QCPTextElement(this, title_, QFont("Arial", 9, QFont::Bold));
        titleElement_->setTextColor(Qt::black);
        plotLayout()->addElement(0, 0, titleElement_);
        plotLayout()->insertRow(1);
        subtitleElement_ = new QCPTextElement(this, "", QFont("Arial", 8));
        subtitleElement_->setTextColor(Qt::darkGray);
        plotLayout()->addElement(1, 0, subtitleElement_);
        plotLayout()->setRowSpacing(0);
    }
    if (!autoBottomAxis)
        xAxis->setRange(0, 25);
    redrawTimer_.setSingleShot(true);
    connect(&redrawTimer_, &QTimer::timeout, this, &TChart::RedrawNow);
    sinceRedraw_.start();
}

TChartSeries& TChart::AddSeries(TChartSeries::Kind kind, const QColor& designColour, int penWidth)
{
    QCPGraph* graph = addGraph();
    graph->setPen(QPen(designColour, penWidth));
    graph->setAdaptiveSampling(true);
    if (kind == TChartSeries::Kind::Point) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(CirclePointer(designColour));
    }
    series_.push_back(std::make_unique<TChartSeries>(this, graph, kind));
    return *series_.back();
}

void TChart::SetTitle(const QString& text)
{
    title_ = text;
    if (titleElement_)
        titleElement_->setText(text);
    SetSubtitle("");
}

void TChart::SetSubtitle(const QString& text)
{
    subtitle_ = text;
    if (subtitleElement_) {
        subtitleElement_->setText(text);
        subtitleElement_->setVisible(!text.isEmpty());
    }
    Changed();
}

void TChart::SetMinimum(double value)
{
    if (value > Maximum())
        throw fof2::Fof2Error("Минимум оси не может быть больше максимума");
    xAxis->setRange(value, Maximum());
    Changed();
}

void TChart::SetMaximum(double value)
{
    if (value < Minimum())
        throw fof2::Fof2Error("Максимум оси не может быть меньше минимума");
    xAxis->setRange(Minimum(), value);
    Changed();
}

void TChart::Changed()
{
    if (redrawTimer_.isActive())
        return;
    redrawTimer_.start(static_cast<int>(std::max<qint64>(0, kRedrawIntervalMs - sinceRedraw_.elapsed())));
}

void TChart::RedrawNow()
{
    redrawTimer_.stop();
    bool any = false;
    for (auto& series : series_) {
        series->Draw();
        any = any || series->Count() > 0;
    }
    if (any) {
        yAxis->rescale(true);
        if (autoBottomAxis_)
            xAxis->rescale(true);
        // Leave a margin around the data, as the points would touch the frame.
        yAxis->scaleRange(1.1, yAxis->range().center());
        if (autoBottomAxis_)
            xAxis->scaleRange(1.05, xAxis->range().center());
    }
    replot();
    sinceRedraw_.restart();
}
