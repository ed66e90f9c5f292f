// fof2db — GPL-3.0-or-later
// A property of the 81-day mean on any flux values: every mean lies within the
// range of the values of its own window, however large or small the values
// elsewhere in the table are. Each 6 input bytes put one value on a day: a
// 16-bit day number into the table (calendar order from 1958-01-01), then the float.
#include "analysis/proxies.h"
#include "store/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fof2::Store* store = new fof2::Store;
    static const std::vector<std::pair<float*, float*>> days = [] {
        std::vector<std::pair<float*, float*>> all; // (flux, mean) in calendar order
        for (int j = 0; j < fof2::kFluxYears; ++j)
            for (int m = 0; m < 12; ++m)
                for (int d = 0; d < fof2::DaysInMonth(fof2::kFluxFirstYear + j, m); ++d)
                    all.push_back({&store->Flux[j][m][d], &store->FluxMean81[j][m][d]});
        return all;
    }();
    std::memset(store->Flux, 0, sizeof store->Flux);
    for (size_t at = 0; at + 6 <= size; at += 6) {
        uint16_t day;
        float value;
        std::memcpy(&day, data + at, 2);
        std::memcpy(&value, data + at + 2, 4);
        *days[day % days.size()].first = value;
    }
    fof2::ComputeFluxMean81(*store);
    const long n = static_cast<long>(days.size());
    for (long i = 0; i < n; ++i) {
        const float mean = *days[i].second;
        if (std::isnan(mean))
            continue;
        float low = INFINITY, high = -INFINITY;
        for (long k = std::max(0L, i - 40); k <= std::min(n - 1, i + 40); ++k) {
            const float v = *days[k].first;
            if (v > 0 && std::isfinite(v))
                low = std::min(low, v), high = std::max(high, v);
        }
        if (!(low <= mean && mean <= high)) {
            std::fprintf(stderr, "day %ld: mean %g outside its window's range %g…%g\n", i, mean, low, high);
            std::abort();
        }
    }
    return 0;
}
