// fof2db — GPL-3.0-or-later
#include "model_window.h"

#include "figure.h"
#include "quantity_text.h"

#include "model/fof2_maps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

TModelWindow::TModelWindow(QWidget* owner, Compute compute, Guard guard)
    : QWidget(owner, Qt::Window), compute_(std::move(compute)), guard_(std::move(guard))
{
    setWindowTitle(tr("Модель"));
    resize(720, 460);
    Year = new QSpinBox(this);
    Year->setRange(1958, 2037);
    MapsChoice = new QComboBox(this);
    MapsChoice->addItems({"URSI", "CCIR"});
    Plot = new QCustomPlot(this);
    ShowLegendBeside(Plot); // where it covers neither the model's curve nor a median
    Plot->xAxis->setLabel(tr("Местное время, ч"));
    Plot->yAxis->setLabel(QuantityAxis(fof2::Quantity::FoF2));
    Plot->xAxis->setRange(-0.5, 23.5);
    AddFigureMenu(Plot);
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(tr("год"), this));
    options->addWidget(Year);
    options->addWidget(new QLabel(tr("карты"), this));
    options->addWidget(MapsChoice);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(Plot, 1);
    connect(Year, &QSpinBox::editingFinished, this, &TModelWindow::Recompute);
    connect(MapsChoice, &QComboBox::currentIndexChanged, this, &TModelWindow::Recompute);
}

void TModelWindow::Follow(const QString& station, int year)
{
    station_ = station;
    const QSignalBlocker quiet(Year);
    Year->setValue(year);
    Recompute();
}

void TModelWindow::Recompute()
{
    guard_([this] {
        const fof2::Maps maps = MapsChoice->currentIndex() == 1 ? fof2::Maps::Ccir : fof2::Maps::Ursi;
        const fof2::ModelDay day = compute_(Year->value(), maps);
        Plot->clearGraphs();
        QVector<double> hours, model, observedHours, observed;
        for (size_t lt = 0; lt < 24; ++lt) {
            hours << static_cast<double>(lt), model << day.model[lt];
            if (!std::isnan(day.observed[lt]))
                observedHours << static_cast<double>(lt), observed << day.observed[lt];
        }
        QCPGraph* line = Plot->addGraph();
        line->setPen(QPen(QColor(0, 140, 0), 2));
        line->setData(hours, model, true);
        line->setName(tr("модель %1, IG12 = %2").arg(QString(fof2::MapsName(maps)).toUpper()).arg(day.ig12, 0, 'f', 1));
        QCPGraph* points = Plot->addGraph();
        points->setLineStyle(QCPGraph::lsNone);
        points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::blue, 1.5), QBrush(Qt::white), 7));
        points->setData(observedHours, observed, true);
        points->setName(tr("медианы наблюдений %1").arg(day.year));
        setWindowTitle(tr("Модель: %1, месяц %2, %3").arg(station_).arg(day.month + 1).arg(day.year));
        SetFigureCaption(
            Plot, FigureCaptionParts{.place = station_,
                                     .what = tr("%1 %2, foF2 по местному времени: модель %3 и медианы наблюдений")
                                                 .arg(MonthName(day.month))
                                                 .arg(day.year)
                                                 .arg(QString(fof2::MapsName(maps)).toUpper())});
        Plot->yAxis->rescale();
        const QCPRange y = Plot->yAxis->range();
        Plot->yAxis->setRange(0, y.upper + 0.1 * y.size() + 0.5);
        Plot->replot();
    });
}
