// fof2db — GPL-3.0-or-later
// Tick labels a reader of the charts expects: whole years on time axes, dates when
// zoomed below a year, whole numbers on count axes, one notation for Ne.
#pragma once
#include "store/calendar.h"

#include <qcustomplot.h>

// Time axis in years. From three years up the ticks are whole years; below, they
// are dates (DD.MM.YYYY): month or day starts for calendar positions, and the days
// of the chosen month, which spans each year, for month-stretched positions.
class TimeTicker : public QCPAxisTicker {
public:
    void SetPositions(fof2::Position mode, int month) { mode_ = mode, month_ = month; }
    bool Dates() const { return dates_; } // the ticks last made are dates

protected:
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    QVector<double> DateTicks(const QCPRange& range) const;
    fof2::Position mode_ = fof2::Position::Calendar;
    int month_ = 0;
    bool dates_ = false; // the last ticks made are dates
};

// The axis counts: ticks on whole numbers only.
void UseCountTicks(QCPAxis* axis);
// A value axis; with scientific, every label is m·10ⁿ (Ne spans orders of magnitude).
void UseValueTicks(QCPAxis* axis, bool scientific);
