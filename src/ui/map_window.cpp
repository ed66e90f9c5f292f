// fof2db — GPL-3.0-or-later
#include "map_window.h"

#include "figure.h"
#include "quantity_text.h"

#include "analysis/proxies.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QCPColorGradient GradientOf(std::initializer_list<std::pair<double, QColor>> stops)
{
    QCPColorGradient gradient;
    QMap<double, QColor> colours;
    for (const auto& [at, colour] : stops)
        colours.insert(at, colour);
    gradient.setColorStops(colours);
    gradient.setColorInterpolation(QCPColorGradient::ciRGB);
    gradient.setNanHandling(QCPColorGradient::nhTransparent); // cells without a fit stay blank
    return gradient;
}

} // namespace

// Perceptually even, readable in grey and by the colour-blind (matplotlib's viridis).
QCPColorGradient SequentialGradient()
{
    return GradientOf({{0, QColor(0x44, 0x01, 0x54)},
                       {0.25, QColor(0x3b, 0x52, 0x8b)},
                       {0.5, QColor(0x21, 0x91, 0x8c)},
                       {0.75, QColor(0x5e, 0xc9, 0x62)},
                       {1, QColor(0xfd, 0xe7, 0x25)}});
}

// Blue below zero, red above, white at zero (ColorBrewer's RdBu), for signed values on a range centred on zero.
QCPColorGradient DivergingGradient()
{
    return GradientOf({{0, QColor(0x21, 0x66, 0xac)},
                       {0.25, QColor(0x67, 0xa9, 0xcf)},
                       {0.5, QColor(0xf7, 0xf7, 0xf7)},
                       {0.75, QColor(0xef, 0x8a, 0x62)},
                       {1, QColor(0xb2, 0x18, 0x2b)}});
}

namespace {

bool MonthHourAt(const QCustomPlot* plot, const QPointF& pixel, int& month, int& hour)
{
    hour = static_cast<int>(std::lround(plot->xAxis->pixelToCoord(pixel.x())));
    month = static_cast<int>(std::lround(plot->yAxis->pixelToCoord(pixel.y()))) - 1;
    return hour >= 0 && hour < 24 && month >= 0 && month < 12;
}

} // namespace

MonthHourMap AddMonthHourMap(QCustomPlot* plot, const std::function<QString(int month, int hour)>& text,
                             const std::function<void(int month, int hour)>& clicked)
{
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(axis == plot->xAxis ? 2 : 1);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        axis->setTicker(ticker);
    }
    plot->xAxis->setLabel(QCoreApplication::translate("TMapWindow", "Местное время, ч"));
    plot->yAxis->setLabel(QCoreApplication::translate("TMapWindow", "Месяц"));
    plot->xAxis->setRange(-0.5, 23.5);
    plot->yAxis->setRange(0.5, 12.5);
    MonthHourMap made{new QCPColorMap(plot->xAxis, plot->yAxis), new QCPColorScale(plot), nullptr};
    made.map->data()->setSize(24, 12);
    made.map->data()->setRange(QCPRange(0, 23), QCPRange(1, 12));
    made.map->setInterpolate(false);
    plot->plotLayout()->addElement(0, 1, made.scale);
    // The scale hands its own gradient to the map, so the gradient is set after it.
    made.map->setColorScale(made.scale);
    made.map->setGradient(SequentialGradient());
    made.title = new QCPTextElement(plot, "", QFont(plot->font().family(), 10, QFont::Bold));
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, made.title);
    plot->setMouseTracking(true);
    QObject::connect(plot, &QCustomPlot::mouseMove, plot, [plot, text](QMouseEvent* event) {
        int month = -1, hour = -1;
        MonthHourAt(plot, event->position(), month, hour);
        QToolTip::showText(event->globalPosition().toPoint(), text(month, hour), plot);
    });
    QObject::connect(plot, &QCustomPlot::mousePress, plot, [plot, clicked](QMouseEvent* event) {
        if (int month = 0, hour = 0;
            event->button() == Qt::LeftButton && MonthHourAt(plot, event->position(), month, hour))
            clicked(month, hour);
    });
    return made;
}

QCPRange CentredOnZero(double low, double high)
{
    const double reach = std::max(std::abs(low), std::abs(high));
    return {-reach, reach};
}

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

    const MonthHourMap made = AddMonthHourMap(
        plot_, [this](int month, int hour) { return CellText(month, hour); },
        [this](int month, int hour) { cellClicked_(origin_, month, hour); });
    map_ = made.map, scale_ = made.scale, title_ = made.title;

    connect(valueChoice_, &QComboBox::currentIndexChanged, this, &TMapWindow::Fill);
    AddFigureMenu(plot_);
}

void TMapWindow::SetTable(const Origin& origin, const fof2::RegressionTable& table)
{
    origin_ = origin;
    setWindowTitle(tr("Регрессия по месяцам и местному времени: %1").arg(QString::fromStdString(origin.code)));
    title_->setText(tr("%1: %2 по %3")
                        .arg(QString::fromStdString(origin.code), QuantitySymbol(origin.quantity, origin.series),
                             fof2::InfoOf(origin.proxy).label));
    SetFigureCaption(plot_, tr("Таблица регрессии по месяцам и местному времени, %1").arg(title_->text()));
    cells_ = table.cells;
    Fill();
}

double TMapWindow::CellValue(int month, int hour) const { return map_->data()->cell(hour, month); }

QPoint TMapWindow::PixelOfCell(int month, int hour) const
{
    return QPointF(plot_->xAxis->coordToPixel(hour), plot_->yAxis->coordToPixel(month + 1)).toPoint();
}

// What a cell's tooltip says: its month and hour, the value shown, n and r.
QString TMapWindow::CellText(int month, int hour) const
{
    if (month < 0 || month >= 12 || hour < 0 || hour >= 24 || cells_.empty())
        return {};
    const fof2::TableCell& c = cells_[static_cast<size_t>(month) * 24 + static_cast<size_t>(hour)];
    const QString where = tr("месяц %1, LT %2").arg(month + 1).arg(hour, 2, 10, QChar('0'));
    if (!c.made)
        return where + tr(": регрессии нет");
    return where + tr(": %1 = %2, n = %3, r = %4")
                       .arg(valueChoice_->currentText())
                       .arg(CellValue(month, hour), 0, 'g', 5)
                       .arg(c.n)
                       .arg(c.r, 0, 'f', 3);
}

void TMapWindow::Fill()
{
    enum Shown { Slope, R, Trend, SlopeError };
    const int shown = valueChoice_->currentIndex();
    // The colour bar names the value and its unit: the quantity's per flux unit, or per decade.
    const QString unit = QuantityUnit(origin_.quantity, origin_.series);
    const QString labels[] = {tr("Наклон, %1/с.е.п.").arg(unit), "r", tr("Тренд, %1 за десятилетие").arg(unit),
                              tr("Ошибка наклона, %1/с.е.п.").arg(unit)};
    scale_->axis()->setLabel(labels[shown]);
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
    if (shown == R) // r on its own scale, not stretched over the few hundredths the cells span
        low = low < 0 ? -1 : 0, high = 1;
    if (low == high) // one value: a range around it, so the colour is the middle one
        low -= std::max(std::abs(low) * 0.01, 1e-9), high += std::max(std::abs(high) * 0.01, 1e-9);
    // A signed value (the trend, or a slope of either sign) on a diverging scale centred on zero.
    const bool diverging = shown == Trend || (shown == Slope && low < 0 && high > 0);
    map_->setGradient(diverging ? DivergingGradient() : SequentialGradient());
    map_->setDataRange(diverging ? CentredOnZero(low, high) : QCPRange(low, high));
    plot_->replot(QCustomPlot::rpQueuedReplot); // drawn when the window next paints, not inside the command
}
