// fof2db — GPL-3.0-or-later
#include "fit.h"
#include "hysteresis.h"
#include "series_load.h"
#include "fit_curves.h"
#include "bootstrap.h"
#include "fit_steps.h"
#include "station_model.h"
#include "trend_inference.h"

#include "store/calendar.h"
#include "store/flux_file.h"
#include "store/error.h"
#include "store/format.h"
#include "store/paths.h"
#include "store/station_load.h"
#include "store/walk.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fof2 {

// Each sum is extended in long double but stored back as float after every pair, so the rounding,
// and with it the last digits of the line, depends on the order in which pairs are added.
void FitSums::Add(float x, float q)
{
    using L = long double;
    Sx = static_cast<float>(L(Sx) + x);
    Sxx = static_cast<float>(L(Sxx) + L(x) * x);
    Sy = static_cast<float>(L(Sy) + q);
    Sxy = static_cast<float>(L(Sxy) + L(x) * q);
    n = static_cast<float>(L(n) + 1);
}

void CheckFilters(const FitFilters& f, const FilterNames& names)
{
    constexpr float kMostAp = 400;
    const std::pair<const std::string&, const std::optional<float>*> limits[] = {
        {names.maxAp, &f.maxAp}, {names.minAp, &f.minAp}, {names.maxApPrev, &f.maxApPrev}};
    // The range test is written as a negated conjunction so that a NaN limit, which fails both
    // comparisons, is refused as well.
    for (const auto& [option, limit] : limits)
        if (*limit && !(**limit >= 0 && **limit <= kMostAp))
            throw Fof2Error(Message("%1: ожидается Ap от 0 до 400, задано %2", {option, Format("%g", **limit)}));
    if (f.maxAp && f.minAp && *f.minAp > *f.maxAp)
        throw Fof2Error(Message("%1 %2 больше %3 %4: ни один день не подошёл бы",
                                {names.minAp, Format("%g", *f.minAp), names.maxAp, Format("%g", *f.maxAp)}));
    if (f.years && f.years->first > f.years->second)
        throw Fof2Error(
            Message("%1: ожидается Y1:Y2 с Y1 ≤ Y2, задано %2:%3", {names.years, f.years->first, f.years->second}));
}

// The Ap of the day before day d (0–30) of month m (0–11) of a year; NaN where there is none.
static float PreviousDayAp(const Store& store, int year, int m, int d)
{
    // On the first of a month the date steps back to the last day of the month before: d = 0, m =
    // 2 in a common year becomes m = 1, d = 28, read below at index 27. On other days d − 1 is
    // already the previous day's index.
    if (d == 0) {
        if (m == 0)
            --year, m = 11;
        else
            --m;
        d = DaysInMonth(year, m);
    }
    const int y = year - kFluxFirstYear;
    // A day before the first year of the record gives NaN, which fails the caller's ≤ test, so the
    // value is left out.
    return y >= 0 && y < kFluxYears ? store.Ap[y][m][d - 1] : NAN;
}

// The walk behind CollectPairs over UT hours firstUt…lastUt of the request's
// month; each pair goes to fitOf(ut), with its source when asked for.
template <class FitOf>
static void CollectPairsOfHours(Store& store, const FitRequest& request, int station, int firstUt, int lastUt,
                                bool withSources, FitOf&& fitOf)
{
    const int month = request.month;
    // The proxy, the 81-day means and the Ap record are ensured before the walk, because its
    // callback reads the store's arrays directly.
    EnsureProxy(store, request.proxy);
    const float burstFactor = static_cast<float>(request.dropBursts.value_or(kBurstFactor));
    const bool bursts = request.countBursts || request.dropBursts;
    if (bursts)
        EnsureFluxMean81(store, month);
    const FitFilters& f = request.filters;
    const bool apLimits = f.maxAp || f.minAp || f.maxApPrev;
    if (apLimits)
        EnsureAp(store);
    // The phase of each month, from the daily record the proxy is made of.
    const bool hysteresis = request.model == Model::Hysteresis;
    // The phases hold one entry a month, twelve a year from kFluxFirstYear. They come from the
    // proxy's own daily record when it has one, otherwise from the flux, and stay empty when
    // neither the filter nor the hysteresis model needs them.
    const std::vector<int8_t> phases =
        f.phase || hysteresis
            ? MonthPhases(RecordOf(request.proxy) ? &store.ProxyDaily[RecordOf(request.proxy)->slot][0][0][0]
                                                  : &store.Flux[0][0][0])
            : std::vector<int8_t>();
    const int8_t wanted = f.phase == SolarPhase::Rising ? 1 : -1;
    const Walk walk{
        .fluxYearsOnly = true, .firstMonth = month, .lastMonth = month, .firstHour = firstUt, .lastHour = lastUt};
    // Only one month is walked, so y·31 + d identifies a day uniquely; −1 matches none and forces
    // the first lookup.
    int dayOfX = -1; // the day whose proxy x holds: the hours of a day share it
    float x = 0;
    bool burst = false; // of that day: F10.7 > factor × F10.7A (a day without the mean is none)
    std::optional<StationModel> model;
    if (InfoOf(request.quantity).fromModel)
        model.emplace(store, station, request.maps, request.dailyModel, request.ig12Source,
                      ModelledOf(request.quantity));
    ForEachPresent(store, walk, [&](int y, int, int d, int ut, float v) {
        const int year = store.Years[y];
        if (y * 31 + d != dayOfX) {
            x = ProxyValue(store, request.proxy, year, month, d);
            const float f107 = ProxyValue(store, Proxy::F107, year, month, d);
            // A NaN mean makes the comparison false, so such a day is not a burst. F10.7 is used
            // here whatever proxy the fit takes.
            burst = bursts && f107 > burstFactor * store.FluxMean81[year - kFluxFirstYear][month][d];
            dayOfX = y * 31 + d;
        }
        FitResult& fit = fitOf(ut);
        const bool paired = !std::isnan(x);
        // The counters follow the order of the filters, so moving a filter changes what they
        // report. A value without a proxy is not counted here but still goes through the filters,
        // to be tallied in noFlux if it passes them.
        fit.counts.pairs += paired;
        if (f.years && (year < f.years->first || year > f.years->second))
            return;
        fit.counts.afterYears += paired;
        if (apLimits) {
            const float ap = store.Ap[year - kFluxFirstYear][month][d];
            // Any Ap limit, even one on the previous day alone, requires the day's own Ap to be
            // present.
            if (std::isnan(ap) || (f.maxAp && !(ap <= *f.maxAp)) || (f.minAp && !(ap >= *f.minAp)))
                return;
            if (f.maxApPrev && !(PreviousDayAp(store, year, month, d) <= *f.maxApPrev))
                return;
        }
        const int8_t phase =
            phases.empty() ? 0 : phases[static_cast<size_t>(year - kFluxFirstYear) * 12 + static_cast<size_t>(month)];
        // Phase 0 belongs to neither side of the cycle: it never equals the wanted ±1, and the
        // hysteresis model has no sign to give it.
        if ((f.phase && phase != wanted) || (hysteresis && phase == 0))
            return;
        if (!paired) {
            ++fit.noFlux;
            return;
        }
        ++fit.counts.afterAp;
        // Burst days are tallied even when they are kept; only dropBursts removes them, and then
        // before the pair is stored.
        if (burst) {
            ++fit.bursts;
            if (request.dropBursts)
                return;
        }
        // Pairs, phases and sources are parallel arrays matched by index, so nothing may return
        // between these pushes.
        fit.pairs.push_back({x, QuantityValue(request.quantity, v, model ? &*model : nullptr, year, month, d, ut)});
        if (hysteresis)
            fit.phases.push_back(phase);
        if (model)
            fit.modelSum += model->At(year, month, d, ut), ++fit.modelPairs;
        if (withSources)
            fit.sources.push_back({year, month, d, ut});
    });
    // One model serves all the hours of the walk, so the drivers it used are known only afterwards
    // and every hour receives the same set.
    if (model)
        for (int ut = firstUt; ut <= lastUt; ++ut)
            fitOf(ut).modelSources |= model->SourcesUsed();
}

// Later steps group pairs by calendar year or place them in time, which x and y alone do not
// allow, so these requests keep the sources whatever keepSources says.
bool NeedsSources(const FitRequest& request)
{
    return request.keepSources || request.aggregate == Aggregate::MonthlyMedian || request.trend ||
           request.bootstrap > 0 || request.model == Model::Hysteresis; // whole years: the bootstrap, the clusters
}

// A single UT hour is walked, so the callback ignores the hour and appends to the one result.
void CollectPairs(Store& store, const FitRequest& request, int station, int ut, FitResult& fit)
{
    CollectPairsOfHours(store, request, station, ut, ut, NeedsSources(request), [&](int) -> FitResult& { return fit; });
}

// One pass over the month fills all 24 results, indexed by UT hour and not by local hour. The fits
// are only collected here; each still needs FinishFit.
void CollectPairsOfEveryHour(Store& store, const FitRequest& request, std::array<FitResult, 24>& fits)
{
    const bool withSources = NeedsSources(request);
    for (FitResult& fit : fits) { // at most a value a day of the month
        fit.pairs.reserve(static_cast<size_t>(store.YearCount) * 31);
        if (withSources)
            fit.sources.reserve(fit.pairs.capacity());
    }
    CollectPairsOfHours(store, request, request.station, 0, 23, withSources,
                        [&](int ut) -> FitResult& { return fits[static_cast<size_t>(ut)]; });
}

FitSums SumsOf(const std::vector<PlotPoint>& pairs)
{
    FitSums sums;
    for (const PlotPoint& p : pairs)
        sums.Add(static_cast<float>(p.x), static_cast<float>(p.y));
    return sums;
}

// The order matters: medians replace the daily pairs before the sums are formed, the line precedes
// its quality, and the uncertainty uses the centred sums and residual deviation that AddQuality
// yields. The optional models and the bootstrap come last and run only for a line that was made.
void FinishFit(Store& store, const FitRequest& request, const std::string& prefix, FitResult& result,
               const Progress& progress)
{
    if (request.aggregate == Aggregate::MonthlyMedian)
        MedianByYear(result);
    Solve(store, SumsOf(result.pairs), request.proxy, result);
    result.prefix = prefix;
    if (result.outcome == FitResult::Outcome::Made)
        result.report = ReportLine(prefix, request.month, request.localHour, SymbolOf(request.quantity, request.series),
                                   result.slope, result.intercept, request.proxy);
    // Called before the outcome is tested, so that a fit that failed still reports its number of
    // pairs.
    const CentredSums centred = AddQuality(result);
    if (result.outcome != FitResult::Outcome::Made)
        return;
    AddUncertainty(result, centred);
    if (request.model == Model::Quadratic)
        AddQuadratic(result, request);
    if (request.model == Model::Hysteresis)
        AddHysteresis(result);
    if (request.trend)
        AddTrend(result, request);
    if (request.bootstrap > 0)
        result.bootstrap = BootstrapByYear(result, request, request.bootstrap, request.seed, progress);
}

// The store's Slope and Intercept change only on success; after a failure they keep the values of
// the last line made.
void Solve(Store& store, const FitSums& sums, Proxy proxy, FitResult& result)
{
    SolveLine(sums, proxy, result);
    if (result.outcome == FitResult::Outcome::Made)
        store.Slope = result.slope, store.Intercept = result.intercept;
}

// Solves the normal equations from the sums. Six pairs at (100, 8.5) and six at (200, 13.5) give n
// = 12, Sx = 1800, Sxx = 300000, Sy = 132, Sxy = 21300: the denominator is 360000, the numerator
// 18000, so the slope is 0.05 and the intercept (132 − 90)/12 = 3.5.
void SolveLine(const FitSums& s, Proxy proxy, FitResult& result)
{
    using L = long double;
    if (!(s.n > 10)) {
        result.outcome = FitResult::Outcome::TooFewPairs;
        return;
    }
    // Set in advance so that each early return below leaves NoSolution together with its error;
    // WhyNotMade and ThrowIfNoSolution dereference that error unchecked.
    result.outcome = FitResult::Outcome::NoSolution;
    if (!std::isfinite(s.Sx) || !std::isfinite(s.Sxx) || !std::isfinite(s.Sy) || !std::isfinite(s.Sxy)) {
        result.error = Message("Регрессия невозможна: среди значений или потока в парах есть бесконечность, NaN "
                               "или числа, сумма которых не помещается в число с плавающей точкой");
        return;
    }
    const L denominator = L(s.n) * s.Sxx - L(s.Sx) * s.Sx;
    // This is n² times the variance of x, zero when every x is the same. Only an exact zero is
    // caught.
    if (denominator == 0) {
        result.error = Message("Регрессия невозможна: знаменатель равен нулю, все %1 значений F10.7 в парах "
                               "одинаковы (например, 0 там, где в файле потока нет этих дней)",
                               {Format("%.0f", s.n)});
        return;
    }
    const float slope = static_cast<float>((L(s.n) * s.Sxy - L(s.Sx) * s.Sy) / denominator);
    // The intercept is computed from the slope already rounded to float, so the two stored
    // coefficients belong together.
    const float intercept = static_cast<float>((L(s.Sy) - L(slope) * s.Sx) / s.n);
    if (!std::isfinite(slope) || !std::isfinite(intercept)) {
        result.error =
            Message("Регрессия невозможна: коэффициенты вне диапазона чисел (значения или поток слишком велики)");
        return;
    }
    result.outcome = FitResult::Outcome::Made;
    result.slope = slope;
    result.intercept = intercept;
    // F10.7 lines are drawn over a fixed range; another proxy has its own scale, so the ends come
    // from the pairs. They must therefore be in the result already, not just in the sums.
    double from = 65, to = 350;
    if (proxy != Proxy::F107) {
        const auto [low, high] = std::minmax_element(result.pairs.begin(), result.pairs.end(),
                                                     [](const PlotPoint& a, const PlotPoint& b) { return a.x < b.x; });
        from = low->x, to = high->x;
    }
    result.line[0] = {from, static_cast<double>(L(slope) * from + intercept)};
    result.line[1] = {to, static_cast<double>(L(slope) * to + intercept)};
}

// Works in double from the pairs and not from the float sums, while the residuals are taken about
// the reported float coefficients. The centred sums are returned for AddUncertainty to reuse, and
// are empty if no line was made.
CentredSums AddQuality(FitResult& fit)
{
    fit.n = static_cast<int>(fit.pairs.size());
    if (fit.outcome != FitResult::Outcome::Made)
        return {};
    const CentredSums c = CentredSumsOfPairs(fit.pairs);
    double residuals = 0;
    for (size_t i = 0; i < fit.pairs.size(); ++i) {
        const double e = ResidualAt(fit, i);
        residuals += e * e;
    }
    // Correlation is undefined when x or y does not vary, and is then reported as 0.
    fit.r = c.sxx > 0 && c.syy > 0 ? c.sxy / std::sqrt(c.sxx * c.syy) : 0.0;
    // A line is made only from more than ten pairs, so the divisor is at least 9.
    fit.residualSd = std::sqrt(residuals / (fit.n - 2));
    return c;
}

std::string QualityLine(const FitResult& fit)
{
    return Format("n=%d r=%.6f sd=%.6f", fit.n, fit.r, fit.residualSd) +
           (fit.noFlux > 0 ? Format(" no_flux=%d", fit.noFlux) : std::string());
}

// The month is printed as passed. FinishFit passes the 0–11 index, so January reads M00.
std::string ReportHead(const std::string& prefix, int month, int lt)
{
    return Format("%s M%02d LT%02d", prefix.c_str(), month, lt);
}

std::string ReportLine(const std::string& prefix, int month, int lt, const std::string& symbol, float slope,
                       float intercept, Proxy proxy)
{
    return Format("%s %s=%f*%s+%f", ReportHead(prefix, month, lt).c_str(), symbol.c_str(), slope, ProxyName(proxy),
                  intercept);
}

// The fit of a station whose data for the request's month are held.
static FitResult RegressHeldMonth(Store& store, const FitRequest& request, const Progress& progress = kNoProgress)
{
    FitResult result;
    // The request holds a local hour while the data are kept by UT, so the station's own UT hour
    // is worked out first.
    CollectPairs(store, request, request.station, UtHourOf(store, request.localHour, request.station), result);
    FinishFit(store, request, store.StationCode[request.station], result, progress);
    return result;
}

FitResult Regress(Store& store, const FitRequest& request, const Progress& progress, const Echo& note)
{
    // A band loads its stations itself, so it branches off before the check that the single
    // station's series is loaded.
    if (request.band)
        return RegressLatitudeBand(store, request, progress, note);
    CheckLoadedSeries(store, request.station, request.series);
    return RegressHeldMonth(store, request, progress);
}

FitResult RegressReadingMonth(Store& store, const FitRequest& request, const Echo& note)
{
    LoadSeries(store, request.station, request.month, request.series, note);
    return RegressHeldMonth(store, request);
}

// Meant for a fit that was not made: any outcome but NoSolution, Made included, is worded as too
// few pairs. ErrorCodeOf and WhyNotMadeUncounted split the cases the same way.
Message WhyNotMade(const FitResult& fit)
{
    if (fit.outcome == FitResult::Outcome::NoSolution)
        return *fit.error;
    return Message("Слишком мало пар для регрессии: %1 (нужно больше 10)", {fit.pairs.size()});
}

std::string WhyNotMadeUncounted(const FitResult& fit)
{
    return fit.outcome == FitResult::Outcome::NoSolution
               ? fit.error->Said()
               : Message("слишком мало пар для регрессии (нужно больше 10)").Said();
}

const char* ErrorCodeOf(const FitResult& fit)
{
    return fit.outcome == FitResult::Outcome::NoSolution ? "no_solution" : "too_few_pairs";
}

// Too few pairs does not throw here; a caller that treats it as an error must test the outcome
// itself.
void ThrowIfNoSolution(const FitResult& fit)
{
    if (fit.outcome == FitResult::Outcome::NoSolution)
        throw Fof2Error(*fit.error);
}

} // namespace fof2
