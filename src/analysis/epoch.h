// fof2db — GPL-3.0-or-later
// Superposed epochs of storms at a station: for each hour from D₁ days before
// to D₂ days after each key time, the relative departure of foF2 from its
// 27-day running median at that UT hour, (foF2 − median)/median, the
// standard storm-time measure (Matsushita 1959, J. Geophys. Res. 64, 305;
// Buonsanto 1999, Space Sci. Rev. 88, 563), and over the events its mean,
// median and quartiles.
//   - the running median takes the 27 days centred on the day, that day
//     included, at the same UT hour; with fewer than 14 of them present the hour
//     has no departure;
//   - quartiles interpolate linearly between order statistics (at (n − 1)·p);
//   - the storm onsets of the daily Ap: a day with Ap ≥ A whose three previous
//     days all have Ap < 20, the key time 00 UT of that day.
#pragma once
#include "store/store.h"

#include <vector>

namespace fof2 {

struct EpochKey {
    int year, month, day, hour; // month and day from 1, UT hour
};

struct EpochHour {
    int offset = 0; // hours from the key time
    int n = 0;      // the events with a departure at that hour
    double mean = 0, median = 0, q1 = 0, q3 = 0;
};

inline constexpr int kLeastDaysOfMedian = 14;
inline constexpr double kDefaultStormAp = 50;
inline constexpr double kQuietAp = 20;

// The storm onsets in the store's Ap record (EnsureAp first), in time order.
std::vector<EpochKey> StormOnsets(const Store& store, double threshold);

// The loaded station's superposed epochs, hour by hour from −24·before to
// +24·after; an hour no event has a departure at has n 0. A Fof2Error without
// keys, or when no hour of any event has a departure.
std::vector<EpochHour> SuperposedEpochs(const Store& store, int station, const std::vector<EpochKey>& keys, int before,
                                        int after);

} // namespace fof2
