// fof2db — GPL-3.0-or-later
#include "epoch_window.h"

#include "figure.h"
#include "figure_caption.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TEpochWindow::TEpochWindow(QWidget* owner, Compute compute, Guard guard)
    : QWidget(owner, Qt::Window), compute_(std::move(compute)), guard_(std::move(guard))
{
    setWindowTitle(tr("Наложенные эпохи бурь"));
    resize(760, 460);
    const auto spin = [this](int low, int high, int value) {
        auto* s = new QSpinBox(this);
        s->setRange(low, high);
        s->setValue(value);
        return s;
    };
    Threshold = spin(1, 400, static_cast<int>(fof2::kDefaultStormAp));
    Before = spin(0, 30, 2);
    After = spin(0, 30, 4);
    auto* options = new QHBoxLayout;
    for (auto [label, box] :
         {std::pair{tr("начало бури: Ap ≥"), Threshold}, {tr("суток до"), Before}, {tr("суток после"), After}}) {
        options->addWidget(new QLabel(label, this));
        options->addWidget(box);
    }
    options->addStretch();
    Plot = new QCustomPlot(this);
    ShowLegendBeside(Plot); // the quartiles' band reaches every corner
    Plot->xAxis->setLabel(tr("Сутки от начала бури (00 UT дня начала)"));
    Plot->yAxis->setLabel(tr("отклонение foF2 от медианы, %"));
    AddFigureMenu(Plot);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(Plot, 1);
    for (QSpinBox* box : {Threshold, Before, After})
        connect(box, &QSpinBox::editingFinished, this, &TEpochWindow::Recompute);
}

void TEpochWindow::Recompute()
{
    // What another station or threshold drew goes first: a failure leaves no epochs to misread.
    Plot->clearGraphs();
    setWindowTitle(tr("Наложенные эпохи бурь"));
    SetFigureCaption(Plot, QString());
    Plot->replot();
    guard_([this] {
        const Epochs epochs = compute_(Threshold->value(), Before->value(), After->value());
        QVector<double> days, mean, median, q1, q3;
        for (const fof2::EpochHour& h : epochs.hours)
            if (h.n > 0)
                days << h.offset / 24.0, mean << 100 * h.mean, median << 100 * h.median, q1 << 100 * h.q1,
                    q3 << 100 * h.q3;
        const QColor band(70, 110, 200);
        QCPGraph* low = Plot->addGraph();
        low->setPen(QPen(band.lighter(140)));
        low->setData(days, q1, true);
        low->removeFromLegend();
        QCPGraph* high = Plot->addGraph();
        high->setPen(QPen(band.lighter(140)));
        high->setData(days, q3, true);
        QColor fill = band;
        fill.setAlpha(60);
        high->setBrush(fill);
        high->setChannelFillGraph(low);
        high->setName(tr("квартили"));
        QCPGraph* middle = Plot->addGraph();
        middle->setPen(QPen(band.darker(130), 2));
        middle->setData(days, median, true);
        middle->setName(tr("медиана"));
        QCPGraph* average = Plot->addGraph();
        average->setPen(QPen(QColor(200, 40, 40), 1.5, Qt::DashLine));
        average->setData(days, mean, true);
        average->setName(tr("среднее"));
        setWindowTitle(tr("Наложенные эпохи бурь: %1, событий %2").arg(epochs.station).arg(epochs.events));
        SetFigureCaption(Plot, FigureCaptionParts{.place = epochs.station,
                                                  .what = tr("наложенные эпохи %1 бурь с Ap ≥ %2: отклонение foF2 "
                                                             "от скользящей медианы 27 суток")
                                                              .arg(epochs.events)
                                                              .arg(Threshold->value())});
        Plot->xAxis->setRange(-Before->value(), After->value());
        Plot->yAxis->rescale();
        const QCPRange y = Plot->yAxis->range();
        const double pad = y.size() > 0 ? 0.08 * y.size() : 5;
        Plot->yAxis->setRange(y.lower - pad, y.upper + pad);
        Plot->replot();
    });
}
