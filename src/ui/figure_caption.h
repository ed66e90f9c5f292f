// fof2db — GPL-3.0-or-later
// What a saved figure says of itself, in words a reader knows (the month by its
// name, never the report line's zero-based "M02"), in parts that a narrow figure
// leaves out in turn: the filters first, then the station's name and coordinates.
#pragma once
#include "analysis/fit.h"

#include <QString>
#include <QStringList>
#include <optional>

class QCustomPlot;

struct FigureCaptionParts {
    QString place;       // the station's code, or the latitude band
    QString placeDetail; // the station's name and coordinates
    QString what;        // "March, LT 12, foF2 against F10.7"
    QStringList filters; // "years 1960–1990", "Ap ≤ 15", …
    std::optional<int> n;
    // The caption from the fullest to the shortest: all, without the filters,
    // without the station's name too.
    QStringList Variants() const;
};

// "январь" … "декабрь" (month 0–11), in the window's language.
QString MonthName(int month);
// "март, LT 12, foF2 по F10.7": a month, a local hour (either may be all), the quantity against the index.
QString WhatIsFitted(std::optional<int> month, std::optional<int> localHour, fof2::Quantity quantity, fof2::Proxy proxy,
                     const fof2::Series& series = {});
// "47.2° N, 39.7° E", the longitude taken to −180…180.
QString Coordinates(double latitude, double longitude);
// "март, LT 12, foF2": what a time chart shows.
QString WhatIsShown(std::optional<int> month, std::optional<int> localHour, fof2::Quantity quantity,
                    const fof2::Series& series = {});
// The filters and options of a request that change what is fitted, in words.
QStringList FiltersOf(const fof2::FitRequest& request);

// The caption a figure of the plot is saved with (figure.cpp reads it).
void SetFigureCaption(QCustomPlot* plot, const FigureCaptionParts& parts);
void SetFigureCaption(QCustomPlot* plot, const QString& caption);
QStringList CaptionVariantsOf(QCustomPlot* plot); // empty when none was set
