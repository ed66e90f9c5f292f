// fof2db — GPL-3.0-or-later
#include "hour_sampler.h"

#include "store/calendar.h"
#include "store/station_files.h"

#include <cstdlib>

namespace fof2 {

HourSampler::HourSampler(ImportedHours& hours) : hours_(hours) { }
HourSampler::~HourSampler() = default;

HourSampler::Year& HourSampler::YearOf(Characteristic c, int year)
{
    const std::pair key{static_cast<int>(c), year};
    auto it = years_.find(key);
    if (it == years_.end())
        it = years_.emplace(key, std::unique_ptr<Year>(new Year{hours_.Of(c).Year(year)})).first; // in place
    return *it->second;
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
    const int dayShift = static_cast<int>(floorDiv(nearest, 24));
    const int hour = static_cast<int>(nearest - int64_t{dayShift} * 24);
    StepDays(year, month, day, dayShift);
    if (year < kEarliestYear || year > kLatestYear)
        return std::nullopt;
    return ColumnOf(c).Offer({year, month - 1, day - 1, hour}, static_cast<int32_t>(offset), tag, value);
}

} // namespace fof2
