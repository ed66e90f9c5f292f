// fof2db — GPL-3.0-or-later
#include "calendar.h"

#include <algorithm>
#include <cmath>

namespace fof2 {

namespace {
constexpr int32_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

void ResetMonthDays(Store& store)
{
    for (int m = 0; m < 12; ++m)
        store.MonthDays[m] = kMonthLengths[m];
}

bool IsLeapYear(int year) { return (year / 4) * 4 == year; }

void SetFebruary(Store& store, int year) { store.MonthDays[1] = DaysInMonth(year, 1); }

int DaysInMonth(int year, int m) { return m == 1 ? (IsLeapYear(year) ? 29 : 28) : kMonthLengths[m]; }

int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

void StepDays(int& year, int& month, int& day, int days)
{
    for (; days > 0; --days)
        if (IsGregorianDate(year, month, day + 1))
            ++day;
        else if (month < 12)
            ++month, day = 1;
        else
            ++year, month = 1, day = 1;
    for (; days < 0; ++days)
        if (day > 1)
            --day;
        else if (month > 1)
            --month, day = DaysInMonth(year, month - 1);
        else
            --year, month = 12, day = 31;
}

int DayOfYear(int year, int m, int d)
{
    for (int i = 0; i < m; ++i)
        d += DaysInMonth(year, i);
    return d;
}

int UtHourOf(const Store& store, int lt, int station)
{
    const long double longitude = store.Longitude[station];
    const int shift = static_cast<int>(longitude * (1.0L / 15) + 0.5L);
    int ut = lt - shift;
    while (ut >= 24)
        ut -= 24;
    while (ut < 0)
        ut += 24;
    return ut;
}

float NeOf(float f)
{
    const long double x = f;
    return static_cast<float>(x * x * (1.0L / 81) * 1000000);
}

float HourPosition(const Store& store, Position mode, int year, int m, int d, int h)
{
    const float dayPart = static_cast<float>(d + h * (1.0L / 24));
    const long double inMonth = static_cast<long double>(dayPart) / store.MonthDays[m];
    if (mode == Position::Calendar)
        return static_cast<float>((inMonth + m) * (1.0L / 12) + year);
    return static_cast<float>(inMonth + year);
}

float DayPosition(const Store& store, int year, int m, int d)
{
    const float monthPart = static_cast<float>(static_cast<long double>(d) / store.MonthDays[m] + m);
    return static_cast<float>(monthPart * (1.0L / 12) + year);
}

PlotDate DateOfPosition(double x, Position mode, int stretchedMonth)
{
    PlotDate date{static_cast<int>(std::floor(x)), stretchedMonth, 0, 0};
    double inMonth = x - date.year; // the part of the month (stretched) or of the year
    if (mode == Position::Calendar) {
        const double months = inMonth * 12;
        date.month = std::clamp(static_cast<int>(months), 0, 11);
        inMonth = months - date.month;
    }
    const double days = inMonth * DaysInMonth(date.year, date.month);
    date.day = std::clamp(static_cast<int>(days), 0, DaysInMonth(date.year, date.month) - 1);
    date.hour = std::clamp(static_cast<int>(std::lround((days - date.day) * 24)), 0, 23);
    return date;
}

double CalendarOfStretched(double x, int month, bool endOfRange)
{
    const double year = endOfRange ? std::ceil(x) - 1 : std::floor(x);
    return year + (month + (x - year)) / 12;
}

double StretchedOfCalendar(double x, int month)
{
    const double year = std::floor(x);
    return year + std::clamp((x - year) * 12 - month, 0.0, 1.0);
}

} // namespace fof2
