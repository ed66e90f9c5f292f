// fof2db — GPL-3.0-or-later
#include "axis_ticks.h"

#include <array>
#include <cmath>
#include <span>

namespace {

constexpr double kYearTicksFrom = 3; // visible years from which ticks are whole years
constexpr int kMostDateTicks = 8;
// A hair past a tick, so that a date start read back does not fall into the day before.
constexpr double kPastTick = 1e-7;

} // namespace

QVector<double> TimeTicker::createTickVector(double tickStep, const QCPRange& range)
{
    dates_ = range.size() < kYearTicksFrom;
    if (dates_)
        return DateTicks(range);
    const double step = std::max(1.0, std::round(tickStep));
    QVector<double> ticks;
    for (double year = std::floor(range.lower / step) * step; year <= range.upper + step; year += step)
        ticks << year;
    return ticks;
}

// The date ticks: the starts of every k-th month (calendar positions, when months
// are wide enough) or of every k-th day, with k the smallest that keeps their
// number within kMostDateTicks, or fewer where the tick count asked is lower (a
// narrow figure's).
QVector<double> TimeTicker::DateTicks(const QCPRange& range) const
{
    const bool calendar = mode_ == fof2::Position::Calendar;
    const double visibleDays = range.size() * (calendar ? 365.25 : 31);
    const bool months = calendar && visibleDays / 30.4 > 2;
    const double visibleUnits = months ? visibleDays / 30.4 : visibleDays;
    // Months by divisors of a year, days by steps that fit a month.
    static constexpr std::array kMonthSteps{1, 2, 3, 6, 12};
    static constexpr std::array kDaySteps{1, 2, 5, 10, 15};
    const auto steps = months ? std::span<const int>(kMonthSteps) : std::span<const int>(kDaySteps);
    const int most = std::min(kMostDateTicks, 2 * tickCount() - 2); // the default count of 5 gives kMostDateTicks
    int every = steps.back();
    for (int k : steps)
        if (k * most >= visibleUnits) {
            every = k;
            break;
        }
    QVector<double> ticks;
    for (int year = static_cast<int>(std::floor(range.lower)); year <= static_cast<int>(std::floor(range.upper));
         ++year) {
        if (months) {
            for (int m = 0; m < 12; m += every)
                ticks << year + m / 12.0;
            continue;
        }
        for (int m = calendar ? 0 : month_; m < (calendar ? 12 : month_ + 1); ++m) {
            const int days = fof2::DaysInMonth(year, m);
            for (int d = 0; d + every / 2 < days || d == 0; d += every) { // no tick crowding the next month's first
                const double inMonth = static_cast<double>(d) / days;
                ticks << (calendar ? year + (m + inMonth) / 12 : year + inMonth);
            }
        }
    }
    return ticks;
}

int TimeTicker::getSubTickCount(double tickStep) { return dates_ ? 0 : QCPAxisTicker::getSubTickCount(tickStep); }

QString TimeTicker::getTickLabel(double tick, const QLocale&, QChar, int)
{
    if (!dates_)
        return QString::number(std::lround(tick));
    const fof2::PlotDate date = fof2::DateOfPosition(tick + kPastTick, mode_, month_);
    return QString::asprintf("%02d.%02d.%d", date.day + 1, date.month + 1, date.year);
}

void UseCountTicks(QCPAxis* axis)
{
    auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
    ticker->setTickStep(1);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    axis->setTicker(ticker);
    axis->setNumberFormat("g");
    axis->setNumberPrecision(6);
}

void UseValueTicks(QCPAxis* axis, bool scientific)
{
    if (axis->ticker().dynamicCast<QCPAxisTickerFixed>())
        axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    axis->setNumberFormat(scientific ? "eb" : "gb");
    axis->setNumberPrecision(scientific ? 1 : 6);
}
