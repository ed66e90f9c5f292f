// fof2db — GPL-3.0-or-later
#include "model_point.h"

#include "mid_month.h"
#include "reference_model.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"

#include <cmath>

namespace fof2 {

namespace {

void CheckIn(const char* name, double value, ModelLimits limits, bool openBelow = false)
{
    if (!std::isfinite(value) || value > limits.high || value < limits.low || (openBelow && value == limits.low))
        throw Fof2Error(Message("%1: ожидается число %2 %3 до %4, задано %5",
                                {name, openBelow ? "больше" : "от", Format("%g", limits.low), Format("%g", limits.high),
                                 Format("%g", value)}));
}

} // namespace

void CheckModelPoint(const ModelPointRequest& r)
{
    CheckIn("lat", r.latitude, kLatitudeLimits);
    CheckIn("lon", r.longitude, kLongitudeLimits);
    CheckIn("ut", r.ut, kUtLimits);
    CheckIn("year", r.year, {kFirstModelYear, kLastModelYear});
    CheckIn("month", r.month + 1, {1, 12});
    if (r.day && (*r.day < 1 || *r.day > DaysInMonth(r.year, r.month)))
        throw Fof2Error(Message("day: в месяце %1 года %2 дней %3, задан %4",
                                {r.month + 1, r.year, DaysInMonth(r.year, r.month), *r.day}));
    if (r.ig12)
        CheckIn("ig12", *r.ig12, kIg12Limits);
    if (r.f107)
        CheckIn("f107", *r.f107, kF107Limits, true);
}

ModelPoint ModelAtPoint(const ModelPointRequest& r, const Store& flux, const Echo& note)
{
    CheckModelPoint(r);
    const ReferenceModel& model = BundledModel(r.maps);
    const auto driverOf = [&](int year, int month) {
        if (r.ig12)
            return DriverFromIg12(*r.ig12);
        if (r.f107)
            return DriverFromF107(*r.f107);
        SolarDriver driver = DriverOfMonth(flux, year, month, r.ig12Source);
        if (driver.months > 0 && driver.months < 13) // the F10.7 chain with part of its window
            note(Message("окно 13 месяцев выходит за запись потока: взяты месяцев %1", {driver.months}));
        return driver;
    };
    ModelPoint point{.driver = driverOf(r.year, r.month),
                     .modip = model.Modip(r.latitude, r.longitude, r.year, r.month)};
    point.fof2 = model.FoF2(r.latitude, r.longitude, r.year, r.month, r.ut, point.driver.ig12);
    if (r.year > model.Field().LastEpoch())
        point.warnings.push_back(Format("IGRF extrapolated past its last epoch %.0f: the secular variation is not "
                                        "valid so far ahead",
                                        model.Field().LastEpoch()));
    if (r.day)
        point.fof2 = ValueOfDay(BlendOfDay(r.year, r.month, *r.day - 1), point.fof2, [&](int year, int month) {
            return model.FoF2(r.latitude, r.longitude, year, month, r.ut, driverOf(year, month).ig12);
        });
    return point;
}

} // namespace fof2
