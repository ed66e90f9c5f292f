// fof2db — GPL-3.0-or-later
// "Карта станций…": the catalogue's stations on a world map, coloured by their
// number of years. Hovering names a station, a click selects it, and the
// latitude bands of the step can be laid over the map.
#pragma once
#include "analysis/latitude.h"
#include "store/store.h"

#include <QCheckBox>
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
    TStationMap(QWidget* parent, Choose choose, const QString& earthImage = kEarthImage);

    // The stations of the catalogue, with the years each one's list names.
    void SetStations(const fof2::Store& store);
    void SetBands(const fof2::Distribution& bands, int selected);

    QCustomPlot* Plot;
    QCheckBox* ShowBands; // "Полосы широт"
    QLabel* Note;         // why there is no world under the stations, when there is none

    int StationAt(const QPointF& pixel) const; // the station under a pixel, or −1
    QString StationText(int station) const;    // code, name, coordinates and years
    bool HasEarth() const { return hasEarth_; }

private:
    struct Station {
        double lon, lat;
        QString text;
    };
    void DrawBands();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Choose choose_;
    std::vector<Station> stations_;
    std::vector<QCPGraph*> classes_; // a graph per class of years
    fof2::Distribution bands_;
    int selectedBand_ = -1;
    std::vector<QCPAbstractItem*> bandItems_;
    bool hasEarth_ = false;
};
