// fof2db — GPL-3.0-or-later
#include "station_trends.h"

#include "series_load.h"

#include "fit_steps.h"
#include "station_threads.h"
#include "trend_inference.h"

#include "store/error.h"
#include "store/format.h"

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace fof2 {
double ResolvedSe(Quantity quantity, double level, double spanYears)
{
    constexpr double kHalfStep = 0.05; // MHz: foF2 is scaled to 0.1 MHz
    double resolution = kHalfStep;
    switch (quantity) {
    case Quantity::FoF2:
    case Quantity::DFoF2:
    case Quantity::DM3000F2:
    case Quantity::DHmF2: break; // as their characteristic as measured
    case Quantity::Ne: resolution = 2 * std::sqrt(81 * level / 1e6) / 81 * 1e6 * kHalfStep; break; // dNe/df·Δf
    case Quantity::RFoF2: resolution = 100 * kHalfStep / level; break;
    }
    return std::isfinite(resolution) && spanYears > 0 ? 10 * resolution / spanYears : 0;
}

namespace {

// The weighted mean of the trends with weights 1/(seᵢ² + τ²), and the sums it took.
struct WeightedMean {
    double mean = 0, sw = 0, sw2 = 0, q = 0; // q = Σwᵢ(βᵢ − mean)²
};
WeightedMean MeanWith(const std::vector<StationTrend>& trends, double tau2)
{
    WeightedMean m;
    double swb = 0;
    for (const StationTrend& t : trends) {
        const double w = 1 / (t.WeightSe() * t.WeightSe() + tau2);
        m.sw += w, m.sw2 += w * w, swb += w * t.perDecade;
    }
    m.mean = swb / m.sw;
    for (const StationTrend& t : trends) {
        const double w = 1 / (t.WeightSe() * t.WeightSe() + tau2);
        m.q += w * (t.perDecade - m.mean) * (t.perDecade - m.mean);
    }
    return m;
}

double RemlTau2(const std::vector<StationTrend>& trends, double tau2)
{
    for (int iteration = 0; iteration < 1000; ++iteration) {
        const WeightedMean m = MeanWith(trends, tau2);
        double top = 0;
        for (const StationTrend& t : trends) {
            const double v = t.WeightSe() * t.WeightSe(), w = 1 / (v + tau2);
            top += w * w * ((t.perDecade - m.mean) * (t.perDecade - m.mean) - v);
        }
        const double next = std::max(0.0, top / m.sw2 + 1 / m.sw);
        if (std::fabs(next - tau2) <= 1e-12 * (1 + tau2))
            return next;
        tau2 = next;
    }
    return tau2;
}

} // namespace

TrendMean MeanOfTrends(const std::vector<StationTrend>& trends)
{
    TrendMean mean{.stations = static_cast<int>(trends.size())};
    const WeightedMean fixed = MeanWith(trends, 0);
    mean.perDecade = fixed.mean;
    mean.se = 1 / std::sqrt(fixed.sw);
    mean.q = fixed.q;
    const double k = static_cast<double>(trends.size());
    if (k < 2) { // one station: the mean is its own trend
        mean.meanRandom = mean.perDecade, mean.seRandom = mean.se, mean.ci95Random = trends[0].ci95Robust;
        return mean;
    }
    mean.i2 = fixed.q > 0 ? std::max(0.0, (fixed.q - (k - 1)) / fixed.q) : 0;
    mean.tau2Dl = std::max(0.0, (fixed.q - (k - 1)) / (fixed.sw - fixed.sw2 / fixed.sw));
    mean.tau2Reml = RemlTau2(trends, mean.tau2Dl);
    const WeightedMean random = MeanWith(trends, mean.tau2Reml);
    mean.meanRandom = random.mean;
    mean.seRandom = std::sqrt(random.q / ((k - 1) * random.sw));
    mean.ci95Random = Around(random.mean, T975(static_cast<int>(k) - 1) * mean.seRandom);
    if (mean.i2 > 0.25)
        mean.warnings.push_back(Format("heterogeneity I2 = %.0f %% above 25 %%: the fixed-effect mean's se is too "
                                       "small; take mean_random",
                                       100 * mean.i2));
    return mean;
}

std::variant<StationTrend, SkippedStation> TrendRowOf(const FitResult& fit, const FitRequest& request, int station,
                                                      int minYears)
{
    if (fit.outcome != FitResult::Outcome::Made)
        return SkippedStation{station, WhyNotMade(fit), ErrorCodeOf(fit)};
    if (!fit.trend)
        return SkippedStation{station, *fit.trendError, fit.trendErrorCode};
    const TrendFit& t = *fit.trend;
    if (t.years < minYears)
        return SkippedStation{station, Message("лет с парами %1, меньше %2", {t.years, minYears}), "too_few_years"};
    const double df = t.robustMethod == RobustMethod::Cr2Cycle ? t.byCycle->df : t.years - 1;
    return StationTrend{station,
                        t.years,
                        t.n,
                        t.perDecade,
                        t.byYear.se,
                        t.seHac,
                        t.seRobust,
                        t.ci95Robust,
                        t.nEff,
                        t.perDecadePercent,
                        ResolvedSe(request.quantity, t.level, t.to - t.from),
                        t.robustMethod,
                        df};
}

StationTrends TrendsOfStations(const Store& store, FitRequest request, int minYears, bool panel,
                               const Progress& progress, const Echo& note)
{
    request.band.reset();
    request.trend = true;
    // What each station gives, apart, so that the threads share nothing.
    struct Outcome {
        bool without = false;
        std::optional<std::variant<StationTrend, SkippedStation>> row;
        std::optional<FitResult> fit; // kept for the panel
        std::vector<Message> notes;
    };
    std::vector<Outcome> outcomes(static_cast<size_t>(store.StationCount));
    ForEachStationOnThreads(store, progress, [&](Store& own, int s) {
        Outcome& out = outcomes[static_cast<size_t>(s)];
        if (!HoldsSeries(own, s, request.series)) {
            out.without = true;
            return;
        }
        FitRequest mine = request;
        mine.station = s;
        try {
            FitResult fit = RegressReadingMonth(own, mine, [&out](const Message& m) { out.notes.push_back(m); });
            out.row = TrendRowOf(fit, mine, s, minYears);
            if (panel && std::holds_alternative<StationTrend>(*out.row))
                out.fit = std::move(fit);
        } catch (const Fof2Error& e) {
            out.row = SkippedStation{s, e.message, "unreadable"};
        }
    });
    StationTrends result;
    std::vector<FitResult> panelFits;
    for (Outcome& out : outcomes) { // in the catalogue's order, as one thread would give them
        for (const Message& m : out.notes)
            note(m);
        result.without += out.without;
        if (!out.row)
            continue;
        if (auto* skipped = std::get_if<SkippedStation>(&*out.row))
            result.skipped.push_back(std::move(*skipped));
        else
            result.stations.push_back(std::get<StationTrend>(*out.row));
        if (out.fit)
            panelFits.push_back(std::move(*out.fit));
    }
    if (!result.stations.empty())
        result.mean = MeanOfTrends(result.stations);
    if (panel) {
        auto made = PanelTrendOf(panelFits, request.model == Model::Quadratic, request.hacLags);
        if (auto* p = std::get_if<PanelTrend>(&made))
            result.panel = std::move(*p);
        else
            result.panelError = std::get<Message>(made);
    }
    return result;
}

std::string TrendsCsv(const Store& store, const StationTrends& trends)
{
    std::string text = "code,name,lon,lat,years,n,per_decade,se_cluster,se_hac,ci95_robust_low,ci95_robust_high,n_eff,"
                       "per_decade_percent,se_robust,robust_method\n";
    for (const StationTrend& t : trends.stations)
        text += Format("%s,%s,%g,%g,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%s,%.17g,%s\n",
                       CsvField(store.StationCode[t.station]).c_str(), CsvField(store.StationName[t.station]).c_str(),
                       store.Longitude[t.station], store.Latitude[t.station], t.years, t.n, t.perDecade, t.seCluster,
                       t.seHac, t.ci95Robust.low, t.ci95Robust.high, t.nEff,
                       t.perDecadePercent ? Format("%.17g", *t.perDecadePercent).c_str() : "", t.seRobust,
                       RobustMethodName(t.robustMethod));
    return text;
}

} // namespace fof2
