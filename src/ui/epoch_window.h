// fof2db — GPL-3.0-or-later
// "Наложенные эпохи бурь…": the chosen station's relative departure of foF2 from
// its 27-day running median about the storm onsets of the daily Ap, hour by hour
// from the days before to the days after: the mean, the median and the band of
// the quartiles over the events, with their number.
#pragma once
#include "analysis/epoch.h"

#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>

class TEpochWindow : public QWidget {
    Q_OBJECT
public:
    // The epochs of the main window's station and their events, for the Ap threshold and the days either side.
    struct Epochs {
        QString station;
        int events = 0;
        std::vector<fof2::EpochHour> hours;
    };
    using Compute = std::function<Epochs(double threshold, int before, int after)>;
    using Guard = std::function<void(const std::function<void()>& work)>;
    TEpochWindow(QWidget* owner, Compute compute, Guard guard);

    void Recompute();

    QSpinBox* Threshold; // the storm's least Ap
    QSpinBox* Before;    // days before the onset
    QSpinBox* After;     // days after it
    QCustomPlot* Plot;

private:
    Compute compute_;
    Guard guard_;
};
