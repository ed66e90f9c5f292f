// fof2db — GPL-3.0-or-later
// Plotted points with the day and UT hour each one stands for: a chart's position
// is a float in years, too coarse to give back the hour, so tooltips and copied
// data read the dates kept beside the points.
#pragma once
#include "analysis/fit.h"

#include <QString>
#include <QStringList>
#include <vector>

struct DatedPoints {
    std::vector<fof2::PlotPoint> points;
    std::vector<fof2::PairSource> sources; // one per point, or none

    void Clear() { points.clear(), sources.clear(); }
    // The source of the point at exactly (x, y), if it has one.
    const fof2::PairSource* Find(double x, double y) const;
    // A header naming the columns, then "YYYY-MM-DD<TAB>UT<TAB>values" per point in
    // the order they were taken; with withX the x value is a column before y.
    QString Text(const QStringList& valueColumns, bool withX) const;
};

QString DateText(const fof2::PairSource& source);     // DD.MM.YYYY, as the window shows a day
QString IsoDateText(const fof2::PairSource& source);  // YYYY-MM-DD, as copied data and --points write it
QString DateHourText(const fof2::PairSource& source); // DD.MM.YYYY HH ч UT
