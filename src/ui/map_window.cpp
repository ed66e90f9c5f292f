// fof2db — GPL-3.0-or-later
#include "map_window.h"

#include "figure.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TMapWindow::TMapWindow(QWidget* owner, CellClicked cellClicked)
    : QWidget(owner, Qt::Window), cellClicked_(std::move(cellClicked))
{
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(tr("Показать:"), this));
    valueChoice_ = new QComboBox(this);
    valueChoice_->addItems({tr("Наклон"), "r", tr("Тренд за десятилетие"), tr("Ошибка наклона")});
    choice->addWidget(valueChoice_);
    choice->addStretch();
    layout->addLayout(choice);
    plot_ = new QCustomPlot(this);
    layout->addWidget(plot_);

    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(axis == plot_->xAxis ? 2 : 1);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        axis->setTicker(ticker);
    }
    plot_->xAxis->setLabel(tr("Местное время, ч"));
    plot_->yAxis->setLabel(tr("Месяц"));
    plot_->xAxis->setRange(-0.5, 23.5);
    plot_->yAxis->setRange(0.5, 12.5);
    map_ = new QCPColorMap(plot_->xAxis, plot_->yAxis);
    map_->data()->setSize(24, 12);
    map_->data()->setRange(QCPRange(0, 23), QCPRange(1, 12));
    map_->setInterpolate(false);
    scale_ = new QCPColorScale(plot_);
    plot_->plotLayout()->addElement(0, 1, scale_);
    // The scale hands its own gradient to the map, so the gradient is set after it.
    map_->setColorScale(scale_);
    QCPColorGradient gradient(QCPColorGradient::gpJet);
    gradient.setNanHandling(QCPColorGradient::nhTransparent); // cells without a fit stay blank
    map_->setGradient(gradient);

    connect(valueChoice_, &QComboBox::currentIndexChanged, this, &TMapWindow::Fill);
    AddFigureMenu(plot_);
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        if (event->button() != Qt::LeftButton)
            return;
        const int hour = static_cast<int>(std::lround(plot_->xAxis->pixelToCoord(event->position().x())));
        const int month = static_cast<int>(std::lround(plot_->yAxis->pixelToCoord(event->position().y()))) - 1;
        if (hour >= 0 && hour < 24 && month >= 0 && month < 12)
            cellClicked_(origin_, month, hour);
    });
}

void TMapWindow::SetTable(const Origin& origin, const fof2::RegressionTable& table)
{
    origin_ = origin;
    setWindowTitle(tr("Регрессия по месяцам и местному времени: %1").arg(QString::fromStdString(origin.code)));
    cells_ = table.cells;
    Fill();
}

double TMapWindow::CellValue(int month, int hour) const { return map_->data()->cell(hour, month); }

QPoint TMapWindow::PixelOfCell(int month, int hour) const
{
    return QPointF(plot_->xAxis->coordToPixel(hour), plot_->yAxis->coordToPixel(month + 1)).toPoint();
}

void TMapWindow::Fill()
{
    enum Shown { Slope, R, Trend, SlopeError };
    const int shown = valueChoice_->currentIndex();
    scale_->axis()->setLabel(valueChoice_->currentText());
    // The scale spans the values of the cells with a fit (the map's own rescaling
    // would count the blank ones); r keeps within −1…1. In the trend's view a cell
    // whose 95 % interval holds 0 is dimmed.
    plot_->clearItems();
    double low = INFINITY, high = -INFINITY;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const fof2::TableCell& c = cells_[i];
        const double value = !c.made          ? NAN
                             : shown == Slope ? c.slope
                             : shown == R     ? std::clamp(c.r, -1.0, 1.0)
                             : shown == Trend ? c.trendPerDecade
                                              : c.seSlope;
        const int hour = static_cast<int>(i % 24), month = static_cast<int>(i / 24);
        map_->data()->setCell(hour, month, value);
        if (std::isfinite(value))
            low = std::min(low, value), high = std::max(high, value);
        if (shown == Trend && c.made && c.trendIncludesZero) {
            auto* dim = new QCPItemRect(plot_);
            dim->topLeft->setCoords(hour - 0.5, month + 1.5);
            dim->bottomRight->setCoords(hour + 0.5, month + 0.5);
            dim->setPen(Qt::NoPen);
            dim->setBrush(QColor(255, 255, 255, 170));
        }
    }
    if (low > high) // no cell has a fit
        low = shown == R ? -1 : 0, high = 1;
    if (low == high) // one value: a range around it, so the colour is the middle one
        low -= std::max(std::abs(low) * 0.01, 1e-9), high += std::max(std::abs(high) * 0.01, 1e-9);
    map_->setDataRange(QCPRange(low, high));
    plot_->replot(QCustomPlot::rpQueuedReplot); // drawn when the window next paints, not inside the command
}
