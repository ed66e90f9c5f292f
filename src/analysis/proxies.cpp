// fof2db — GPL-3.0-or-later
#include "proxies.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/flux_file.h"
#include "store/paths.h"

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
float MeanAt(const float* daily, size_t i)
{
    constexpr size_t kHalf = 40;
    constexpr int kNeeded = 41;
    const std::vector<int>& offset = Calendar().offset;
    const size_t n = offset.size();
    double sum = 0;
    int count = 0;
    for (size_t k = i >= kHalf ? i - kHalf : 0; k <= std::min(n - 1, i + kHalf); ++k)
        if (const float v = daily[offset[k]]; HasValue(v))
            sum += v, ++count;
    return count >= kNeeded ? static_cast<float>(sum / count) : NAN;
}

// The 81-day mean of every day of a [year][month][day] table.
void ComputeMean81(const float* daily, float* mean)
{
    std::fill_n(mean, size_t{kFluxYears} * 12 * 31, NAN);
    const std::vector<int>& offset = Calendar().offset;
    for (size_t i = 0; i < offset.size(); ++i)
        mean[offset[i]] = MeanAt(daily, i);
}

} // namespace

void ComputeFluxMean81(Store& store)
{
    ComputeMean81(&store.Flux[0][0][0], &store.FluxMean81[0][0][0]);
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
            store.FluxMean81[j][month][d] = at < 0 ? NAN : MeanAt(&store.Flux[0][0][0], static_cast<size_t>(at));
        }
    store.FluxMean81Months = static_cast<uint16_t>(store.FluxMean81Months | 1u << month);
}

void EnsureFluxMean81(Store& store)
{
    if (!store.FluxMean81Ready)
        ComputeFluxMean81(store);
}

std::optional<ProxyRecord> RecordOf(Proxy proxy)
{
    switch (proxy) {
    case Proxy::F30:
    case Proxy::F30A: return ProxyRecord{"f30.bin", 0};
    case Proxy::MgII:
    case Proxy::MgIIA: return ProxyRecord{"mgii.bin", 1};
    case Proxy::F107:
    case Proxy::F107A:
    case Proxy::P: break;
    }
    return std::nullopt;
}

void EnsureProxy(Store& store, Proxy proxy)
{
    const std::optional<ProxyRecord> record = RecordOf(proxy);
    if (!record) {
        if (proxy != Proxy::F107)
            EnsureFluxMean81(store);
        return;
    }
    const auto slot = static_cast<size_t>(record->slot);
    if (store.ProxyRead[slot])
        return;
    const std::filesystem::path file = WorkFile(store, record->file);
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        throw Fof2Error(
            Message("В папке базы нет записи %1 (%2): импортируйте её таблицу", {InfoOf(proxy).label, record->file}));
    float* daily = &store.ProxyDaily[slot][0][0][0];
    std::fill_n(daily, size_t{kFluxYears} * 12 * 31, NAN);
    ForEachFluxDay(ReadWholeFile(file, kMaxFluxBytes), [&](const FluxDay& r) {
        const int j = r.year - kFluxFirstYear;
        if (j >= 0 && j < kFluxYears && r.month >= 1 && r.month <= 12 && r.day >= 1 &&
            r.day <= DaysInMonth(r.year, r.month - 1))
            store.ProxyDaily[slot][j][r.month - 1][r.day - 1] = r.value;
    });
    ComputeMean81(daily, &store.ProxyMean81[slot][0][0][0]);
    store.ProxyRead[slot] = true;
}

float ProxyValue(const Store& store, Proxy proxy, int year, int m, int d)
{
    const int j = year - kFluxFirstYear;
    const float daily = store.Flux[j][m][d];
    const float mean = store.FluxMean81[j][m][d];
    switch (proxy) {
    case Proxy::F107A: return mean;
    case Proxy::P: return HasValue(daily) && !std::isnan(mean) ? (daily + mean) / 2 : NAN;
    case Proxy::F30:
    case Proxy::MgII: {
        const float v = store.ProxyDaily[RecordOf(proxy)->slot][j][m][d];
        return HasValue(v) ? v : NAN;
    }
    case Proxy::F30A:
    case Proxy::MgIIA: return store.ProxyMean81[RecordOf(proxy)->slot][j][m][d];
    case Proxy::F107: break;
    }
    return HasValue(daily) ? daily : NAN;
}

} // namespace fof2
