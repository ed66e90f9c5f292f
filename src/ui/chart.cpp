// fof2db — GPL-3.0-or-later
#include "chart.h"

#include "repaint.h"

#include "store/error.h"
#include "store/file_io.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QCPRange kEmptyRange(0, 5); // the axes of a chart that has never held data
constexpr int kPointerSize = 7;   // a circle pointer of 3 × 3 on either side of the point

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

QString WithSuffix(const QString& file, const QString& suffix)
{
    return file.isEmpty() || !QFileInfo(file).suffix().isEmpty() ? file : file + "." + suffix;
}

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
    QVector<double> keys(static_cast<qsizetype>(points.size())), values(keys.size());
    for (size_t i = 0; i < points.size(); ++i)
        keys[static_cast<qsizetype>(i)] = points[i].x, values[static_cast<qsizetype>(i)] = points[i].y;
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

TChart::TChart(QWidget* parent, Options options) : QCustomPlot(parent), autoBottomAxis_(options.autoBottomAxis)
{
    setBackground(Qt::white);
    axisRect()->setBackground(Qt::white);
    legend->setVisible(false);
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
    pointText_ = [](double x, double y) { return QString("%1; %2").arg(x, 0, 'g', 7).arg(y, 0, 'g', 7); };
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
    bottom_.lower = value;
    xAxis->setRange(bottom_);
    Changed();
}

void TChart::SetMaximum(double value)
{
    if (value < Minimum())
        throw fof2::Fof2Error("Максимум оси не может быть меньше минимума");
    bottom_.upper = value;
    xAxis->setRange(bottom_);
    Changed();
}

void TChart::SetRange(double minimum, double maximum)
{
    if (minimum > maximum)
        throw fof2::Fof2Error("Минимум оси не может быть больше максимума");
    bottom_ = QCPRange(minimum, maximum);
    xAxis->setRange(bottom_);
    Changed();
}

void TChart::SetSideMargins(int left, int right)
{
    axisRect()->setAutoMargins(QCP::msTop | QCP::msBottom);
    axisRect()->setMargins(QMargins(left, 0, right, 0));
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

void TChart::SavePng(const QString& file)
{
    RedrawNow();
    fof2::WriteThroughTemporary(file.toStdString(), [this](const std::string& temporary) {
        return savePng(QString::fromStdString(temporary));
    });
}

void TChart::SavePdf(const QString& file)
{
    RedrawNow();
    fof2::WriteThroughTemporary(file.toStdString(), [this](const std::string& temporary) {
        return savePdf(QString::fromStdString(temporary));
    });
}

QString TChart::DataText() const
{
    QString text;
    for (size_t i = 0; i < series_.size(); ++i) {
        text += QString("# ряд %1\tx\ty\n").arg(i);
        for (const fof2::PlotPoint& p : series_[i]->Sorted())
            text += QString("%1\t%2\n").arg(p.x, 0, 'g', 9).arg(p.y, 0, 'g', 9);
    }
    return text;
}

QMenu* TChart::ContextMenu()
{
    if (!menu_) {
        menu_ = new QMenu(this);
        connect(menu_->addAction("Сохранить как PNG…"), &QAction::triggered, this,
                [this] { SaveWithDialog("PNG (*.png)", "png"); });
        connect(menu_->addAction("Сохранить как PDF…"), &QAction::triggered, this,
                [this] { SaveWithDialog("PDF (*.pdf)", "pdf"); });
        connect(menu_->addAction("Копировать данные"), &QAction::triggered, this,
                [this] { QGuiApplication::clipboard()->setText(DataText()); });
    }
    return menu_;
}

void TChart::SaveWithDialog(const QString& filter, const QString& suffix)
{
    const QString file = WithSuffix(QFileDialog::getSaveFileName(this, "Сохранить график", QString(), filter), suffix);
    if (file.isEmpty())
        return;
    try {
        suffix == "png" ? SavePng(file) : SavePdf(file);
    } catch (const fof2::Fof2Error& e) {
        QMessageBox::warning(this, QCoreApplication::applicationName(), QString::fromUtf8(e.what()) + ".");
    }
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

void TChart::Rescale()
{
    // An empty chart keeps no axes of data it no longer holds.
    if (std::none_of(series_.begin(), series_.end(), [](const auto& s) { return s->Count() > 0; })) {
        yAxis->setRange(kEmptyRange);
        if (autoBottomAxis_)
            xAxis->setRange(kEmptyRange);
        return;
    }
    yAxis->rescale(true);
    if (autoBottomAxis_)
        xAxis->rescale(true);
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
