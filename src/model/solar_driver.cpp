// fof2db — GPL-3.0-or-later
#include "solar_driver.h"

#include "store/error.h"

#include <algorithm>
#include <cmath>

namespace fof2 {

double R12OfF107(double f)
{
    // The positive root of 8.9·10⁻⁴ R² + 0.728 R + (63.7 − F) = 0; below 63.7 sfu
    // the root is negative, a sunspot number there is none: 0.
    constexpr double a = 8.9e-4, b = 0.728;
    return std::max(0.0, (-b + std::sqrt(std::max(0.0, b * b - 4 * a * (63.7 - f)))) / (2 * a));
}

double Ig12OfR12(double r)
{
    // The parabola turns at R12 = 1.468/(2·0.00268) ≈ 273.9; past it IG12 would fall as activity grows.
    constexpr double kTurning = 1.468 / (2 * 0.00268);
    r = std::clamp(r, 0.0, kTurning);
    return 12.349 + 1.468 * r - 0.00268 * r * r;
}

double R12OfIg12(double ig12)
{
    constexpr double a = 0.00268, b = 1.468, kTurning = b / (2 * a);
    const double top = Ig12OfR12(kTurning);
    if (ig12 >= top)
        return kTurning;
    return std::max(0.0, (b - std::sqrt(b * b - 4 * a * (ig12 - 12.349))) / (2 * a));
}

SolarDriver DriverFromF107(double f107Mean12)
{
    const double r12 = R12OfF107(f107Mean12);
    return {.ig12 = Ig12OfR12(r12), .r12 = r12, .f107Mean12 = f107Mean12, .source = "--f107"};
}

SolarDriver DriverFromIg12(double ig12) { return {.ig12 = ig12, .months = 0, .source = "--ig12"}; }

SolarDriver DriverFromFluxRecord(const Store& store, int year, int month, const std::string& advice)
{
    double weighted = 0, weights = 0;
    int months = 0;
    for (int k = -6; k <= 6; ++k) {
        const int index = year * 12 + month + k, y = index / 12 - kFluxFirstYear, m = index % 12;
        if (y < 0 || y >= kFluxYears)
            continue;
        double sum = 0;
        int days = 0;
        for (int d = 0; d < 31; ++d)
            if (store.Flux[y][m][d] > 0)
                sum += store.Flux[y][m][d], ++days;
        if (days == 0)
            continue;
        const double w = std::abs(k) == 6 ? 0.5 : 1;
        weighted += w * sum / days, weights += w, ++months;
    }
    if (months < kLeastWindowMonths) // a mean of a few months, or of the end month's half weight, is no 12-month mean
        throw Fof2Error(Message("В записи потока из окна %1-%2 ± 6 месяцев есть месяцев %3, а нужно хотя бы %4: %5",
                                {year, month + 1, months, kLeastWindowMonths,
                                 advice.empty() ? Message("задайте --f107 или --ig12").Said() : advice}));
    SolarDriver driver = DriverFromF107(weighted / weights);
    driver.months = months;
    driver.source = months == 13 ? "f107 record" : "f107 record, partial window";
    return driver;
}

SolarDriver DriverOfMonth(const Store& store, int year, int month, Ig12Source source)
{
    const int y = year - kFluxFirstYear;
    const bool held = store.Ig12Held && y >= 0 && y < kFluxYears && !std::isnan(store.Ig12[y][month]);
    if (source != Ig12Source::F107 && held)
        return {.ig12 = store.Ig12[y][month], .r12 = store.R12[y][month], .months = 0, .source = "ig12 record"};
    if (source == Ig12Source::Record && !store.Ig12Held)
        throw Fof2Error(Message("В базе нет записи IG12 (ig12.bin): её даёт flux import ig_rz.dat"));
    if (source == Ig12Source::Record)
        throw Fof2Error(Message("В записи IG12 (ig12.bin) нет месяца %1-%2", {year, month + 1}));
    return DriverFromFluxRecord(store, year, month);
}

} // namespace fof2
