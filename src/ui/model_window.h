// fof2db — GPL-3.0-or-later
// "Модель…": the reference model's 24 local hours at the loaded station for the
// chosen month and a year, beside the observed monthly medians of that year;
// the maps and the year's IG12 are named in the legend.
#pragma once
#include "analysis/model_views.h"

#include <QComboBox>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>

class TModelWindow : public QWidget {
    Q_OBJECT
public:
    // compute(year, maps) gives the model's day for the main window's station and month.
    using Compute = std::function<fof2::ModelDay(int year, fof2::Maps maps)>;
    using Guard = std::function<void(const std::function<void()>& work)>;
    TModelWindow(QWidget* owner, Compute compute, Guard guard);

    // The station and month shown, and the year to show first.
    void Follow(const QString& station, int year);
    void Recompute();

    QSpinBox* Year;
    QComboBox* MapsChoice; // "URSI", "CCIR"
    QCustomPlot* Plot;

private:
    Compute compute_;
    Guard guard_;
    QString station_;
};
