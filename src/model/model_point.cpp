// fof2db — GPL-3.0-or-later
#include "model_point.h"

#include "mid_month.h"
#include "reference_model.h"

namespace fof2 {

ModelPoint ModelAtPoint(const ModelPointRequest& r, const Store& flux, const Echo& note)
{
    const ReferenceModel& model = BundledModel(r.maps);
    const auto driverOf = [&](int year, int month) {
        if (r.ig12)
            return DriverFromIg12(*r.ig12);
        if (r.f107)
            return DriverFromF107(*r.f107);
        SolarDriver driver = DriverFromFluxRecord(flux, year, month);
        if (driver.months < 13)
            note(Message("окно 13 месяцев выходит за запись потока: взяты месяцев %1", {driver.months}));
        return driver;
    };
    ModelPoint point{.driver = driverOf(r.year, r.month),
                     .modip = model.Modip(r.latitude, r.longitude, r.year, r.month)};
    point.fof2 = model.FoF2(r.latitude, r.longitude, r.year, r.month, r.ut, point.driver.ig12);
    if (r.day)
        point.fof2 = ValueOfDay(BlendOfDay(r.year, r.month, *r.day - 1), point.fof2, [&](int year, int month) {
            return model.FoF2(r.latitude, r.longitude, year, month, r.ut, driverOf(year, month).ig12);
        });
    return point;
}

} // namespace fof2
