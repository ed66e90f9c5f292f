// fof2db — GPL-3.0-or-later
#include "model_views.h"

#include "station_model.h"

#include "model/reference_model.h"
#include "model/solar_driver.h"
#include "store/calendar.h"

#include <cmath>

namespace fof2 {

std::vector<PlotPoint> ModelOfYears(const Store& store, const Selection& selection)
{
    const int m = selection.month;
    const int ut = UtHourOf(store, selection.localHour, selection.station);
    StationModel model(store, selection.station, selection.maps, false);
    std::vector<PlotPoint> points;
    points.reserve(static_cast<size_t>(store.YearCount));
    for (int y = 0; y < store.YearCount; ++y) {
        const int year = store.Years[y];
        if (!HasFluxSlot(year))
            continue;
        const double x = year + (14 + ut / 24.0) / DaysInMonth(year, m);
        points.push_back({x, model.At(year, m, 14, ut)}); // the month's map, the value of the 15th
    }
    return points;
}

ModelDay ModelDayOf(const Store& store, int s, int year, int month, Maps maps, const std::string& advice)
{
    const SolarDriver driver = DriverFromFluxRecord(store, year, month, advice);
    ModelDay day{.year = year, .month = month, .ig12 = driver.ig12, .ig12Source = driver.source};
    int y = 0;
    while (y < store.YearCount && store.Years[y] != year)
        ++y;
    for (size_t lt = 0; lt < 24; ++lt) {
        const int ut = UtHourOf(store, static_cast<int>(lt), s);
        day.model[lt] = BundledModel(maps).FoF2(store.Latitude[s], store.Longitude[s], year, month, ut, driver.ig12);
        std::vector<double> values;
        for (int d = 0; y < store.YearCount && d < DaysInMonth(year, month); ++d)
            if (const float v = store.Hourly[y][month][d][ut]; IsPresent(v))
                values.push_back(v);
        day.days[lt] = static_cast<int>(values.size());
        day.observed[lt] = values.empty() ? NAN : Median(std::move(values));
    }
    return day;
}

} // namespace fof2
