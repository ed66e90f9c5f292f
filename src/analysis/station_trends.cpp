// fof2db — GPL-3.0-or-later
#include "station_trends.h"

#include "store/error.h"
#include "store/format.h"

#include <cmath>

namespace fof2 {
double ResolvedSe(Quantity quantity, double level, double spanYears)
{
    constexpr double kHalfStep = 0.05; // MHz: foF2 is scaled to 0.1 MHz
    double resolution = kHalfStep;
    switch (quantity) {
    case Quantity::FoF2:
    case Quantity::DFoF2: break;
    case Quantity::Ne: resolution = 2 * std::sqrt(81 * level / 1e6) / 81 * 1e6 * kHalfStep; break; // dNe/df·Δf
    case Quantity::RFoF2: resolution = 100 * kHalfStep / level; break;
    }
    return std::isfinite(resolution) && spanYears > 0 ? 10 * resolution / spanYears : 0;
}

TrendMean MeanOfTrends(const std::vector<StationTrend>& trends)
{
    TrendMean mean{.stations = static_cast<int>(trends.size())};
    double sw = 0, sw2 = 0, swb = 0;
    for (const StationTrend& t : trends) {
        const double w = 1 / (t.WeightSe() * t.WeightSe());
        sw += w, sw2 += w * w, swb += w * t.perDecade;
    }
    mean.perDecade = swb / sw;
    mean.se = 1 / std::sqrt(sw);
    double q = 0;
    for (const StationTrend& t : trends)
        q += (t.perDecade - mean.perDecade) * (t.perDecade - mean.perDecade) / (t.WeightSe() * t.WeightSe());
    const double k = static_cast<double>(trends.size());
    mean.tau2 = k > 1 ? std::max(0.0, (q - (k - 1)) / (sw - sw2 / sw)) : 0;
    double sr = 0, srb = 0;
    for (const StationTrend& t : trends) {
        const double w = 1 / (t.WeightSe() * t.WeightSe() + mean.tau2);
        sr += w, srb += w * t.perDecade;
    }
    mean.meanRandom = srb / sr;
    mean.seRandom = 1 / std::sqrt(sr);
    return mean;
}

StationTrends TrendsOfStations(Store& store, FitRequest request, int minYears, const Progress& progress,
                               const Echo& note)
{
    StationTrends result;
    request.band.reset();
    request.trend = true;
    for (int s = 0; s < store.StationCount; ++s) {
        progress(s, store.StationCount);
        request.station = s;
        try {
            const FitResult fit = RegressReadingMonth(store, request, note);
            if (fit.outcome != FitResult::Outcome::Made) {
                result.skipped.push_back({s, WhyNotMade(fit)});
            } else if (!fit.trend) {
                result.skipped.push_back({s, *fit.trendError});
            } else if (fit.trend->years < minYears) {
                result.skipped.push_back({s, Message("лет с парами %1, меньше %2", {fit.trend->years, minYears})});
            } else {
                const TrendFit& t = *fit.trend;
                result.stations.push_back({s, t.years, t.n, t.perDecade, t.seCluster, t.seHac, t.ci95Robust, t.nEff,
                                           t.perDecadePercent, ResolvedSe(request.quantity, t.level, t.to - t.from)});
            }
        } catch (const Fof2Error& e) {
            result.skipped.push_back({s, e.message});
        }
    }
    progress(0, store.StationCount);
    if (!result.stations.empty())
        result.mean = MeanOfTrends(result.stations);
    return result;
}

std::string TrendsCsv(const Store& store, const StationTrends& trends)
{
    std::string text = "code,name,lon,lat,years,n,per_decade,se_cluster,se_hac,ci95_robust_low,ci95_robust_high,n_eff,"
                       "per_decade_percent\n";
    for (const StationTrend& t : trends.stations)
        text += Format("%s,%s,%g,%g,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%s\n",
                       CsvField(store.StationCode[t.station]).c_str(), CsvField(store.StationName[t.station]).c_str(),
                       store.Longitude[t.station], store.Latitude[t.station], t.years, t.n, t.perDecade, t.seCluster,
                       t.seHac, t.ci95Robust.low, t.ci95Robust.high, t.nEff,
                       t.perDecadePercent ? Format("%.17g", *t.perDecadePercent).c_str() : "");
    return text;
}

} // namespace fof2
