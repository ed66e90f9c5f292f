// fof2db — GPL-3.0-or-later
// The hourly value of soundings at any times, by the listing rule: each UT hour
// of each characteristic takes the sounding nearest to it within ±7.5 minutes,
// the earlier on a tie, the later in file order for the same time stamp
// (counted as a duplicate when its value differs). An hour that another file
// gave before takes a sounding after it.
#pragma once
#include "imported_hours.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace fof2 {

inline constexpr int64_t kMicrosPerHour = 3'600'000'000;
inline constexpr int64_t kSamplingWindow = 450'000'000; // ±7.5 minutes about the full hour, µs

struct HourOf {
    int year, month, day, hour; // month and day from 0
};

class HourSampler {
    struct Year {
        ImportedYear& hours;          // where one characteristic's values of the year go
        int32_t offset[12][31][24]{}; // µs from the full hour of the sounding taken, negative before it
        uint8_t tag[12][31][24]{};    // the caller's tag of the sounding taken; 0: none
    };

public:
    explicit HourSampler(ImportedHours& hours);
    ~HourSampler();
    HourSampler(const HourSampler&) = delete;
    HourSampler& operator=(const HourSampler&) = delete;

    // One characteristic's hours, with the year last offered at hand.
    class Column {
    public:
        // Offers a sounding's value for the hour `at`, `offset` µs from it (within
        // the window), tagged by the caller (not 0). Taken: the tag the hour held
        // before (0: none), so that a caller can count what it replaced; none when
        // a nearer sounding holds it.
        std::optional<uint8_t> Offer(HourOf at, int32_t offset, uint8_t tag, float value);

    private:
        friend HourSampler;
        Column(HourSampler& owner, Characteristic c) : owner_(&owner), c_(c), series_(&owner.hours_.Of(c)) { }
        HourSampler* owner_;
        Characteristic c_;
        ImportedSeries* series_;
        int lastYear_ = INT_MIN;
        Year* year_ = nullptr;
    };
    Column ColumnOf(Characteristic c) { return {*this, c}; }

    // A sounding at a calendar date (month and day from 1) and µs since its
    // midnight, which may be before 0 or past a day after a change of clock,
    // offered to its nearest hour: none also when it is farther than the window
    // from every full hour.
    std::optional<uint8_t> OfferAt(Characteristic c, int year, int month, int day, int64_t micros, uint8_t tag,
                                   float value);

private:
    Year& YearOf(Characteristic c, int year); // made when new
    ImportedHours& hours_;
    std::map<std::pair<int, int>, std::unique_ptr<Year>> years_; // by characteristic and year
};

// Inline: it is the listing reader's inner step.
inline std::optional<uint8_t> HourSampler::Column::Offer(HourOf at, int32_t here, uint8_t tag, float value)
{
    if (at.year != lastYear_)
        year_ = &owner_->YearOf(c_, at.year), lastYear_ = at.year;
    Year& y = *year_;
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
    series_->duplicates += into.given[m][d][hour] && into.value[m][d][hour] != value && (same || !held);
    into.value[m][d][hour] = value;
    into.given[m][d][hour] = true;
    y.offset[m][d][hour] = here;
    held = tag;
    return displaced;
}

} // namespace fof2
