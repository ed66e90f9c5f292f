// fof2db — GPL-3.0-or-later
// "Карта станций…": the catalogue's stations on a world map, coloured by their
// number of years, or (view "Тренд") by their trend for the chosen month and
// hour on a scale centred on zero, hollow where the robust interval holds 0.
// Hovering names a station, a click selects it, and the latitude bands of the
// step can be laid over the map.
#pragma once
#include "figure_caption.h"

#include "analysis/latitude.h"
#include "analysis/station_trends.h"
#include "store/store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>
#include <vector>

// Debian's xplanet-images: an equirectangular world of 2048 × 1024.
inline constexpr const char* kEarthImage = "/usr/share/xplanet/images/earth.jpg";

class TStationMap : public QWidget {
    Q_OBJECT
public:
    using Choose = std::function<void(int station)>;
    // The trends of the stations for the main window's month and hour, and their unit ("МГц").
    struct Trends {
        fof2::StationTrends trends;
        QString unit;
        FigureCaptionParts caption; // what the trends are of, for a figure of the map
    };
    using TrendsNow = std::function<Trends()>;
    TStationMap(QWidget* parent, Choose choose, TrendsNow trendsNow = {}, const QString& earthImage = kEarthImage);

    // The stations of the catalogue, with the years each one's list names.
    void SetStations(const fof2::Store& store);
    void SetBands(const fof2::Distribution& bands, int selected);

    QCustomPlot* Plot;
    QCheckBox* ShowBands; // "Полосы широт"
    QComboBox* View;      // "Годы данных", "Тренд"
    QCPColorScale* TrendScale;
    QLabel* Note; // why there is no world under the stations, when there is none

    int StationAt(const QPointF& pixel) const; // the station under a pixel, or −1
    QString StationText(int station) const;    // code, name, coordinates and years
    bool HasEarth() const { return hasEarth_; }
    QString YearsCaption() const; // the data-years view's figure caption

private:
    struct Station {
        double lon, lat;
        QString text;
    };
    void DrawBands();
    void ShowView();
    void DrawTrends(const Trends& trends);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Choose choose_;
    std::vector<Station> stations_;
    TrendsNow trendsNow_;
    std::vector<QCPGraph*> classes_;     // a graph per class of years
    std::vector<QCPGraph*> trendGraphs_; // a graph per station with a trend
    fof2::Distribution bands_;
    int selectedBand_ = -1;
    std::vector<QCPAbstractItem*> bandItems_;
    bool hasEarth_ = false;
    QPixmap earth_;
    std::vector<QCPGraph*> trendKey_; // the legend's two symbols of the trend view
};
