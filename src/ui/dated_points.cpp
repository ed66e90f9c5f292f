// fof2db — GPL-3.0-or-later
#include "dated_points.h"

#include "float_text.h"

#include <QCoreApplication>

const fof2::PairSource* DatedPoints::Find(double x, double y) const
{
    for (size_t i = 0; i < sources.size(); ++i)
        if (points[i].x == x && points[i].y == y)
            return &sources[i];
    return nullptr;
}

QString DatedPoints::Text(const QStringList& valueColumns, bool withX) const
{
    QString text =
        "# " + QCoreApplication::translate("DatedPoints", "дата\tUT, ч") + '\t' + valueColumns.join('\t') + '\n';
    for (size_t i = 0; i < sources.size(); ++i) {
        text += IsoDateText(sources[i]) + QString::asprintf("\t%02d\t", sources[i].ut);
        if (withX)
            text += ShortestFloat(points[i].x) + '\t';
        text += ShortestFloat(points[i].y) + '\n';
    }
    return text;
}

QString DateText(const fof2::PairSource& source)
{
    return QString::asprintf("%02d.%02d.%d", source.day + 1, source.month + 1, source.year);
}

QString IsoDateText(const fof2::PairSource& source)
{
    return QString::asprintf("%04d-%02d-%02d", source.year, source.month + 1, source.day + 1);
}

QString DateHourText(const fof2::PairSource& source)
{
    return DateText(source) + QCoreApplication::translate("DatedPoints", " %1 ч UT").arg(source.ut, 2, 10, QChar('0'));
}
