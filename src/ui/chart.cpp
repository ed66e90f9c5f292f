// fof2db — GPL-3.0-or-later
#include "chart.h"

#include "store/error.h"

#include <algorithm>

namespace {
constexpr int kRedrawIntervalMs = 50;
}

TChartSeries::TChartSeries(TChart* chart, QCPGraph* graph, Kind kind) : chart_(chart), graph_(graph), kind_(kind) {}

void TChartSeries::Clear()
{
    points_.clear();
    sorted_ = true;
    drawn_ = false;
    chart_->Changed();
}

void TChartSeries::AddXY(double x, double y, const QColor& colour)
{
    if (!points_.empty() && x < points_.back().x)
        sorted_ = false;
    points_.push_back({x, y, colour.rgb()});
    drawn_ = false;
    chart_->Changed();
}

const std::vector<TChartSeries::Point>& TChartSeries::Sorted() const
{
    if (!sorted_) {
        std::stable_sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
        sorted_ = true;
    }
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
    // colour is that of the newest point.
    if (!points.empty()) {
        QPen pen = graph_->pen();
        pen.setColor(QColor::fromRgb(points_.back().colour));
        graph_->setPen(pen);
        QCPScatterStyle style = graph_->scatterStyle();
        style.setPen(pen);
        style.setBrush(pen.color());
        graph_->setScatterStyle(style);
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
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, designColour, designColour, 6));
    }
    series_.push_back(std::make_unique<TChartSeries>(this, graph, kind));
    return *series_.back();
}

void TChart::SetTitle(const QString& text)
{
    title_ = text;
    if (titleElement_)
        titleElement_->setText(text);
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
