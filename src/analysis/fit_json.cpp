// fof2db — GPL-3.0-or-later
#include "fit_json.h"

#include "station_model.h"
#include "trend_atlas.h"
#include "trend_inference.h"

#include "store/flux_file.h"
#include "store/format.h"

#include <nlohmann/json.hpp>

namespace fof2 {
namespace {

using nlohmann::json;

template <class T> json Pair(T a, T b) { return json::array({a, b}); }

// A station's code or name need not be UTF-8: such bytes become U+FFFD.
std::string Dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

template <class T> json OrNull(const std::optional<T>& value) { return value ? json(*value) : json(nullptr); }

json IntervalJson(const Interval& i) { return Pair(i.low, i.high); }

// What the reader of a fit should know of its pairs, in fixed words for scripts to match.
json FitWarnings(const FitRequest& request, const FitResult& fit)
{
    json warnings = json::array();
    if (fit.bursts > 0 && !request.dropBursts)
        warnings.push_back(Format("%d burst days (F10.7 > %g x F10.7A) among the pairs; --drop-bursts leaves them out",
                                  fit.bursts, kBurstFactor));
    return warnings;
}

// How a derived hmF2 was made; null for a series read as measured.
json DerivedJson(const Series& s)
{
    if (!s.derived)
        return nullptr;
    return {{"from", "M3000F2"}, {"hm_formula", NameOf(*s.derived)}, {"foe", s.modelFoE ? "model" : "measured"}};
}

json FiltersJson(const FitFilters& f)
{
    return {{"years", f.years ? Pair(f.years->first, f.years->second) : json(nullptr)},
            {"max_ap", OrNull(f.maxAp)},
            {"min_ap", OrNull(f.minAp)},
            {"max_ap_prev", OrNull(f.maxApPrev)},
            {"phase", f.phase ? json(NameOf(*f.phase)) : json(nullptr)}};
}

// The drivers a departure's months took: "ig12 record", "f107 record", or "mixed" where both.
const char* SourcesName(unsigned sources)
{
    switch (sources) {
    case StationModel::kFromIg12Record: return "ig12 record";
    case StationModel::kFromIg12Record | StationModel::kFromF107Record: return "mixed";
    default: return "f107 record";
    }
}

json SenJson(const SenTrend& s)
{
    return {{"method", "sen"},
            {"per_decade", s.perDecade},
            {"intercept", s.intercept},
            {"ci95", Pair(s.ci95.low, s.ci95.high)},
            {"tau", s.tau},
            {"s", s.s},
            {"var_s", s.varS},
            {"var_s_corrected", s.varSCorrected},
            {"z", s.z},
            {"p", s.p},
            {"years", s.years},
            {"first_year", s.firstYear},
            {"last_year", s.lastYear},
            {"lags", s.lags},
            {"warnings", s.warnings}};
}

json TrendJson(const TrendFit& t)
{
    json out = {{"per_decade", t.perDecade},
                {"se", t.se},
                {"ci95", IntervalJson(t.ci95)},
                {"n", t.n},
                {"t_from", t.from},
                {"t_to", t.to},
                {"years", t.years},
                {"cycles", t.cycles},
                {"rho1", t.rho1},
                {"n_eff", t.nEff},
                {"se_hac", t.seHac},
                {"ci95_hac", IntervalJson(t.ci95Hac)},
                {"hac_lags", t.hacLags},
                {"hac_method", "Driscoll-Kraay, Bartlett, lags in years"},
                {"se_cluster", t.byYear.se},
                {"df_cluster", t.byYear.df},
                {"ci95_cluster", IntervalJson(t.byYear.ci95)},
                {"clusters", t.byYear.clusters},
                {"ci95_wild", IntervalJson(t.ci95Wild)},
                {"wild", {{"draws", t.wildDraws}, {"seed", t.seed}, {"weights", "Rademacher by year"}}},
                {"ci95_robust", IntervalJson(t.ci95Robust)},
                {"se_robust", t.seRobust},
                {"robust_method", RobustMethodName(t.robustMethod)},
                {"per_decade_percent", OrNull(t.perDecadePercent)},
                {"at_mid", t.atMid},
                {"method", t.method == TrendMethod::Joint ? "joint" : "two-step"},
                {"about", NameOf(t.about)},
                {"warnings", t.warnings}};
    if (t.byCycle) {
        out["ci95_cycle"] = IntervalJson(t.byCycle->ci95);
        out["se_cycle"] = t.byCycle->se;
        out["df_cycle"] = t.byCycle->df;
    }
    if (t.r2FluxTime) {
        out["r2_flux_time"] = *t.r2FluxTime;
        out["attenuation"] = 1 - *t.r2FluxTime;
    }
    if (t.rhoYear)
        out["rho_year"] = {{"q", t.rhoYear->q}, {"p", t.rhoYear->p}, {"lags", t.rhoYear->lags}};
    if (!t.coefficients.empty())
        out["coefficients"] = t.coefficients;
    if (t.stations > 0) {
        out["stations"] = t.stations;
        out["offsets"] = t.offsets;
    }
    return out;
}

} // namespace

namespace {

json FitObject(const FitRequest& request, const FitResult& fit, const std::optional<std::string>& station,
               std::optional<int> utHour)
{
    json out = {
        {"station", OrNull(station)},
        {"band", request.band ? Pair(fit.latLo, fit.latHi) : json(nullptr)},
        {"month", request.month + 1},
        {"local_hour", request.localHour},
        {"ut_hour", OrNull(utHour)},
        {"quantity", QuantityNameOf(request.quantity, request.series)},
        {"unit", UnitOf(request.quantity, request.series)},
        {"derived", DerivedJson(request.series)},
        {"proxy", InfoOf(request.proxy).option},
        {"aggregate", request.aggregate == Aggregate::Daily ? "daily" : "monthly_median"},
        {"filters", FiltersJson(request.filters)},
        {"n", fit.pairs.size()},
        {"no_flux", fit.noFlux},
        {"counts",
         {{"pairs", fit.counts.pairs},
          {"after_years", fit.counts.afterYears},
          {"after_ap", fit.counts.afterAp},
          {"used", fit.pairs.size()}}},
        {"bursts",
         {{"factor", request.dropBursts.value_or(kBurstFactor)},
          {"days", fit.bursts},
          {"dropped", request.dropBursts.has_value()}}},
        {"warnings", FitWarnings(request, fit)},
    };
    if (InfoOf(request.quantity).fromModel)
        out["model"] = {{"maps", MapsName(request.maps)},
                        {"ig12_source", SourcesName(fit.modelSources)},
                        {"daily", request.dailyModel}};
    if (fit.outcome != FitResult::Outcome::Made) {
        out["error"] = WhyNotMadeUncounted(fit);
        out["error_code"] = ErrorCodeOf(fit);
        return out;
    }
    const LineUncertainty& u = fit.uncertainty;
    out.update({{"report", fit.report},
                {"slope", fit.slope},
                {"intercept", fit.intercept},
                {"r", fit.r},
                {"r2", fit.r * fit.r},
                {"sd", fit.residualSd},
                {"se_slope", u.seSlope},
                {"se_intercept", u.seIntercept},
                {"slope_ci95", Pair(u.slopeCi95.low, u.slopeCi95.high)},
                {"intercept_ci95", Pair(u.interceptCi95.low, u.interceptCi95.high)}});
    if (fit.quadratic) {
        const QuadraticFit& q = *fit.quadratic;
        out["quadratic"] = {{"c0", q.c0}, {"c1", q.c1}, {"c2", q.c2},        {"se", {q.se[0], q.se[1], q.se[2]}},
                            {"sd", q.sd}, {"r2", q.r2}, {"report", q.report}};
    } else if (fit.quadraticError) {
        out["quadratic"] = {{"error", fit.quadraticError->Said()}, {"error_code", "degenerate_design"}};
    }
    if (const std::optional<HysteresisFit>& h = fit.hysteresis)
        out["hysteresis"] = {{"a", h->a},
                             {"b", h->b},
                             {"c", h->c},
                             {"se_c", h->seC},
                             {"df", h->df},
                             {"ci95_c", Pair(h->ci95C.low, h->ci95C.high)},
                             {"years", h->years},
                             {"rising", h->rising},
                             {"falling", h->falling},
                             {"sd", h->sd},
                             {"method", "CR2 by year"}};
    else if (fit.hysteresisError)
        out["hysteresis"] = {{"error", fit.hysteresisError->Said()}, {"error_code", "degenerate_design"}};
    if (fit.trend)
        out["trend"] = TrendJson(*fit.trend);
    else if (fit.sen)
        out["trend"] = SenJson(*fit.sen);
    else if (fit.trendError)
        out["trend"] = {{"error", fit.trendError->Said()}, {"error_code", fit.trendErrorCode}};
    if (fit.bootstrap) {
        const Bootstrap& b = *fit.bootstrap;
        if (b.error) {
            out["bootstrap"] = {
                {"B", b.replicates}, {"seed", b.seed}, {"error", b.error->Said()}, {"error_code", "bootstrap_failed"}};
        } else {
            out["bootstrap"] = {{"B", b.replicates},
                                {"seed", b.seed},
                                {"slope_ci95", IntervalJson(b.slopeCi95)},
                                {"trend_ci95", b.trendCi95 ? IntervalJson(*b.trendCi95) : json(nullptr)},
                                {"skipped", b.skipped}};
            if (b.trendError)
                out["bootstrap"]["trend_error"] = b.trendError->Said();
        }
    }
    return out;
}

} // namespace

std::string FitJson(const FitRequest& request, const FitResult& fit, const std::optional<std::string>& station,
                    std::optional<int> utHour)
{
    return Dumped(FitObject(request, fit, station, utHour));
}

std::string TableJson(const std::string& station, const FitRequest& request, const std::vector<FitResult>& cells,
                      const std::vector<int>& utHours)
{
    json out = json::array();
    for (size_t i = 0; i < cells.size(); ++i) {
        FitRequest cell = request;
        cell.month = static_cast<int>(i) / 24, cell.localHour = static_cast<int>(i) % 24;
        out.push_back(cells[i].outcome == FitResult::Outcome::Made ? FitObject(cell, cells[i], station, utHours[i])
                                                                   : json{{"month", cell.month + 1},
                                                                          {"local_hour", cell.localHour},
                                                                          {"error", WhyNotMadeUncounted(cells[i])},
                                                                          {"error_code", ErrorCodeOf(cells[i])}});
    }
    return Dumped({{"station", station},
                   {"quantity", QuantityNameOf(request.quantity, request.series)},
                   {"unit", UnitOf(request.quantity, request.series)},
                   {"derived", DerivedJson(request.series)},
                   {"proxy", InfoOf(request.proxy).option},
                   {"filters", FiltersJson(request.filters)},
                   {"cells", out}});
}

namespace {

// A station's trend as trends gives it.
json TrendRowJson(const Store& store, const StationTrend& t)
{
    return {{"code", store.StationCode[t.station]},
            {"name", store.StationName[t.station]},
            {"lon", store.Longitude[t.station]},
            {"lat", store.Latitude[t.station]},
            {"years", t.years},
            {"n", t.n},
            {"per_decade", t.perDecade},
            {"se_cluster", t.seCluster},
            {"se_hac", t.seHac},
            {"se_robust", t.seRobust},
            {"robust_method", RobustMethodName(t.robustMethod)},
            {"ci95_robust", IntervalJson(t.ci95Robust)},
            {"n_eff", t.nEff},
            {"se_floor", t.seFloor},
            {"per_decade_percent", OrNull(t.perDecadePercent)}};
}

// A station left out, and why.
json SkippedJson(const Store& store, const SkippedStation& s)
{
    return {{"code", store.StationCode[s.station]}, {"reason", s.reason.Said()}, {"reason_code", s.reasonCode}};
}

json TrendMeanJson(const TrendMean& m)
{
    return {{"per_decade", m.perDecade},
            {"se", m.se},
            {"q", m.q},
            {"i2", m.i2},
            {"tau2_dl", m.tau2Dl},
            {"tau2_reml", m.tau2Reml},
            {"mean_random", m.meanRandom},
            {"se_random", m.seRandom},
            {"ci95_random", IntervalJson(m.ci95Random)},
            {"random_method", "HKSJ, REML tau2"},
            {"stations", m.stations},
            {"warnings", m.warnings}};
}

// What every station's trends of a request were made of.
json TrendsRequestJson(const FitRequest& request)
{
    return {{"quantity", QuantityNameOf(request.quantity, request.series)},
            {"unit", UnitOf(request.quantity, request.series)},
            {"derived", DerivedJson(request.series)},
            {"proxy", InfoOf(request.proxy).option},
            {"filters", FiltersJson(request.filters)}};
}

} // namespace

std::string TrendsJson(const Store& store, const FitRequest& request, const StationTrends& trends)
{
    json stations = json::array(), skipped = json::array();
    for (const StationTrend& t : trends.stations)
        stations.push_back(TrendRowJson(store, t));
    for (const SkippedStation& s : trends.skipped)
        skipped.push_back(SkippedJson(store, s));
    json mean = nullptr;
    if (const auto& m = trends.mean)
        mean = TrendMeanJson(*m);
    json out = TrendsRequestJson(request);
    out.update({{"month", request.month + 1},
                {"local_hour", request.localHour},
                {"stations", stations},
                {"skipped", skipped},
                {"stations_without_characteristic", trends.without},
                {"mean", mean}});
    if (const auto& p = trends.panel)
        out["panel"] = {{"per_decade", p->perDecade},
                        {"se", p->se},
                        {"ci95", IntervalJson(p->ci95)},
                        {"se_hac", p->seHac},
                        {"ci95_hac", IntervalJson(p->ci95Hac)},
                        {"hac_lags", p->hacLags},
                        {"method", "joint, station offsets and flux terms, common trend; Driscoll-Kraay"},
                        {"stations", p->stations},
                        {"years", p->years},
                        {"n", p->n},
                        {"warnings", p->warnings}};
    else if (trends.panelError)
        out["panel"] = {{"error", trends.panelError->Said()}, {"error_code", "panel_failed"}};
    return Dumped(out);
}

namespace {

json NegativeShareJson(const NegativeShare& s)
{
    return {{"negative", s.negative}, {"n", s.n}, {"share", s.share}, {"ci95", IntervalJson(s.ci95)}};
}

json FdrJson(const FdrCount& c)
{
    return {
        {"tested", c.tested}, {"significant_before", c.significantBefore}, {"significant_after", c.significantAfter}};
}

json SharesJson(const std::vector<std::pair<int, NegativeShare>>& shares, const char* key, int offset)
{
    json out = json::array();
    for (const auto& [at, share] : shares) {
        json row = NegativeShareJson(share);
        row[key] = at + offset;
        out.push_back(row);
    }
    return out;
}

json AtlasOptions(const Store& store, const FitRequest& request, const AtlasChoice& choice)
{
    json options = TrendsRequestJson(request);
    std::vector<int> months, hours;
    for (int m = 0; m < 12; ++m)
        if (choice.cells.months[static_cast<size_t>(m)])
            months.push_back(m + 1);
    for (int h = 0; h < 24; ++h)
        if (choice.cells.hours[static_cast<size_t>(h)])
            hours.push_back(h);
    options.update({{"months", months},
                    {"hours", hours},
                    {"min_years", choice.minYears},
                    {"model", NameOf(request.model)},
                    {"trend_method", request.trendMethod == TrendMethod::Joint ? "joint" : "two-step"},
                    {"hac_lags", OrNull(request.hacLags)},
                    {"drop_bursts", OrNull(request.dropBursts)},
                    {"flux_record", FluxKindName(ReadFluxKind(store.Folder / kFluxKindFile))}});
    return options;
}

} // namespace

std::string AtlasOptionsJson(const Store& store, const FitRequest& request, const AtlasChoice& choice)
{
    return Dumped(AtlasOptions(store, request, choice));
}

std::string AtlasJson(const Store& store, const FitRequest& request, const AtlasChoice& choice, const TrendAtlas& atlas)
{
    const json options = AtlasOptions(store, request, choice);
    json cells = json::array(), unreadable = json::array();
    for (const AtlasCell& cell : atlas.cells) {
        json stations = json::array();
        for (const AtlasStationCell& s : cell.stations) {
            json row = TrendRowJson(store, s.trend);
            row.update({{"index", s.trend.station},
                        {"df_robust", s.trend.dfRobust},
                        {"p", s.p},
                        {"significant_fdr", s.significantFdr}});
            stations.push_back(row);
        }
        json pooled = nullptr;
        if (cell.pooled) {
            pooled = TrendMeanJson(*cell.pooled);
            pooled.update({{"p", cell.pooledP}, {"significant_fdr", cell.pooledSignificantFdr}});
        }
        cells.push_back({{"month", cell.month + 1},
                         {"local_hour", cell.localHour},
                         {"pooled", pooled},
                         {"stations", stations},
                         {"skipped", cell.skippedByReason}});
    }
    for (const SkippedStation& s : atlas.unreadable)
        unreadable.push_back(SkippedJson(store, s));
    json sign = NegativeShareJson(atlas.sign);
    sign["by_month"] = SharesJson(atlas.byMonth, "month", 1);
    sign["by_hour"] = SharesJson(atlas.byHour, "local_hour", 0);
    return Dumped({{"method", kAtlasMethod},
                   {"options", options},
                   {"cells", cells},
                   {"unreadable", unreadable},
                   {"stations_without_characteristic", atlas.without},
                   {"fdr",
                    {{"q", atlas.fdrQ},
                     {"significant_before_p", kSignificantBeforeFdr},
                     {"station_cells", FdrJson(atlas.stationCells)},
                     {"pooled", FdrJson(atlas.pooled)}}},
                   {"sign_test", sign}});
}

} // namespace fof2
