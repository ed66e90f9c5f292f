// fof2db — GPL-3.0-or-later
#include "figure_caption.h"

#include "analysis/solar_phase.h"

#include "quantity_text.h"

#include <QCoreApplication>
#include <cmath>
#include <qcustomplot.h>

QStringList FigureCaptionParts::Variants() const
{
    const auto join = [&](bool detail, bool withFilters) {
        QStringList parts;
        parts << (detail && !placeDetail.isEmpty() ? place + " " + placeDetail : place) << what;
        if (withFilters)
            parts << filters;
        if (n)
            parts << QCoreApplication::translate("FigureCaption", "n = %1")
                         .arg(*n)
                         .replace(' ', QChar(0x00a0)); // never broken across lines
        parts.removeAll(QString());
        return parts.join(", ");
    };
    QStringList variants{join(true, true), join(true, false), join(false, false)};
    variants.removeDuplicates();
    return variants;
}

QString MonthName(int month)
{
    static const char* const kNames[] = {
        QT_TRANSLATE_NOOP("FigureCaption", "январь"),   QT_TRANSLATE_NOOP("FigureCaption", "февраль"),
        QT_TRANSLATE_NOOP("FigureCaption", "март"),     QT_TRANSLATE_NOOP("FigureCaption", "апрель"),
        QT_TRANSLATE_NOOP("FigureCaption", "май"),      QT_TRANSLATE_NOOP("FigureCaption", "июнь"),
        QT_TRANSLATE_NOOP("FigureCaption", "июль"),     QT_TRANSLATE_NOOP("FigureCaption", "август"),
        QT_TRANSLATE_NOOP("FigureCaption", "сентябрь"), QT_TRANSLATE_NOOP("FigureCaption", "октябрь"),
        QT_TRANSLATE_NOOP("FigureCaption", "ноябрь"),   QT_TRANSLATE_NOOP("FigureCaption", "декабрь")};
    return month >= 0 && month < 12 ? QCoreApplication::translate("FigureCaption", kNames[month]) : QString();
}

QString WhatIsShown(std::optional<int> month, std::optional<int> localHour, fof2::Quantity quantity,
                    const fof2::Series& series)
{
    return QCoreApplication::translate("FigureCaption", "%1, %2, %3")
        .arg(month ? MonthName(*month) : QCoreApplication::translate("FigureCaption", "все месяцы"),
             localHour ? QCoreApplication::translate("FigureCaption", "LT %1").arg(*localHour)
                       : QCoreApplication::translate("FigureCaption", "все часы"),
             QuantitySymbol(quantity, series));
}

QString WhatIsFitted(std::optional<int> month, std::optional<int> localHour, fof2::Quantity quantity, fof2::Proxy proxy,
                     const fof2::Series& series)
{
    return QCoreApplication::translate("FigureCaption", "%1 по %2")
        .arg(WhatIsShown(month, localHour, quantity, series), fof2::InfoOf(proxy).label);
}

QString Coordinates(double latitude, double longitude)
{
    const double lon = std::remainder(longitude, 360.0);
    return QCoreApplication::translate("FigureCaption", "%1° %2, %3° %4")
        .arg(std::fabs(latitude), 0, 'f', 1)
        .arg(latitude < 0 ? QCoreApplication::translate("FigureCaption", "ю. ш.")
                          : QCoreApplication::translate("FigureCaption", "с. ш."))
        .arg(std::fabs(lon), 0, 'f', 1)
        .arg(lon < 0 ? QCoreApplication::translate("FigureCaption", "з. д.")
                     : QCoreApplication::translate("FigureCaption", "в. д."));
}

QStringList FiltersOf(const fof2::FitRequest& request)
{
    QStringList filters;
    const fof2::FitFilters& f = request.filters;
    if (f.years)
        filters << QCoreApplication::translate("FigureCaption", "годы %1–%2").arg(f.years->first).arg(f.years->second);
    if (f.maxAp)
        filters << QCoreApplication::translate("FigureCaption", "Ap ≤ %1").arg(*f.maxAp);
    if (f.minAp)
        filters << QCoreApplication::translate("FigureCaption", "Ap ≥ %1").arg(*f.minAp);
    if (f.maxApPrev)
        filters << QCoreApplication::translate("FigureCaption", "Ap накануне ≤ %1").arg(*f.maxApPrev);
    if (f.phase)
        filters << (*f.phase == fof2::SolarPhase::Rising ? QCoreApplication::translate("FigureCaption", "рост цикла")
                                                         : QCoreApplication::translate("FigureCaption", "спад цикла"));
    if (request.aggregate == fof2::Aggregate::MonthlyMedian)
        filters << QCoreApplication::translate("FigureCaption", "медианы по годам");
    if (request.dropBursts)
        filters << QCoreApplication::translate("FigureCaption", "без дней вспышек");
    return filters;
}

void SetFigureCaption(QCustomPlot* plot, const FigureCaptionParts& parts)
{
    plot->setProperty("figureCaptions", parts.Variants());
}

void SetFigureCaption(QCustomPlot* plot, const QString& caption)
{
    plot->setProperty("figureCaptions", QStringList{caption});
}

QStringList CaptionVariantsOf(QCustomPlot* plot) { return plot->property("figureCaptions").toStringList(); }
