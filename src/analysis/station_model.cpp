// fof2db — GPL-3.0-or-later
#include "station_model.h"

#include "model/mid_month.h"
#include "model/reference_model.h"
#include "model/solar_driver.h"
#include "store/calendar.h"

namespace fof2 {

StationModel::StationModel(const Store& store, int station, Maps maps, bool daily, Ig12Source source,
                           Characteristic modelled)
    : store_(store), station_(station), model_(BundledModel(maps)), daily_(daily), source_(source), modelled_(modelled)
{
}

double StationModel::OfMonth(int year, int month, int ut)
{
    const int key = (year * 12 + month) * 24 + ut;
    if (key == lastKey_)
        return lastValue_;
    auto at = values_.find(key);
    if (at == values_.end()) { // kept only once computed: a month without flux stays an error each time
        auto driver = driver_.find(year * 12 + month);
        if (driver == driver_.end()) {
            const SolarDriver d = DriverOfMonth(store_, year, month, source_);
            sources_ |= d.source == "ig12 record" ? kFromIg12Record : kFromF107Record;
            driver = driver_.emplace(year * 12 + month, d).first;
        }
        const double lat = store_.Latitude[station_], lon = store_.Longitude[station_];
        const SolarDriver& d = driver->second;
        const double value = modelled_ == Characteristic::M3000F2 ? model_.M3000F2(lat, lon, year, month, ut, d.r12)
                             : modelled_ == Characteristic::HmF2 ? model_.HmF2(lat, lon, year, month, ut, d.ig12, d.r12)
                                                                 : model_.FoF2(lat, lon, year, month, ut, d.ig12);
        at = values_.emplace(key, value).first;
    }
    lastKey_ = key;
    lastValue_ = at->second;
    return lastValue_;
}

double StationModel::At(int year, int month, int day, int ut)
{
    if (!daily_)
        return OfMonth(year, month, ut);
    return ValueOfDay(BlendOfDay(year, month, day), OfMonth(year, month, ut),
                      [&](int y, int m) { return OfMonth(y, m, ut); });
}

float DepartureValue(Quantity quantity, float value, StationModel& model, int year, int month, int day, int ut)
{
    const double at = model.At(year, month, day, ut);
    return static_cast<float>(quantity == Quantity::RFoF2 ? 100 * (value / at - 1) : value - at);
}

} // namespace fof2
