// fof2db — GPL-3.0-or-later
// The reference model at a station, for the days of its data: the
// month's map for the pair's year, month and UT hour with that month's IG12
// from the flux record, each computed once; or, daily, the day's blend of the
// neighbouring mid-month values (model/mid_month.h), each with its own IG12.
#pragma once
#include "quantities.h"

#include "model/fof2_maps.h"
#include "model/solar_driver.h"
#include "store/calendar.h"
#include "store/store.h"

#include <unordered_map>

namespace fof2 {

class ReferenceModel;

class StationModel {
public:
    // The model of foF2, or of M(3000)F2 or hmF2 (ReferenceModel::M3000F2, HmF2) as `modelled` says.
    StationModel(const Store& store, int station, Maps maps, bool daily, Ig12Source source = Ig12Source::Auto,
                 Characteristic modelled = Characteristic::FoF2);
    // The model's value at a year, month (0–11), day (0-based) and UT hour.
    double At(int year, int month, int day, int ut);
    // Which drivers the months asked for took: kFromF107Record, kFromIg12Record.
    unsigned SourcesUsed() const { return sources_; }
    static constexpr unsigned kFromF107Record = 1, kFromIg12Record = 2;

private:
    double OfMonth(int year, int month, int ut);
    const Store& store_;
    int station_;
    const ReferenceModel& model_;
    bool daily_;
    Ig12Source source_;
    Characteristic modelled_;
    unsigned sources_ = 0;
    std::unordered_map<int, double> values_;      // by (year·12 + month)·24 + ut
    std::unordered_map<int, SolarDriver> driver_; // by year·12 + month
    int lastKey_ = -1;                            // consecutive days mostly share their value
    double lastValue_ = 0;
};

// value − model, or 100·(foF2/model − 1) for rfof2, of a value of the loaded station's day.
float DepartureValue(Quantity quantity, float value, StationModel& model, int year, int month, int day, int ut);

// The value of a quantity for a foF2 value of the loaded station's day; the
// model is asked only for a departure from it. Inline: a fit takes it for each pair.
inline float QuantityValue(Quantity quantity, float fof2, StationModel* model, int year, int month, int day, int ut)
{
    switch (quantity) {
    case Quantity::FoF2: return fof2;
    case Quantity::Ne: return NeOf(fof2);
    case Quantity::DFoF2:
    case Quantity::RFoF2:
    case Quantity::DM3000F2:
    case Quantity::DHmF2: break;
    }
    return DepartureValue(quantity, fof2, *model, year, month, day, ut);
}

} // namespace fof2
