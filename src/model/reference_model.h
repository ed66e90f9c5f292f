// fof2db — GPL-3.0-or-later
// The reference model of monthly median foF2 at a point: the month's map
// (fof2_maps.h) at the modified dip of the IGRF field (geomagnetic_field.h) for
// the mid-month epoch, 300 km up: year + (day of year of the 15th − 1)/(days in
// that year). The month's maps are read once, when first asked for, each modip
// is computed once for its point, year and month, and each day's series
// (MonthMap::SeriesAt) once for its point, year, month and IG12, so that the 24
// hours of a day cost little more than one.
#pragma once
#include "fof2_maps.h"
#include "geomagnetic_field.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>
#include <memory>
#include <optional>

namespace fof2 {

// The activity above which the maps' foF2 no longer grows: the maps are linear in
// the index between 0 and 100 and were fitted to activity up to about 150; above
// it the index is held at 150, as ITU-R Rec. P.1239 (Annex 1, §3) recommends for
// foF2 and the reference ionosphere applies to these maps.
inline constexpr double kIg12Saturation = 150;

class ReferenceModel {
public:
    // The maps and the field of a folder (data/maps, installed as share/fof2db/maps).
    ReferenceModel(const std::filesystem::path& folder, Maps maps);
    Maps MapsUsed() const { return maps_; }
    const GeomagneticField& Field() const { return field_; }

    // The modified dip (degrees) at a point for the 15th of a month (0–11) of a year.
    double Modip(double latitude, double longitude, int year, int month) const;
    // foF2 (MHz) at a point, month, universal time (hours) and IG12, with the modip of Modip.
    // The maps saturate: an IG12 above kIg12Saturation is taken as that value. A
    // coordinate, time or index that is not finite is a Fof2Error.
    double FoF2(double latitude, double longitude, int year, int month, double ut, double ig12) const;
    // M(3000)F2 of the CCIR map at a point, month, UT and R12, whichever foF2 map
    // is used; an R12 above kIg12Saturation is taken as that value.
    double M3000F2(double latitude, double longitude, int year, int month, double ut, double r12) const;
    // hmF2 (km) by Bilitza's formula (peak_height.h) from the model's M(3000)F2 and
    // foF2, the CCIR foE of the sun at the month's 15th and the dipole latitude of
    // the field: the reference ionosphere's peak height. R12 is held at
    // kIg12Saturation in the formula too.
    double HmF2(double latitude, double longitude, int year, int month, double ut, double ig12, double r12) const;

private:
    const MonthMap& Month(int month) const;
    const M3000Map& M3000Month(int month) const;
    std::filesystem::path folder_;
    Maps maps_;
    GeomagneticField field_;
    mutable std::unique_ptr<MonthMap> months_[12];
    mutable std::unique_ptr<M3000Map> m3000Months_[12];
    mutable std::mutex lock_; // of the caches: the window's threads may share a model
    mutable std::map<std::tuple<double, double, int, int>, double> modips_;
    mutable std::map<std::tuple<double, double, int, int, double>, MonthMap::DiurnalSeries> series_;
};

// The folder of the bundled maps.
std::filesystem::path BundledMaps();
// The model of the bundled maps, read once for the program's life.
const ReferenceModel& BundledModel(Maps maps);

} // namespace fof2
