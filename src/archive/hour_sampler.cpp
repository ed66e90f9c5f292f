// fof2db — GPL-3.0-or-later
#include "hour_sampler.h"

#include "store/calendar.h"
#include "store/station_files.h"

#include <cstdlib>

namespace fof2 {

struct HourSampler::Year {
    ImportedYear& hours;          // where one characteristic's values of the year go
    int32_t offset[12][31][24]{}; // µs from the full hour of the sounding taken, negative before it
    uint8_t tag[12][31][24]{};    // the caller's tag of the sounding taken; 0: none
};

HourSampler::HourSampler(ImportedHours& hours) : hours_(hours) { }
HourSampler::~HourSampler() = default;

std::optional<uint8_t> HourSampler::Offer(Characteristic c, HourOf at, int32_t here, uint8_t tag, float value)
{
    ImportedSeries& series = hours_.Of(c);
    const std::pair key{static_cast<int>(c), at.year};
    if (key != lastKey_) {
        auto it = years_.find(key);
        if (it == years_.end())
            it = years_.emplace(key, std::unique_ptr<Year>(new Year{series.Year(at.year)})).first; // in place
        lastKey_ = key, last_ = it->second.get();
    }
    Year& y = *last_;
    const int m = at.month, d = at.day, hour = at.hour;
    const int32_t before = y.offset[m][d][hour];
    uint8_t& held = y.tag[m][d][hour];
    const uint8_t displaced = held;
    bool same = false; // the same time stamp as the sounding the hour holds
    if (held) {
        same = here == before;
        const bool nearer = std::abs(here) < std::abs(before) || (std::abs(here) == std::abs(before) && here < before);
        if (!same && !nearer)
            return std::nullopt;
    }
    ImportedYear& into = y.hours;
    // Given again: the same time stamp, or an hour another file gave.
    series.duplicates += into.given[m][d][hour] && into.value[m][d][hour] != value && (same || !held);
    into.value[m][d][hour] = value;
    into.given[m][d][hour] = true;
    y.offset[m][d][hour] = here;
    held = tag;
    return displaced;
}

std::optional<uint8_t> HourSampler::OfferAt(Characteristic c, int year, int month, int day, int64_t micros, uint8_t tag,
                                            float value)
{
    // The nearest full hour, counted from the day's midnight (negative or past 23 on another day).
    const auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); };
    const int64_t nearest = floorDiv(micros + kMicrosPerHour / 2, kMicrosPerHour);
    const int64_t offset = micros - nearest * kMicrosPerHour;
    if (offset > kSamplingWindow || offset < -kSamplingWindow)
        return std::nullopt;
    int dayShift = static_cast<int>(floorDiv(nearest, 24));
    const int hour = static_cast<int>(nearest - int64_t{dayShift} * 24);
    for (; dayShift > 0; --dayShift) // the next days
        if (IsGregorianDate(year, month, day + 1))
            ++day;
        else if (month < 12)
            ++month, day = 1;
        else
            ++year, month = 1, day = 1;
    for (; dayShift < 0; ++dayShift) // the days before
        if (day > 1)
            --day;
        else if (month > 1)
            --month, day = DaysInMonth(year, month - 1);
        else
            --year, month = 12, day = 31;
    if (year < kEarliestYear || year > kLatestYear)
        return std::nullopt;
    return Offer(c, {year, month - 1, day - 1, hour}, static_cast<int32_t>(offset), tag, value);
}

} // namespace fof2
