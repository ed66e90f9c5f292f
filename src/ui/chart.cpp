// fof2db — GPL-3.0-or-later
#include "chart.h"

#include "axis_ticks.h"
#include "figure.h"
#include "float_text.h"
#include "repaint.h"

#include "window_error.h"
#include "store/file_io.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QToolTip>
#include <algorithm>
#include <limits>
#include <cmath>
#include <iterator>

namespace {

const QCPRange kEmptyRange(0, 5); // the axes of a chart that has never held data
constexpr int kPointerSize = 7;   // a circle pointer of 3 × 3 on either side of the point
// From a few hundred points on, a scatter is drawn with small translucent points, so
// that where they crowd shows as a darker area.
constexpr size_t kDenseFrom = 300;
constexpr int kDensePointerSize = 4;
constexpr int kDenseAlpha = 70;
constexpr double kBreakFactor = 3; // a line's gap: more than this many times its median spacing

// The circle pointer, drawn once: blitting it is many times faster than drawing
// thousands of antialiased ellipses on every redraw.
QCPScatterStyle CirclePointer(QColor colour, bool dense)
{
    const int size = dense ? kDensePointerSize : kPointerSize;
    if (dense)
        colour.setAlpha(kDenseAlpha);
    QPixmap circle(size, size);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(dense ? Qt::NoPen : QPen(colour));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return QCPScatterStyle(circle);
}

} // namespace

TChartSeries::TChartSeries(TChart* chart, QCPGraph* graph, Kind kind) : chart_(chart), graph_(graph), kind_(kind) { }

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

void TChartSeries::AddXY(double x, double y, const QColor& colour) { AddXYs({{x, y}}, colour); }

void TChartSeries::AddXYs(const std::vector<fof2::PlotPoint>& points, const QColor& colour)
{
    if (points.empty())
        return;
    if (runs_.empty() || runs_.back().colour != colour.rgb())
        runs_.push_back({points_.size(), colour.rgb()});
    if (!points_.empty() && points.front().x < points_.back().x)
        sorted_ = false;
    points_.insert(points_.end(), points.begin(), points.end());
    sorted_ =
        sorted_ && std::is_sorted(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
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
    // A line breaks where consecutive points lie further apart than a few times
    // their usual spacing: across missing years, months or days it draws nothing.
    double breakFrom = std::numeric_limits<double>::infinity();
    if (kind_ == Kind::Line && points.size() > 2) {
        std::vector<double> gaps;
        gaps.reserve(points.size() - 1);
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i].x > points[i - 1].x)
                gaps.push_back(points[i].x - points[i - 1].x);
        if (!gaps.empty()) {
            std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
            breakFrom = kBreakFactor * gaps[gaps.size() / 2];
        }
    }
    QVector<QCPGraphData> data; // QCustomPlot's own form, which the graph then shares
    data.reserve(static_cast<qsizetype>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && points[i].x - points[i - 1].x > breakFrom)
            data.emplace_back((points[i].x + points[i - 1].x) / 2, std::numeric_limits<double>::quiet_NaN());
        data.emplace_back(points[i].x, points[i].y);
    }
    graph_->data()->set(data, true);
    // Every point of a series gets the same colour from the program; the drawn
    // colour is that of the newest run.
    const bool colourChanged = !runs_.empty() && graph_->pen().color().rgb() != runs_.back().colour;
    if (colourChanged) {
        QPen pen = graph_->pen();
        pen.setColor(QColor::fromRgb(runs_.back().colour));
        graph_->setPen(pen);
    }
    const bool dense = points.size() >= kDenseFrom;
    if (kind_ == Kind::Point && (dense != dense_ || colourChanged))
        graph_->setScatterStyle(CirclePointer(graph_->pen().color(), dense));
    dense_ = dense;
    drawn_ = true;
}

TChart::TChart(QWidget* parent, Options options)
    : QCustomPlot(parent), autoBottomAxis_(options.autoBottomAxis), timeAxis_(options.timeAxis)
{
    setBackground(Qt::white);
    axisRect()->setBackground(Qt::white);
    // The legend is filled only for a saved figure (figure.cpp): a hidden legend
    // that held the series would still measure their names at every redraw.
    legend->setVisible(false);
    setAutoAddPlottableToLegend(false);
    // Nothing is drawn on QCustomPlot's overlay layer (there is no selection
    // rectangle), so it shares the plot's paint buffer instead of having its own
    // chart-sized one, which every redraw would clear.
    layer("overlay")->setMode(QCPLayer::lmLogical);
    if (options.titleShown) {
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
    if (!autoBottomAxis_)
        xAxis->setRange(bottom_);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    if (timeAxis_) {
        xAxis->setTicker(QSharedPointer<TimeTicker>::create());
        axisRect()->setRangeDrag(Qt::Horizontal);
        axisRect()->setRangeZoom(Qt::Horizontal);
        connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] { FitValueAxis(); });
    }
    pointText_ = [](double x, double y) { return QString("%1; %2").arg(x, 0, 'g', 7).arg(y, 0, 'g', 7); };
    redrawTimer_.setSingleShot(true);
    connect(&redrawTimer_, &QTimer::timeout, this, &TChart::RedrawNow);
    sinceRedraw_.start();
    // QCustomPlot queues a replot of the new, empty plot. The chart is drawn
    // when it is first shown (resizeEvent); the queued one would draw it again.
    // The first replot clears QCustomPlot's note of the queued one.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void TChart::resizeEvent(QResizeEvent* event)
{
    // A redraw that is due is drawn at the new size at once: at the first
    // show, the data set before it then appear in the first paint, drawn once.
    if (!redrawTimer_.isActive()) {
        QCustomPlot::resizeEvent(event);
        return;
    }
    setViewport(rect());
    RedrawNow();
}

TChartSeries& TChart::AddSeries(TChartSeries::Kind kind, const QColor& designColour, int penWidth, const QString& name)
{
    QCPGraph* graph = addGraph();
    graph->setPen(QPen(designColour, penWidth));
    graph->setAdaptiveSampling(true);
    graph->setName(name);
    if (kind == TChartSeries::Kind::Point) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(CirclePointer(designColour, false));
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
        throw WindowError(tr("Минимум оси не может быть больше максимума"));
    bottom_.lower = value;
    xAxis->setRange(bottom_);
    Changed();
}

void TChart::SetMaximum(double value)
{
    if (value < Minimum())
        throw WindowError(tr("Максимум оси не может быть меньше минимума"));
    bottom_.upper = value;
    xAxis->setRange(bottom_);
    Changed();
}

void TChart::SetRange(double minimum, double maximum)
{
    if (minimum > maximum)
        throw WindowError(tr("Минимум оси не может быть больше максимума"));
    bottom_ = QCPRange(minimum, maximum);
    xAxis->setRange(bottom_);
    Changed();
}

void TChart::SetTimeAxisTitles(const QString& years, const QString& dates)
{
    xAxis->setLabel(years);
    // The ticks are made while the chart draws: once they are, the title follows them.
    connect(this, &QCustomPlot::afterReplot, this, [this, years, dates] {
        const auto ticker = xAxis->ticker().dynamicCast<TimeTicker>();
        const QString title = ticker && ticker->Dates() ? dates : years;
        if (xAxis->label() != title) {
            xAxis->setLabel(title);
            replot(QCustomPlot::rpQueuedReplot);
        }
    });
}

void TChart::SetSideMargins(int left, int right)
{
    axisRect()->setAutoMargins(QCP::msTop | QCP::msBottom);
    axisRect()->setMargins(QMargins(left, 0, right, 0));
}

void TChart::LinkTimeAxis(TChart* other)
{
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), other, [this, other](const QCPRange& range) {
        if (following_)
            return; // moved by the other chart: nothing goes back to it
        // The program's range on one is the program's range on the other (the
        // same years); a zoom shows the same dates on both.
        const QCPRange target = range == bottom_ ? other->bottom_ : other->TimeRangeOf(CalendarRange(range));
        if (other->xAxis->range() == target)
            return;
        other->following_ = true;
        other->xAxis->setRange(target);
        other->following_ = false;
        other->replot(QCustomPlot::rpQueuedReplot);
    });
}

QCPRange TChart::CalendarRange(const QCPRange& range) const
{
    if (positions_ == fof2::Position::Calendar)
        return range;
    return {fof2::CalendarOfStretched(range.lower, stretchedMonth_, false),
            fof2::CalendarOfStretched(range.upper, stretchedMonth_, true)};
}

QCPRange TChart::TimeRangeOf(const QCPRange& calendar) const
{
    if (positions_ == fof2::Position::Calendar)
        return calendar;
    QCPRange range(fof2::StretchedOfCalendar(calendar.lower, stretchedMonth_),
                   fof2::StretchedOfCalendar(calendar.upper, stretchedMonth_));
    // Dates outside the month shown: a day either side of the nearest turn of the month.
    constexpr double kDay = 1.0 / 31;
    if (range.size() < kDay)
        range = QCPRange(range.center() - kDay, range.center() + kDay);
    return range;
}

void TChart::SetTimePositions(fof2::Position mode, int month)
{
    positions_ = mode;
    stretchedMonth_ = month;
    if (auto ticker = xAxis->ticker().dynamicCast<TimeTicker>())
        ticker->SetPositions(mode, month);
    Changed();
}

std::function<void()> TChart::AsDatedPoints()
{
    if (!timeAxis_)
        return [] {};
    struct Kept {
        QCPGraph* graph;
        QSharedPointer<QCPGraphDataContainer> data;
        QCPGraph::LineStyle line;
        QCPScatterStyle scatter;
    };
    std::vector<Kept> kept;
    kept.reserve(static_cast<size_t>(graphCount()));
    for (int i = 0; i < graphCount(); ++i) {
        QCPGraph* g = graph(i);
        kept.push_back({g, g->data(), g->lineStyle(), g->scatterStyle()});
        if (positions_ == fof2::Position::MonthStretched) {
            auto calendar = QSharedPointer<QCPGraphDataContainer>::create(*g->data());
            for (QCPGraphData& d : *calendar)
                d.key = fof2::CalendarOfStretched(d.key, stretchedMonth_, false);
            g->setData(calendar);
        }
        const QColor colour = g->pen().color();
        g->setLineStyle(QCPGraph::lsNone);
        g->setScatterStyle(i == 0 ? QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 3)
                                  : QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(colour, 1.5), Qt::NoBrush, 6));
    }
    const fof2::Position positions = positions_;
    const QCPRange range = xAxis->range();
    const QSignalBlocker quiet(xAxis); // a linked chart keeps its dates
    xAxis->setRange(CalendarRange(range));
    SetTimePositions(fof2::Position::Calendar, stretchedMonth_);
    return [this, kept, positions, range] {
        for (const Kept& k : kept) {
            k.graph->setData(k.data);
            k.graph->setLineStyle(k.line);
            k.graph->setScatterStyle(k.scatter);
        }
        const QSignalBlocker still(xAxis);
        xAxis->setRange(range);
        SetTimePositions(positions, stretchedMonth_);
    };
}

void TChart::RestoreView()
{
    if (!autoBottomAxis_)
        xAxis->setRange(bottom_);
    Rescale();
    replot();
}

std::optional<fof2::PlotPoint> TChart::Nearest(const QPointF& pixel, double radius) const
{
    std::optional<fof2::PlotPoint> best;
    double bestDistance = radius;
    for (const auto& series : series_) {
        const auto& points = series->Sorted();
        const double key = xAxis->pixelToCoord(pixel.x());
        const auto from = std::lower_bound(points.begin(), points.end(), key,
                                           [](const fof2::PlotPoint& p, double k) { return p.x < k; });
        // Walk outward from the mouse's x while points can still be nearer.
        auto look = [&](auto it, auto end, int step) {
            for (; it != end; it += step) {
                const double dx = xAxis->coordToPixel(it->x) - pixel.x();
                if (std::abs(dx) > bestDistance)
                    break;
                const double distance = std::hypot(dx, yAxis->coordToPixel(it->y) - pixel.y());
                if (distance <= bestDistance)
                    bestDistance = distance, best = *it;
            }
        };
        look(from, points.end(), 1);
        if (from != points.begin())
            look(std::make_reverse_iterator(from), points.rend(), 1);
    }
    return best;
}

QString TChart::PointTextAt(const QPointF& pixel) const
{
    const auto point = Nearest(pixel, 12);
    return point ? pointText_(point->x, point->y) : QString();
}

QString TChart::DataText() const { return dataText_ ? dataText_() : SeriesText(); }

QString TChart::SeriesText() const
{
    QString text;
    for (size_t i = 0; i < series_.size(); ++i) {
        text += tr("# ряд %1\t%2\t%3\n").arg(i).arg(xAxis->label(), yAxis->label());
        for (const fof2::PlotPoint& p : series_[i]->Sorted())
            text += ShortestFloat(p.x) + '\t' + ShortestFloat(p.y) + '\n';
    }
    return text;
}

QMenu* TChart::ContextMenu()
{
    if (!menu_) {
        menu_ = new QMenu(this);
        connect(menu_->addAction(tr("Сохранить рисунок…")), &QAction::triggered, this, [this] {
            RedrawNow(); // the figure holds what the chart shows
            AskAndSaveFigure(this, window());
        });
        connect(menu_->addAction(tr("Копировать данные")), &QAction::triggered, this,
                [this] { QGuiApplication::clipboard()->setText(DataText()); });
    }
    return menu_;
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    QCustomPlot::mouseDoubleClickEvent(event);
    RestoreView();
}

void TChart::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        return;
    const QString text = PointTextAt(event->position());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void TChart::contextMenuEvent(QContextMenuEvent* event) { ContextMenu()->popup(event->globalPos()); }

void TChart::wheelEvent(QWheelEvent* event)
{
    if (timeAxis_)
        axisRect()->setRangeZoom(event->modifiers() & Qt::ControlModifier ? Qt::Vertical : Qt::Horizontal);
    QCustomPlot::wheelEvent(event);
}

void TChart::FitValueAxis()
{
    const QCPRange visible = xAxis->range();
    double low = qInf(), high = -qInf();
    for (const auto& series : series_) {
        const auto& points = series->Sorted();
        auto it = std::lower_bound(points.begin(), points.end(), visible.lower,
                                   [](const fof2::PlotPoint& p, double x) { return p.x < x; });
        for (; it != points.end() && it->x <= visible.upper; ++it)
            low = std::min(low, it->y), high = std::max(high, it->y);
    }
    if (low > high)
        return; // nothing in sight: the value axis stays as it was
    QCPRange range(low, high);
    if (range.size() == 0)
        range = QCPRange(low - 1, high + 1);
    yAxis->setRange(range);
    yAxis->scaleRange(1.1, range.center()); // the same margin as the whole data's
}

void TChart::Rescale()
{
    // An empty chart keeps no axes of data it no longer holds.
    if (std::none_of(series_.begin(), series_.end(), [](const auto& s) { return s->Count() > 0; })) {
        yAxis->setRange(kEmptyRange);
        if (autoBottomAxis_)
            xAxis->setRange(kEmptyRange);
        return;
    }
    if (autoBottomAxis_)
        xAxis->rescale(true);
    if (timeAxis_) {
        FitValueAxis();
        return;
    }
    yAxis->rescale(true);
    // Leave a margin around the data, as the points would touch the frame.
    yAxis->scaleRange(1.1, yAxis->range().center());
    if (autoBottomAxis_)
        xAxis->scaleRange(1.05, xAxis->range().center());
}

void TChart::Changed()
{
    if (redrawTimer_.isActive())
        return;
    redrawTimer_.start(static_cast<int>(std::max<qint64>(0, kRepaintIntervalMs - sinceRedraw_.elapsed())));
}

void TChart::RedrawDue()
{
    if (redrawTimer_.isActive())
        RedrawNow();
}

void TChart::RedrawNow()
{
    redrawTimer_.stop();
    for (auto& series : series_)
        series->Draw();
    if (!autoBottomAxis_)
        xAxis->setRange(bottom_); // the program's range wins over the user's zoom when the data change
    Rescale();
    replot();
    sinceRedraw_.restart();
}
