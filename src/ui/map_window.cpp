// fof2db — GPL-3.0-or-later
#include "map_window.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

TMapWindow::TMapWindow(QWidget* owner, std::function<void(int, int)> cellClicked)
    : QWidget(owner, Qt::Window), cellClicked_(std::move(cellClicked))
{
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel("Показать:", this));
    shown_ = new QComboBox(this);
    shown_->addItems({"Наклон", "r"});
    choice->addWidget(shown_);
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
    plot_->xAxis->setLabel("Местное время, ч");
    plot_->yAxis->setLabel("Месяц");
    plot_->xAxis->setRange(-0.5, 23.5);
    plot_->yAxis->setRange(0.5, 12.5);
    map_ = new QCPColorMap(plot_->xAxis, plot_->yAxis);
    map_->data()->setSize(24, 12);
    map_->data()->setRange(QCPRange(0, 23), QCPRange(1, 12));
    QCPColorGradient gradient(QCPColorGradient::gpJet);
    gradient.setNanHandling(QCPColorGradient::nhTransparent); // cells without a fit stay blank
    map_->setGradient(gradient);
    map_->setInterpolate(false);
    scale_ = new QCPColorScale(plot_);
    plot_->plotLayout()->addElement(0, 1, scale_);
    map_->setColorScale(scale_);

    connect(shown_, &QComboBox::currentIndexChanged, this, &TMapWindow::Fill);
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        const int hour = static_cast<int>(std::lround(plot_->xAxis->pixelToCoord(event->position().x())));
        const int month = static_cast<int>(std::lround(plot_->yAxis->pixelToCoord(event->position().y()))) - 1;
        if (hour >= 0 && hour < 24 && month >= 0 && month < 12)
            cellClicked_(month, hour);
    });
}

void TMapWindow::SetTable(const QString& station, const fof2::RegressionTable& table)
{
    setWindowTitle("Регрессия по месяцам и местному времени: " + station);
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
    const bool slope = shown_->currentIndex() == 0;
    scale_->axis()->setLabel(slope ? "Наклон" : "r");
    for (size_t i = 0; i < cells_.size(); ++i) {
        const fof2::TableCell& c = cells_[i];
        const double value = !c.made ? NAN : slope ? c.slope : c.r;
        map_->data()->setCell(static_cast<int>(i % 24), static_cast<int>(i / 24), value);
    }
    map_->rescaleDataRange(true);
    plot_->replot(QCustomPlot::rpQueuedReplot); // drawn when the window next paints, not inside the command
}
