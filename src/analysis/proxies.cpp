// fof2db — GPL-3.0-or-later
#include "proxies.h"

#include "store/calendar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fof2 {

const ProxyInfo& InfoOf(Proxy proxy)
{
    for (const ProxyInfo& info : kProxies)
        if (info.proxy == proxy)
            return info;
    return kProxies[0];
}

namespace {
bool HasValue(float v) { return v > 0 && std::isfinite(v); }
} // namespace

void ComputeFluxMean81(Store& store)
{
    constexpr size_t kHalf = 40;
    constexpr int kNeeded = 41;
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
    // Each day's mean is summed from its own window alone: a running sum that adds
    // and subtracts would carry the rounding of one huge value into every later day.
    const size_t n = days.size();
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        int count = 0;
        for (size_t k = i >= kHalf ? i - kHalf : 0; k <= std::min(n - 1, i + kHalf); ++k)
            if (HasValue(*days[k].flux))
                sum += *days[k].flux, ++count;
        if (count >= kNeeded)
            *days[i].mean = static_cast<float>(sum / count);
    }
    store.FluxMean81Ready = true;
}

void EnsureFluxMean81(Store& store)
{
    if (!store.FluxMean81Ready)
        ComputeFluxMean81(store);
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
    return HasValue(daily) ? daily : NAN;
}

} // namespace fof2
