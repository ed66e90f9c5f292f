// fof2db — GPL-3.0-or-later
#include "plot_points.h"

#include "store/calendar.h"

#include <algorithm>

namespace fof2 {

std::vector<PlotPoint> FluxOverview(Store& store, const FluxLoad& flux)
{
    store.MaxYear = -1;
    store.MinYear = 3000;
    // The year count alone stops short of the last year for a file that starts after 1958.
    const int years = std::min(kFluxYears, std::max(flux.FluxYearSpan, flux.LastYear - kFluxFirstYear + 1));
    std::vector<PlotPoint> points;
    points.reserve(static_cast<size_t>(years) * 366);
    for (int j = 0; j < years; ++j) {
        const int year = kFluxFirstYear + j;
        SetFebruary(store, year);
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < store.MonthDays[m]; ++d) {
                const float v = store.Flux[j][m][d];
                if (!(v > 0.0f))
                    continue;
                store.PlotX = DayPosition(store, year, m, d);
                points.push_back({store.PlotX, v});
                store.MaxYear = std::max(store.MaxYear, year);
                store.MinYear = std::min(store.MinYear, year);
            }
    }
    return points;
}

int AddHourPoint(Store& store, std::vector<PlotPoint>& values, int y, int m, int d, int h, Position mode)
{
    const int year = store.Years[y];
    store.PlotX = HourPosition(store, mode, year, m, d, h);
    values.push_back({store.PlotX, store.Hourly[y][m][d][h]});
    store.MaxYear = std::max(store.MaxYear, year);
    store.MinYear = std::min(store.MinYear, year);
    return 1;
}

} // namespace fof2
