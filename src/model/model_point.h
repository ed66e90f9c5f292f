// fof2db — GPL-3.0-or-later
// The reference model at one point, as `fof2db-cli model` and the Python module
// give it: the month's map at the point's modified dip for the year, at a UT
// and an activity given (IG12, or a 12-month mean F10.7) or taken from the flux
// record; for a day, the blend of its month's value and the nearer neighbour's
// (mid_month.h), each month with its own activity.
#pragma once
#include "fof2_maps.h"
#include "solar_driver.h"

#include "store/sinks.h"
#include "store/store.h"

#include <optional>
#include <string>
#include <vector>

namespace fof2 {

struct ModelPointRequest {
    double latitude = 0, longitude = 0; // degrees
    int year = 2000, month = 0;         // month 0–11
    double ut = 0;                      // hours
    std::optional<int> day;             // 1–31: that day rather than the month's map
    std::optional<double> ig12, f107;   // the activity given; else the record's, by ig12Source
    Ig12Source ig12Source = Ig12Source::Auto;
    Maps maps = Maps::Ursi;
};

// The ranges a point is taken in, for every front end: beyond them a map or a
// relation would be used where it was never fitted.
struct ModelLimits {
    double low, high;
};
inline constexpr ModelLimits kLatitudeLimits{-90, 90}, kLongitudeLimits{-360, 360}, kUtLimits{0, 24},
    kIg12Limits{-50, 400};
inline constexpr int kFirstModelYear = 1900, kLastModelYear = 2100;
// A 12-month mean F10.7 is above 0 and at most what an import takes as a day's flux.
inline constexpr ModelLimits kF107Limits{0, 10000};

struct ModelPoint {
    SolarDriver driver; // of the point's own month
    double modip = 0, fof2 = 0;
    double m3000f2 = 0, hmf2 = 0;      // the CCIR M(3000)F2 and Bilitza's hmF2 (ReferenceModel::HmF2), km
    std::vector<std::string> warnings; // e.g. the field extrapolated past its last epoch
};

// Refuses a request outside the limits above, or with a value that is not finite,
// with a Fof2Error naming the value (lat, lon, year, month, day, ut, ig12, f107).
void CheckModelPoint(const ModelPointRequest& request);

// flux is read only when no activity is given; a window that runs past the
// record is told to note. The request is checked first (CheckModelPoint).
ModelPoint ModelAtPoint(const ModelPointRequest& request, const Store& flux, const Echo& note);

} // namespace fof2
