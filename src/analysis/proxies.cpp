// fof2db — GPL-3.0-or-later
#include "proxies.h"

#include "store/calendar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fof2 {

const char* ProxyName(Proxy proxy)
{
    switch (proxy) {
    case Proxy::F107A: return "F107A";
    case Proxy::P: return "P";
    case Proxy::F107: break;
    }
    return "F107";
}

namespace {
bool HasValue(float v) { return v > 0 && std::isfinite(v); }
} // namespace

void ComputeFluxMean81(Store& store)
{
    constexpr int kHalf = 40, kNeeded = 41;
    std::fill_n(&store.FluxMean81[0][0][0], sizeof store.FluxMean81 / sizeof(float), NAN);
    // The days of the table in calendar order, so the window runs across months and years.
    struct Day {
        const float* flux;
        float* mean;
    };
    std::vector<Day> days;
    for (int j = 0; j < kFluxYears; ++j)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(kFluxFirstYear + j, m); ++d)
                days.push_back({&store.Flux[j][m][d], &store.FluxMean81[j][m][d]});
    const long n = static_cast<long>(days.size());
    double sum = 0;
    int count = 0;
    auto take = [&](long i, int sign) {
        if (i >= 0 && i < n && HasValue(*days[i].flux))
            sum += sign * static_cast<double>(*days[i].flux), count += sign;
    };
    for (long i = 0; i < kHalf; ++i)
        take(i, +1);
    for (long i = 0; i < n; ++i) {
        take(i + kHalf, +1);
        take(i - kHalf - 1, -1);
        if (count >= kNeeded)
            *days[i].mean = static_cast<float>(sum / count);
    }
}

float ProxyValue(const Store& store, Proxy proxy, int year, int m, int d)
{
    const int j = year - kFluxFirstYear;
    const float daily = store.Flux[j][m][d];
    const float mean = store.FluxMean81[j][m][d];
    switch (proxy) {
    case Proxy::F107A: return mean;
    case Proxy::P: return HasValue(daily) && !std::isnan(mean) ? (daily + mean) / 2 : NAN;
    case Proxy::F107: break;
    }
    return daily;
}

} // namespace fof2
