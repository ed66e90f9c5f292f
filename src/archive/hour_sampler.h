// fof2db — GPL-3.0-or-later
// The hourly value of soundings at any times, by the listing rule: each UT hour
// of each characteristic takes the sounding nearest to it within ±7.5 minutes,
// the earlier on a tie, the later in file order for the same time stamp
// (counted as a duplicate when its value differs). An hour that another file
// gave before takes a sounding after it.
#pragma once
#include "imported_hours.h"

#include <cstdint>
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
public:
    explicit HourSampler(ImportedHours& hours);
    ~HourSampler();
    HourSampler(const HourSampler&) = delete;
    HourSampler& operator=(const HourSampler&) = delete;

    // Offers a sounding's value of characteristic c for the hour `at`, `offset` µs
    // from it (within the window), tagged by the caller (not 0). Taken: the tag the hour held before (0: none),
    // so that a caller can count what it replaced; none when a nearer sounding holds it.
    std::optional<uint8_t> Offer(Characteristic c, HourOf at, int32_t offset, uint8_t tag, float value);

    // The same for a sounding at a calendar date (month and day from 1) and µs
    // since its midnight, which may be before 0 or past a day after a change of
    // clock: none also when it is farther than the window from every full hour.
    std::optional<uint8_t> OfferAt(Characteristic c, int year, int month, int day, int64_t micros, uint8_t tag,
                                   float value);

private:
    struct Year;
    ImportedHours& hours_;
    std::map<std::pair<int, int>, std::unique_ptr<Year>> years_; // by characteristic and year
    std::pair<int, int> lastKey_{-1, 0};
    Year* last_ = nullptr;
};

} // namespace fof2
