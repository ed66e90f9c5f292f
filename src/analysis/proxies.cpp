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

// The days of the flux table in calendar order, as offsets into its [year][month][day]
// arrays, so that a window runs across months and years; and each day's place in it.
struct CalendarOrder {
    std::vector<int> offset;
    std::vector<int> place = std::vector<int>(size_t{kFluxYears} * 12 * 31, -1);
    CalendarOrder()
    {
        for (int j = 0; j < kFluxYears; ++j)
            for (int m = 0; m < 12; ++m)
                for (int d = 0; d < DaysInMonth(kFluxFirstYear + j, m); ++d) {
                    const int at = (j * 12 + m) * 31 + d; // in [year][month][day]
                    place[static_cast<size_t>(at)] = static_cast<int>(offset.size());
                    offset.push_back(at);
                }
    }
};

const CalendarOrder& Calendar()
{
    static const CalendarOrder order;
    return order;
}

// Each day's mean is summed from its own window alone: a running sum that adds
// and subtracts would carry the rounding of one huge value into every later day.
float MeanAt(const Store& store, size_t i)
{
    constexpr size_t kHalf = 40;
    constexpr int kNeeded = 41;
    const std::vector<int>& offset = Calendar().offset;
    const float* flux = &store.Flux[0][0][0];
    const size_t n = offset.size();
    double sum = 0;
    int count = 0;
    for (size_t k = i >= kHalf ? i - kHalf : 0; k <= std::min(n - 1, i + kHalf); ++k)
        if (const float v = flux[offset[k]]; HasValue(v))
            sum += v, ++count;
    return count >= kNeeded ? static_cast<float>(sum / count) : NAN;
}

} // namespace

void ComputeFluxMean81(Store& store)
{
    std::fill_n(&store.FluxMean81[0][0][0], sizeof store.FluxMean81 / sizeof(float), NAN);
    const std::vector<int>& offset = Calendar().offset;
    for (size_t i = 0; i < offset.size(); ++i)
        (&store.FluxMean81[0][0][0])[offset[i]] = MeanAt(store, i);
    store.FluxMean81Ready = true;
}

void EnsureFluxMean81(Store& store, int month)
{
    if (store.FluxMean81Ready || (store.FluxMean81Months >> month & 1))
        return;
    const std::vector<int>& place = Calendar().place;
    for (int j = 0; j < kFluxYears; ++j)
        for (int d = 0; d < 31; ++d) {
            const int day = (j * 12 + month) * 31 + d;
            const int at = place[static_cast<size_t>(day)];
            store.FluxMean81[j][month][d] = at < 0 ? NAN : MeanAt(store, static_cast<size_t>(at));
        }
    store.FluxMean81Months = static_cast<uint16_t>(store.FluxMean81Months | 1u << month);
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
