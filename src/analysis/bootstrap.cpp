// fof2db — GPL-3.0-or-later
#include "bootstrap.h"

#include "fit_curves.h"
#include "fit_steps.h"
#include "trend_inference.h"

#include <algorithm>
#include <map>
#include <random>

namespace fof2 {
namespace {

// Needs ascending, non-empty values. With 1000 of them and p = 0.025, h is 24.975, so the result
// lies 0.975 of the way from sorted[24] to sorted[25].
double Percentile(std::vector<double>& sorted, double p)
{
    const double h = (static_cast<double>(sorted.size()) - 1) * p;
    const auto low = static_cast<size_t>(h);
    // Keeps the upper neighbour in range when h falls on the last element, as it does with a
    // single value.
    const size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (h - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

// Takes its own copy, so sorting leaves the caller's order alone; callers must rule out an empty
// vector first.
Interval Percentiles95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {Percentile(values, 0.025), Percentile(values, 0.975)};
}

} // namespace

Bootstrap BootstrapByYear(const FitResult& fit, const FitRequest& request, int replicates, uint64_t seed,
                          const Progress& progress)
{
    Bootstrap result{.replicates = replicates, .seed = seed};
    // The pairs of each calendar year, with the station each is from (a band's, in order).
    const std::vector<double> times = PairTimes(fit);
    const std::vector<int> station = StationOfEachPair(fit);
    // Ordered by year, so the index drawn below means the same year on every run with one seed.
    std::map<int, std::vector<size_t>> byYear;
    for (size_t i = 0; i < fit.sources.size(); ++i)
        byYear[fit.sources[i].year].push_back(i);
    // Pointers into byYear, which must not change while replicates are drawn.
    std::vector<const std::vector<size_t>*> years;
    years.reserve(byYear.size());
    for (const auto& [year, pairs] : byYear)
        years.push_back(&pairs);
    if (years.size() < 2) { // every replicate would be the one year again: an interval of no width
        result.error = Message("бутстреп не выполнен: пары охватывают меньше двух календарных лет");
        return result;
    }

    std::mt19937_64 draw(seed);
    std::vector<double> slopes, trends;
    FitRequest refit = request;
    refit.aggregate = Aggregate::Daily; // the pairs drawn are already the fit's own (a year's median, say)
    for (int b = 0; b < replicates; ++b) {
        progress(b, replicates);
        std::vector<size_t> drawn;
        // As many draws as there are years; a year drawn twice contributes its pairs twice, and
        // the number of pairs varies between replicates.
        for (size_t k = 0; k < years.size(); ++k) {
            const auto& pairs = *years[draw() % years.size()];
            drawn.insert(drawn.end(), pairs.begin(), pairs.end());
        }
        // Drawing by year interleaves a band's stations. Grouping them again gives each station
        // one contiguous run, which the starts recorded below rely on.
        std::stable_sort(drawn.begin(), drawn.end(), [&](size_t a, size_t c) { return station[a] < station[c]; });
        FitResult r;
        int last = -1;
        for (size_t i : drawn) {
            // The start is noted before the pair is appended, so it is the index of the station's
            // first pair in the replicate.
            if (!fit.stationStarts.empty() && station[i] != last) // a band's stations stay apart
                r.stationStarts.push_back(r.pairs.size()), last = station[i];
            r.pairs.push_back(fit.pairs[i]);
            r.sources.push_back(fit.sources[i]);
            r.times.push_back(times[i]);
        }
        SolveLine(SumsOf(r.pairs), request.proxy, r);
        // A replicate without a line gives neither slope nor trend, so the intervals may rest on
        // fewer than the requested number.
        if (r.outcome != FitResult::Outcome::Made) {
            ++result.skipped;
            continue;
        }
        slopes.push_back(r.slope);
        if (request.trend) {
            // The parabola matters only to the trend; the slope kept above is the straight line's
            // under either model.
            if (request.model == Model::Quadratic)
                AddQuadratic(r, refit);
            AddTrend(r, refit, TrendJudgement::EstimateOnly);
            if (r.trend)
                trends.push_back(r.trend->perDecade);
            else
                ++result.skipped; // its line counts; a trend over one year does not
        }
    }
    if (slopes.empty()) {
        result.error = Message("бутстреп не выполнен: ни в одной выборке нет прямой");
        return result;
    }
    result.slopeCi95 = Percentiles95(slopes);
    // Kept apart from error: the slope interval already set stays valid when no replicate has a
    // trend.
    if (request.trend && trends.empty())
        result.trendError = Message("интервал тренда по бутстрепу не вычислен: ни в одной выборке нет тренда");
    else if (request.trend)
        result.trendCi95 = Percentiles95(trends);
    return result;
}

} // namespace fof2
