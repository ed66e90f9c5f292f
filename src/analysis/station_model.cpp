// fof2db — GPL-3.0-or-later
#include "station_model.h"

#include "model/mid_month.h"
#include "model/reference_model.h"
#include "model/solar_driver.h"
#include "store/calendar.h"

namespace fof2 {

StationModel::StationModel(const Store& store, int station, Maps maps, bool daily, Ig12Source source)
    : store_(store), station_(station), model_(BundledModel(maps)), daily_(daily), source_(source)
{
}

double StationModel::OfMonth(int year, int month, int ut)
{
    const int key = (year * 12 + month) * 24 + ut;
    if (key == lastKey_)
        return lastValue_;
    auto at = values_.find(key);
    if (at == values_.end()) { // kept only once computed: a month without flux stays an error each time
        auto ig12 = ig12_.find(year * 12 + month);
        if (ig12 == ig12_.end()) {
            const SolarDriver driver = DriverOfMonth(store_, year, month, source_);
            sources_ |= driver.source == "ig12 record" ? kFromIg12Record : kFromF107Record;
            ig12 = ig12_.emplace(year * 12 + month, driver.ig12).first;
        }
        at = values_
                 .emplace(key, model_.FoF2(store_.Latitude[station_], store_.Longitude[station_], year, month, ut,
                                           ig12->second))
                 .first;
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

float DepartureValue(Quantity quantity, float fof2, StationModel& model, int year, int month, int day, int ut)
{
    const double at = model.At(year, month, day, ut);
    return static_cast<float>(quantity == Quantity::RFoF2 ? 100 * (fof2 / at - 1) : fof2 - at);
}

} // namespace fof2
