// fof2db — GPL-3.0-or-later
#include "latitude.h"
#include "series_load.h"
#include "fit_steps.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"
#include "store/station_load.h"
#include "store/text_scan.h"

namespace fof2 {

int ParseStep(const std::string& text)
{
    TextScanner scan(text);
    bool outOfRange = false;
    const auto step = scan.Integer(&outOfRange);
    if (outOfRange)
        scan.Token(); // the number itself, which Integer leaves in place
    const bool alone = !scan.Token();
    if (outOfRange && alone)
        throw Fof2Error(
            Message("Шаг по широте должен быть от 1 до 180 градусов, задано «%1» (вне диапазона целых чисел)", {text}));
    if (!step || !alone)
        throw Fof2Error(Message("«%1» не является целым числом", {text}));
    return CheckedStep(*step);
}

int CheckedStep(int step)
{
    if (step < 1 || step > 180)
        throw Fof2Error(Message("Шаг по широте должен быть от 1 до 180 градусов, задан %1", {step}));
    return step;
}

Distribution LatitudeDistribution(const Store& store, int step)
{
    Distribution result;
    result.step = CheckedStep(step);
    const int count = 180 / result.step;
    result.counts.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        result.bands.push_back(Format("%d : %d", i * result.step - 90, i * result.step + result.step - 90));
    for (int s = 0; s < store.StationCount; ++s) {
        int b = static_cast<int>((static_cast<long double>(store.Latitude[s]) + 90.0) / result.step);
        if (b >= count) // 90° and the rest above the last full band
            b = count - 1;
        ++result.counts[static_cast<size_t>(b)];
    }
    for (int i = 0; i < count; ++i)
        result.points.push_back(
            {static_cast<double>(i * result.step - 90), static_cast<double>(result.counts[static_cast<size_t>(i)])});
    result.selected = count / 2;
    return result;
}

FitResult RegressLatitudeBand(Store& store, const FitRequest& request, const Progress& progress, const Echo& note)
{
    const int step = CheckedStep(request.band->step);
    const int band = request.band->index;
    if (band < 0 || band >= 180 / step)
        throw Fof2Error(Message("Полоса широт не выбрана: при шаге %1 есть полосы с 0 по %2", {step, 180 / step - 1}));
    FitResult result;
    result.latLo = band * step - 90;
    result.latHi = result.latLo + step;
    // The station asked for is loaded again whatever happened; a failure of that
    // reload does not undo a fit that was made, it is told beside it.
    auto reloadSelected = [&] {
        if (request.station < 0)
            return;
        try {
            LoadSeries(store, request.station, -1, request.series, note);
        } catch (const Fof2Error& e) {
            result.reloadError = e.message;
        }
    };
    auto inBand = [&](int s) {
        return static_cast<float>(result.latLo) <= store.Latitude[s] &&
               store.Latitude[s] <= static_cast<float>(result.latHi);
    };
    // Room for a value a day of every year the band's stations can hold: reserved
    // memory is not touched until used, and the pairs are never copied as they grow.
    size_t most = 0;
    for (int s = 0; s < store.StationCount; ++s)
        most += inBand(s) ? static_cast<size_t>(kMaxYears) * 31 : 0;
    result.pairs.reserve(most);
    if (NeedsSources(request))
        result.sources.reserve(most);
    try {
        for (int s = 0; s < store.StationCount; ++s) {
            if (!inBand(s))
                continue;
            progress(s, store.StationCount);
            try {
                LoadSeries(store, s, request.month, request.series, note);
            } catch (const Fof2Error& e) {
                note(Message("Станция %1 пропущена: %2", {store.StationCode[s], e.message}));
                continue;
            }
            result.stationStarts.push_back(result.pairs.size());
            CollectPairs(store, request, s, UtHourOf(store, request.localHour, s), result);
        }
        progress(0, store.StationCount);
        FinishFit(store, request, Format("Lat.(%d:%d)", result.latLo, result.latHi), result, progress);
    } catch (...) {
        reloadSelected();
        throw;
    }
    reloadSelected();
    return result;
}

} // namespace fof2
