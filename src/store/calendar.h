// fof2db — GPL-3.0-or-later
// The calendar, time and unit rules every reader and analysis applies. The float
// roundings are part of the results: printed positions and values depend on them.
#pragma once
#include "store.h"

namespace fof2 {

// Restores the month lengths 31, 28, 31, … (January first).
void ResetMonthDays(Store& store);

// February rule: 29 days when (Y / 4) × 4 = Y, with no century rule.
bool IsLeapYear(int year);
void SetFebruary(Store& store, int year);
// Length of month m (0–11) of a year, by the same rule (for writers of station files).
int DaysInMonth(int year, int m);
// Moves a Gregorian date (month and day from 1) by whole days, forward or back.
void StepDays(int& year, int& month, int& day, int days);
// Days in a year and the day number (from 0) of month m, day d (0-based) in it, by the same rule.
int DaysInYear(int year);
int DayOfYear(int year, int m, int d);

// Whether year-month-day (1-based) is a date of the Gregorian calendar, as the
// archives write dates: 29 February only in leap years, 1900 not one. This is
// not the system's own rule (DaysInMonth), which a station's cube follows.
inline bool IsGregorianDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1)
        return false;
    if (day <= 28) // every month has these; most dates end here
        return true;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// UT hour index of local hour lt at a station: shift = trunc(longitude/15 + 0.5),
// ut = lt − shift wrapped into 0–23.
int UtHourOf(const Store& store, int lt, int station);

// Peak electron density, cm⁻³, of a foF2 of f MHz: f² × (1/81) × 10⁶. The plasma
// frequency is fp = √(e²N/(4π²ε₀mₑ)) ≈ 8.98·√N Hz with N in m⁻³, that is
// N = fp²/80.6 (K. Davies, Ionospheric Radio, 1990); the system keeps the rounded
// constant 81, which gives 1.2346·10⁴ f² cm⁻³ for f in MHz.
float NeOf(float f);

// An hourly value takes part in plots, fits and exports only above 1.0 MHz.
inline bool IsPresent(float value) { return value > 1.0f; }

// The flux table holds calendar years 1958–2037.
inline bool HasFluxSlot(int year) { return year >= kFluxFirstYear && year < kFluxFirstYear + kFluxYears; }

// Plot positions in years, as 32-bit floats. MonthDays[m] must already hold the
// length of month m in that year.
//   calendar:         Y + (m + (d + h/24) / MonthDays[m]) / 12
//   month-stretched:  Y + (d + h/24) / MonthDays[m]   (one month spans a whole year)
enum class Position { Calendar = 1, MonthStretched = 2 };
float HourPosition(const Store& store, Position mode, int year, int m, int d, int h);
// Calendar position of a day with no hour part.
float DayPosition(const Store& store, int year, int m, int d);

// The day and hour nearest to a plot position (month 0–11, day 0–30); for a
// month-stretched position the month shown must be given.
struct PlotDate {
    int year, month, day, hour;
};
PlotDate DateOfPosition(double x, Position mode, int stretchedMonth = 0);

// The same instant on a calendar axis and on an axis stretched for `month`:
// the month of year Y spans [Y, Y + 1) stretched and [Y + month/12, Y + (month + 1)/12)
// on the calendar. A whole stretched year Y stands for the end of that month in
// Y − 1 when it ends a range (endOfRange), for its start in Y otherwise. A calendar
// instant outside the month is the nearest end of the month: the start of the
// month when it is earlier in the year, its end when it is later.
double CalendarOfStretched(double x, int month, bool endOfRange);
double StretchedOfCalendar(double x, int month);

} // namespace fof2
