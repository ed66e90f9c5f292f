// fof2db — GPL-3.0-or-later
#include "epoch.h"

#include "store/calendar.h"
#include "store/characteristics.h"
#include "store/error.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fof2 {
namespace {

constexpr int kHalfWindow = 13; // days either side: 27 in all

// The value at p of sorted values, linear between the order statistics at (n − 1)·p.
double Quantile(const std::vector<double>& sorted, double p)
{
    // For four values and p = 0.25, at is 0.75: three quarters of the way from the first value to
    // the second. The values must not be empty, as size() - 1 would wrap.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// The loaded station's foF2 at a date (month and day from 1) and UT hour; NaN where none.
class Hours {
public:
    explicit Hours(const Store& store) : store_(store)
    {
        for (int y = 0; y < store.YearCount; ++y)
            index_.emplace_back(store.Years[y], y);
        // The binary search in At needs ascending years, whatever order the store lists them in.
        std::sort(index_.begin(), index_.end());
    }
    double At(int year, int month, int day, int hour) const
    {
        // The −1 sorts before every real index, so the search lands on the year's own entry. If
        // the year is absent it lands on a later one or the end, hence the check that follows.
        const auto at = std::lower_bound(index_.begin(), index_.end(), std::pair{year, -1});
        if (at == index_.end() || at->first != year)
            return NAN;
        // Month and day count from 1 in the arguments but from 0 in the array.
        const float v = store_.Hourly[at->second][month - 1][day - 1][hour];
        return IsPresentValue(Characteristic::FoF2, v) ? v : NAN;
    }
    // The median of the 27 days centred on the date at the hour; NaN with fewer than kLeastDaysOfMedian.
    double RunningMedian(int year, int month, int day, int hour) const
    {
        std::vector<double> values;
        // The date parts are by-value parameters, so stepping them leaves the caller's date alone.
        // The window starts 13 days back and includes the centre day itself.
        StepDays(year, month, day, -kHalfWindow);
        for (int k = 0; k <= 2 * kHalfWindow; ++k, StepDays(year, month, day, 1))
            if (const double v = At(year, month, day, hour); !std::isnan(v))
                values.push_back(v);
        if (values.size() < static_cast<size_t>(kLeastDaysOfMedian))
            return NAN;
        std::sort(values.begin(), values.end());
        return Quantile(values, 0.5);
    }

private:
    const Store& store_;
    std::vector<std::pair<int, int>> index_; // calendar year, its index in the year list
};

} // namespace

// An onset is a day with Ap at or above the threshold after at least three quiet days in a row;
// its key is hour 0 of that day. The quiet count runs on across month and year ends.
std::vector<EpochKey> StormOnsets(const Store& store, double threshold)
{
    std::vector<EpochKey> onsets;
    int quiet = 0; // days in a row with Ap < 20 before the day
    for (int y = 0; y < kFluxYears; ++y)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(kFluxFirstYear + y, m); ++d) {
                const float ap = store.Ap[y][m][d];
                // Tested before the count is updated, so only earlier days count as quiet. Daily
                // Ap of 5, 8, 10, 60, 70 gives one onset, at 60; the 70 finds the count back at
                // zero.
                if (!std::isnan(ap) && ap >= threshold && quiet >= 3)
                    onsets.push_back({kFluxFirstYear + y, m + 1, d + 1, 0});
                // A day without Ap breaks the run just as a disturbed one does.
                quiet = !std::isnan(ap) && ap < kQuietAp ? quiet + 1 : 0;
            }
    return onsets;
}

// For each hour offset, gathers the relative departures of foF2 from its running median over all
// keys, then summarises them. The values are those of the station loaded in the store; the station
// argument only names it in the error.
std::vector<EpochHour> SuperposedEpochs(const Store& store, int station, const std::vector<EpochKey>& keys, int before,
                                        int after)
{
    if (keys.empty())
        throw Fof2Error("Ни одного ключевого момента: нет событий");
    const Hours hours(store);
    std::vector<EpochHour> out;
    // Both ends are included: before = 1 and after = 2 give offsets −24 to 48, 73 entries.
    for (int offset = -24 * before; offset <= 24 * after; ++offset) {
        std::vector<double> departures;
        for (const EpochKey& key : keys) {
            const int total = key.hour + offset;
            // Floor, not truncation, keeps the hour within 0 to 23 for negative totals: key hour 0
            // and offset −5 give shift −1 and hour 19.
            const int shift = static_cast<int>(std::floor(total / 24.0));
            const int hour = total - 24 * shift;
            int year = key.year, month = key.month, day = key.day;
            StepDays(year, month, day, shift);
            const double v = hours.At(year, month, day, hour);
            // The median is worked out only where the hour itself has a value.
            const double median = std::isnan(v) ? NAN : hours.RunningMedian(year, month, day, hour);
            if (!std::isnan(median))
                departures.push_back((v - median) / median);
        }
        // n may differ from offset to offset, since a key lacking the value or its median is left
        // out of that hour alone.
        EpochHour h{.offset = offset, .n = static_cast<int>(departures.size())};
        if (!departures.empty()) {
            std::sort(departures.begin(), departures.end());
            h.mean = std::accumulate(departures.begin(), departures.end(), 0.0) / static_cast<double>(h.n);
            h.median = Quantile(departures, 0.5);
            h.q1 = Quantile(departures, 0.25);
            h.q3 = Quantile(departures, 0.75);
        }
        out.push_back(h);
    }
    // Single empty offsets are returned with n = 0; only when every offset is empty does the call
    // fail.
    if (std::none_of(out.begin(), out.end(), [](const EpochHour& h) { return h.n > 0; }))
        throw Fof2Error(Message("У станции %1 нет значений foF2 около ключевых моментов (событий %2)",
                                {store.StationCode[station], static_cast<long>(keys.size())}));
    return out;
}

} // namespace fof2
