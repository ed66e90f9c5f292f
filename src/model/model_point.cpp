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
    // The driver's R12, or the one of its IG12 where only that was given.
    const auto r12Of = [](const SolarDriver& d) { return d.source == "--ig12" ? R12OfIg12(d.ig12) : d.r12; };
    const auto m3000Of = [&](int year, int month, const SolarDriver& d) {
        return model.M3000F2(r.latitude, r.longitude, year, month, r.ut, r12Of(d));
    };
    const auto hmF2Of = [&](int year, int month, const SolarDriver& d) {
        return model.HmF2(r.latitude, r.longitude, year, month, r.ut, d.ig12, r12Of(d));
    };
    ModelPoint point{.driver = driverOf(r.year, r.month),
                     .modip = model.Modip(r.latitude, r.longitude, r.year, r.month)};
    point.fof2 = model.FoF2(r.latitude, r.longitude, r.year, r.month, r.ut, point.driver.ig12);
    point.m3000f2 = m3000Of(r.year, r.month, point.driver);
    point.hmf2 = hmF2Of(r.year, r.month, point.driver);
    if (r.year > model.Field().LastEpoch())
        point.warnings.push_back(Format("IGRF extrapolated past its last epoch %.0f: the secular variation is not "
                                        "valid so far ahead",
                                        model.Field().LastEpoch()));
    if (r.day) {
        const MidMonthBlend blend = BlendOfDay(r.year, r.month, *r.day - 1);
        std::optional<SolarDriver> neighbour; // asked for once: its notes once
        const auto driverOfNeighbour = [&](int year, int month) -> const SolarDriver& {
            if (!neighbour)
                neighbour = driverOf(year, month);
            return *neighbour;
        };
        point.fof2 = ValueOfDay(blend, point.fof2, [&](int year, int month) {
            return model.FoF2(r.latitude, r.longitude, year, month, r.ut, driverOfNeighbour(year, month).ig12);
        });
        point.m3000f2 = ValueOfDay(blend, point.m3000f2, [&](int year, int month) {
            return m3000Of(year, month, driverOfNeighbour(year, month));
        });
        point.hmf2 = ValueOfDay(blend, point.hmf2, [&](int year, int month) {
            return hmF2Of(year, month, driverOfNeighbour(year, month));
        });
    }
    return point;
}

} // namespace fof2
