// fof2db — GPL-3.0-or-later
#include "station_map.h"

#include "figure.h"
#include "station_finder.h"

#include "store/station_files.h"

#include <QFileInfo>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPickRadius = 8;    // pixels
const QColor kHollow(110, 110, 110); // the ring of a trend whose robust interval holds 0

// A diverging scale light at zero (ColorBrewer's RdBu): blue falling, red rising.
QCPColorGradient LightAtZero()
{
    QCPColorGradient gradient;
    gradient.setColorStops({{0.0, QColor(33, 102, 172)},
                            {0.25, QColor(103, 169, 207)},
                            {0.5, QColor(247, 247, 247)},
                            {0.75, QColor(239, 138, 98)},
                            {1.0, QColor(178, 24, 43)}});
    return gradient;
}

// Classes of a station's number of years: the upper bound of each, and its colour.
struct YearClass {
    int upTo;
    QColor colour;
    const char* name;
};
const YearClass kYearClasses[] = {
    {0, Qt::gray, QT_TRANSLATE_NOOP("TStationMap", "нет данных")},
    {10, QColor(255, 255, 80), QT_TRANSLATE_NOOP("TStationMap", "1–10 лет")},
    {20, QColor(255, 170, 0), QT_TRANSLATE_NOOP("TStationMap", "11–20 лет")},
    {35, QColor(255, 60, 0), QT_TRANSLATE_NOOP("TStationMap", "21–35 лет")},
    {10000, QColor(200, 0, 120), QT_TRANSLATE_NOOP("TStationMap", "более 35 лет")},
};

double EastOf(double longitude) { return longitude > 180 ? longitude - 360 : longitude; } // −180…180

} // namespace

TStationMap::TStationMap(QWidget* parent, Choose choose, TrendsNow trendsNow, const QString& earthImage)
    : QWidget(parent, Qt::Window), choose_(std::move(choose)), trendsNow_(std::move(trendsNow))
{
    setWindowTitle(tr("Карта станций"));
    resize(1000, 560);
    Plot = new QCustomPlot(this);
    ShowBands = new QCheckBox(tr("Полосы широт"), this);
    Note = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    View = new QComboBox(this);
    View->addItems({tr("Годы данных"), tr("Тренд")});
    View->setEnabled(static_cast<bool>(trendsNow_));
    top->addWidget(View);
    top->addWidget(ShowBands);
    top->addWidget(Note, 1);
    layout->addLayout(top);
    layout->addWidget(Plot, 1);

    Plot->xAxis->setRange(-180, 180);
    Plot->yAxis->setRange(-90, 90);
    Plot->xAxis->setLabel(tr("Долгота, °"));
    Plot->yAxis->setLabel(tr("Широта, °"));
    for (QCPAxis* axis : {Plot->xAxis, Plot->yAxis}) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(30);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        axis->setTicker(ticker);
    }
    earth_ = QFileInfo(earthImage).isFile() ? QPixmap(earthImage) : QPixmap();
    hasEarth_ = !earth_.isNull();
    if (hasEarth_) {
        Plot->axisRect()->setBackground(earth_, true, Qt::IgnoreAspectRatio);
        for (QCPAxis* axis : {Plot->xAxis, Plot->yAxis})
            axis->grid()->setPen(QPen(QColor(255, 255, 255, 60), 0, Qt::DotLine));
    } else {
        Note->setText(tr("Нет изображения Земли %1 (пакет xplanet-images): показана только сетка").arg(earthImage));
    }
    for (const YearClass& c : kYearClasses) {
        QCPGraph* graph = Plot->addGraph();
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Qt::black, c.colour, 8));
        graph->setName(tr(c.name));
        classes_.push_back(graph);
    }
    TrendScale = new QCPColorScale(Plot);
    TrendScale->setGradient(LightAtZero());
    // The trend view's legend: what a filled and a hollow marker say, never a station each.
    for (const bool holds : {false, true}) {
        QCPGraph* key = Plot->addGraph();
        key->setLineStyle(QCPGraph::lsNone);
        key->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, holds ? QPen(kHollow, 1.2) : QPen(Qt::black),
                                             holds ? QBrush(Qt::NoBrush) : QBrush(QColor(178, 24, 43)), 9));
        key->setName(holds ? tr("устойчивый 95 % интервал содержит 0") : tr("устойчивый 95 % интервал без 0"));
        key->setVisible(false);
        key->removeFromLegend();
        trendKey_.push_back(key);
    }
    TrendScale->setVisible(false);
    Plot->legend->setVisible(true);
    Plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignLeft);
    SetFigureAspect(Plot, 0.75); // room for the legend below a map of the whole Earth
    AddFigureMenu(Plot);
    Plot->setMouseTracking(true);
    Plot->installEventFilter(this);
    connect(ShowBands, &QCheckBox::toggled, this, &TStationMap::DrawBands);
    connect(View, &QComboBox::currentIndexChanged, this, &TStationMap::ShowView);
    connect(Plot, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        const int station = StationAt(event->position());
        if (event->button() == Qt::LeftButton && station >= 0)
            choose_(station);
    });
}

void TStationMap::SetStations(const fof2::Store& store)
{
    stations_.clear();
    for (QCPGraph* graph : classes_)
        graph->data()->clear();
    for (int s = 0; s < store.StationCount; ++s) {
        const std::vector<int> years = fof2::ListedYears(store, s);
        QString text = StationLabel(store, s);
        if (!years.empty()) {
            const auto [first, last] = std::minmax_element(years.begin(), years.end());
            text += tr(", годы %1–%2 (%3)").arg(*first).arg(*last).arg(years.size());
        } else {
            text += tr(", список лет не прочитан");
        }
        stations_.push_back({EastOf(store.Longitude[s]), store.Latitude[s], text});
        const auto c = std::find_if(std::begin(kYearClasses), std::end(kYearClasses),
                                    [&](const YearClass& yc) { return static_cast<int>(years.size()) <= yc.upTo; });
        classes_[static_cast<size_t>(c - std::begin(kYearClasses))]->addData(stations_.back().lon,
                                                                             stations_.back().lat);
    }
    if (View->currentIndex() == 1) // the trends of the new catalogue
        ShowView();
    else
        SetFigureCaption(Plot, YearsCaption());
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TStationMap::ShowView()
{
    const bool trend = View->currentIndex() == 1;
    for (QCPGraph* graph : classes_) {
        graph->setVisible(!trend);
        trend ? graph->removeFromLegend() : graph->addToLegend();
    }
    for (QCPGraph* key : trendKey_) {
        key->setVisible(trend);
        trend ? key->addToLegend() : key->removeFromLegend();
    }
    // Trends are coloured light at zero: over a light ground, not the dark Earth.
    if (hasEarth_)
        Plot->axisRect()->setBackground(trend ? QPixmap() : earth_, true, Qt::IgnoreAspectRatio);
    Plot->axisRect()->setBackground(trend ? QBrush(QColor(236, 236, 236)) : QBrush(Qt::white));
    for (QCPGraph* graph : trendGraphs_)
        Plot->removeGraph(graph);
    trendGraphs_.clear();
    if (TrendScale->visible())
        Plot->plotLayout()->take(TrendScale), Plot->plotLayout()->simplify();
    TrendScale->setVisible(false);
    Note->clear();
    if (trend)
        DrawTrends(trendsNow_());
    else
        SetFigureCaption(Plot, YearsCaption());
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TStationMap::DrawTrends(const Trends& trends)
{
    double most = 0;
    for (const fof2::StationTrend& t : trends.trends.stations)
        most = std::max(most, std::fabs(t.perDecade));
    if (trends.trends.stations.empty()) {
        Note->setText(tr("Ни у одной станции нет тренда за этот месяц и час (нужно не меньше 11 лет с парами)"));
        return;
    }
    const QCPRange range(-most, most); // centred on zero, whatever the spread
    for (const fof2::StationTrend& t : trends.trends.stations) {
        const QColor colour = TrendScale->gradient().color(t.perDecade, range);
        const bool holdsZero = t.ci95Robust.low <= 0 && 0 <= t.ci95Robust.high;
        QCPGraph* graph = Plot->addGraph();
        graph->setName({});
        graph->removeFromLegend();
        graph->setLineStyle(QCPGraph::lsNone);
        // The marker grows with the station's years: a longer record, a surer trend.
        const double size = 6 + std::min(8.0, t.years / 6.0);
        // A trend whose interval holds 0 is a grey ring: near zero its colour would vanish on the light ground.
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle,
                                               holdsZero ? QPen(kHollow, 1.2) : QPen(Qt::black),
                                               holdsZero ? QBrush(Qt::NoBrush) : QBrush(colour), size));
        graph->addData(stations_[static_cast<size_t>(t.station)].lon, stations_[static_cast<size_t>(t.station)].lat);
        trendGraphs_.push_back(graph);
    }
    TrendScale->setDataRange(range);
    TrendScale->axis()->setLabel(tr("тренд, %1 за десятилетие").arg(trends.unit));
    SetFigureCaption(Plot, trends.caption);
    TrendScale->setVisible(true);
    Plot->plotLayout()->addElement(0, 1, TrendScale);
    Note->setText(
        tr("Станций с трендом %1; полые — устойчивый 95 % интервал содержит 0").arg(trends.trends.stations.size()));
}

QString TStationMap::YearsCaption() const
{
    return tr("Станции базы (%1) по числу лет с данными").arg(stations_.size());
}

void TStationMap::SetBands(const fof2::Distribution& bands, int selected)
{
    bands_ = bands;
    selectedBand_ = selected;
    DrawBands();
}

void TStationMap::DrawBands()
{
    for (QCPAbstractItem* item : bandItems_)
        Plot->removeItem(item);
    bandItems_.clear();
    if (ShowBands->isChecked()) {
        for (size_t b = 0; b < bands_.points.size(); ++b) {
            auto* band = new QCPItemRect(Plot);
            band->topLeft->setCoords(-180, bands_.points[b].x + bands_.step);
            band->bottomRight->setCoords(180, bands_.points[b].x);
            const bool selected = static_cast<int>(b) == selectedBand_;
            band->setPen(QPen(QColor(0, 0, 255, 120)));
            band->setBrush(selected ? QBrush(QColor(0, 120, 255, 90)) : QBrush(Qt::NoBrush));
            bandItems_.push_back(band);
        }
    }
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

int TStationMap::StationAt(const QPointF& pixel) const
{
    int best = -1;
    double bestDistance = kPickRadius;
    for (size_t s = 0; s < stations_.size(); ++s) {
        const double distance = std::hypot(Plot->xAxis->coordToPixel(stations_[s].lon) - pixel.x(),
                                           Plot->yAxis->coordToPixel(stations_[s].lat) - pixel.y());
        if (distance <= bestDistance)
            bestDistance = distance, best = static_cast<int>(s);
    }
    return best;
}

QString TStationMap::StationText(int station) const { return stations_.at(static_cast<size_t>(station)).text; }

bool TStationMap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Plot && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const int station = StationAt(move->position());
        if (station >= 0)
            QToolTip::showText(move->globalPosition().toPoint(), StationText(station), Plot);
        else
            QToolTip::hideText();
    }
    return QWidget::eventFilter(watched, event);
}
