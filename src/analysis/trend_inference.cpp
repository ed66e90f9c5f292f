// fof2db — GPL-3.0-or-later
#include "trend_inference.h"
#include "sen_trend.h"

#include "cluster_robust.h"
#include "fit_curves.h"
#include "fit_steps.h"

#include "store/format.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace fof2 {
namespace {

using Eigen::Index;

// Each pair's calendar year, solar cycle, time and segment (a band's station when
// each has its offset, numbered from 0 among those with pairs).
struct TrendDesign {
    // These vectors and t run parallel to the fit's pairs: index i is the same pair in each.
    std::vector<int> year, cycle, segment;
    std::vector<double> t;
    // Takes the largest number plus one, which is the count only while segments are numbered from
    // 0 without gaps, as SegmentsWithPairs does.
    int Segments() const { return segment.empty() ? 0 : *std::max_element(segment.begin(), segment.end()) + 1; }
};

// ρ₁ = Σ eₜeₜ₋₁ / Σ eₜ² of the residuals in time order within each segment.
double Rho1(const TrendDesign& d, const Eigen::VectorXd& e)
{
    // Sorts indices rather than the residuals, whose order must stay that of the pairs; pairs of
    // equal time keep their order.
    std::vector<size_t> order(d.t.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return d.segment[a] != d.segment[b] ? d.segment[a] < d.segment[b] : d.t[a] < d.t[b];
    });
    double lagged = 0, squares = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const double ei = e(static_cast<Index>(order[i]));
        squares += ei * ei;
        // The last residual of one station and the first of the next are not neighbours in time,
        // so no product crosses a segment; the squares still count both. Residuals 1, 1, −1, −1 in
        // one segment give (1 − 1 + 1)/4 = 0.25.
        if (i > 0 && d.segment[order[i]] == d.segment[order[i - 1]])
            lagged += ei * e(static_cast<Index>(order[i - 1]));
    }
    return squares > 0 ? lagged / squares : 0;
}

// The Ljung–Box test of the residuals averaged by calendar year, the years present
// in calendar order, at lag min(11, Y − 2).
LjungBox YearlyAutocorrelation(const TrendDesign& d, const Eigen::VectorXd& e)
{
    // The map keeps the years sorted, which makes the means a series; a missing year leaves no
    // gap, so the years on either side of it count as lag 1.
    std::map<int, std::pair<double, int>> byYear;
    for (size_t i = 0; i < d.year.size(); ++i) {
        auto& [sum, count] = byYear[d.year[i]];
        sum += e(static_cast<Index>(i)), ++count;
    }
    std::vector<double> means;
    means.reserve(byYear.size());
    for (const auto& [year, sum] : byYear)
        means.push_back(sum.first / sum.second);
    // Eleven years are tested at lag 9, and thirteen or more at lag 11.
    return LjungBoxOf(means, std::min(11, static_cast<int>(means.size()) - 2));
}

// Takes a copy because it must sort: unique removes only neighbouring duplicates.
int DistinctCount(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return static_cast<int>(std::unique(v.begin(), v.end()) - v.begin());
}

// A clustered se per decade with its interval about the trend.
ClusterInterval IntervalOf(const Clustered& c, double perDecade)
{
    // The regression's time is in years, so an se becomes one per decade by the factor 10;
    // perDecade already has it.
    ClusterInterval out{.se = 10 * c.se, .df = c.df, .clusters = c.clusters};
    out.ci95 = Around(perDecade, T975(c.df) * out.se);
    return out;
}

// Zero is refused along with NaN and infinity, since an se of zero would give an interval of no
// width and an infinite t.
bool IsPositive(double se) { return std::isfinite(se) && se > 0; }
bool IsUsable(const ClusterInterval& c) { return IsPositive(c.se) && std::isfinite(c.df) && c.df > 0; }

// Why a trend is refused, and the JSON's word for it.
struct Refusal {
    Message why;
    const char* code;
};

Refusal ZeroSe()
{
    return {Message("тренд не вычислен: его стандартная ошибка равна нулю или не определена "
                    "(остатки не меняются со временем, или время в парах почти одно)"),
            "zero_se"};
}

// Every interval of a judged trend, or why one of them cannot be had.
std::optional<Refusal> Judge(const WithinFit& f, const TrendDesign& d, const FitRequest& request, TrendFit& trend)
{
    // Fills the trend step by step and may refuse at the end, so a refused trend is partly or
    // wholly filled; AddTrend then drops it. The order matters: the year clusters give the
    // bootstrap its start and the lag rule its count of years, and the robust choice needs both
    // the cycle and the wild intervals.
    const double n = static_cast<double>(trend.n);
    trend.rho1 = Rho1(d, f.e);
    const Clustered years = Cr2(f, d.year);
    trend.byYear = IntervalOf(years, trend.perDecade);
    trend.years = years.clusters;
    trend.cycles = DistinctCount(d.cycle);
    // Fewer than three cycles are too few clusters for this interval; byCycle then stays empty,
    // and that alone sends the choice below to the bootstrap.
    if (trend.cycles >= 3)
        trend.byCycle = IntervalOf(Cr2(f, d.cycle), trend.perDecade);
    trend.wildDraws = kWildDraws, trend.seed = request.seed;
    const WildInterval wild = WildBootstrap(f, years, kWildDraws, request.seed);
    trend.ci95Wild = {10 * wild.low, 10 * wild.high};
    trend.hacLags = request.hacLags.value_or(DriscollKraayLags(trend.years));
    // Has to precede the Driscoll–Kraay se, which too many lags would drive towards zero; a lag
    // count given in the request is checked here as well as the default.
    if (std::optional<Message> why = WhyNotTheseLags(trend.hacLags, trend.years))
        return Refusal{*why, "too_many_lags"};
    trend.seHac = 10 * DriscollKraaySe(f.influence, f.e, d.year, trend.hacLags, f.Coefficients());
    trend.ci95Hac = Around(trend.perDecade, T975(trend.years - 1) * trend.seHac);
    if (trend.byCycle) {
        trend.robustMethod = RobustMethod::Cr2Cycle;
        trend.ci95Robust = trend.byCycle->ci95, trend.seRobust = trend.byCycle->se;
    } else {
        trend.robustMethod = RobustMethod::WildYear;
        trend.ci95Robust = trend.ci95Wild;
        // The bootstrap gives an interval but no se, so one is worked back from its half-width:
        // [−0.3, 0.1] with 21 years has half-width 0.2, and 0.2/2.086 gives about 0.096. The
        // interval need not be symmetric about the trend.
        trend.seRobust = (trend.ci95Wild.high - trend.ci95Wild.low) / 2 / T975(trend.years - 1);
        trend.warnings.push_back("fewer than 3 solar cycles: cycle-to-cycle variation not allowed for");
    }
    // The number of independent pairs that would give the robust se by the ordinary formula: if
    // the robust se is twice the OLS one, 1000 pairs are worth 250.
    trend.nEff = n * (trend.se / trend.seRobust) * (trend.se / trend.seRobust);
    trend.rhoYear = YearlyAutocorrelation(d, f.e);
    AddRecordWarnings(d.year, trend.warnings);
    if (!wild.bounded)
        return Refusal{Message("тренд не вычислен: интервал дикого бутстрепа не ограничен (лет с парами слишком мало)"),
                       "unbounded_interval"};
    // One unusable se refuses the whole trend, even when the robust interval itself does not use
    // it; a missing cycle interval is no reason, as the bootstrap has taken its place.
    if (IsUsable(trend.byYear) && (!trend.byCycle || IsUsable(*trend.byCycle)) && IsPositive(trend.seHac) &&
        IsPositive(trend.seRobust))
        return std::nullopt;
    return ZeroSe();
}

// The trend's design: the flux terms (joint) and t − t̄ last; and what it is fitted to.
void DesignOf(const FitResult& fit, TrendMethod method, Model about, double meanT, Eigen::MatrixXd& z,
              Eigen::VectorXd& y)
{
    const auto n = static_cast<Index>(fit.pairs.size());
    // AddTrend counts columns by the same rule for its check of the degrees of freedom, so the two
    // must change together.
    const Index columns = method == TrendMethod::TwoStep ? 1 : about == Model::Linear ? 2 : 3;
    z.resize(n, columns);
    y.resize(n);
    // The two-step trend is fitted to what the flux model leaves over, so time is its only column;
    // the joint one is fitted to y itself beside the flux terms.
    const std::vector<double> u = method == TrendMethod::TwoStep ? ResidualsAboutModel(fit) : std::vector<double>{};
    for (Index i = 0; i < n; ++i) {
        const double x = fit.pairs[static_cast<size_t>(i)].x;
        if (columns > 1)
            z(i, 0) = x;
        if (columns > 2) // the parabola's x², or the phase's s
            z(i, 1) = about == Model::Quadratic ? x * x : fit.phases[static_cast<size_t>(i)];
        // Time stays in the last column whatever the model, and Estimate reads the slope from
        // there. Centring it makes the intercept the level at the mean time and not at year 0.
        z(i, columns - 1) = fit.times[static_cast<size_t>(i)] - meanT;
        y(i) = method == TrendMethod::TwoStep ? u[static_cast<size_t>(i)] : fit.pairs[static_cast<size_t>(i)].y;
    }
}

// The estimate, its OLS se and the trend line, from the within fit.
void Estimate(const WithinFit& f, TrendMethod method, Model about, TrendFit& trend)
{
    // The last coefficient is the trend, whatever stands before it.
    const Index q = f.z.cols();
    const double slope = f.beta(q - 1);
    const int df = trend.n - f.Coefficients();
    trend.perDecade = 10 * slope;
    trend.sd = std::sqrt(f.Sse() / df);
    trend.se = 10 * trend.sd * std::sqrt(f.bread(q - 1, q - 1));
    trend.t975 = T975(df);
    trend.stt = f.z.col(q - 1).squaredNorm();
    // The pairs' mean of each regressor and of y, over the segments.
    Eigen::RowVectorXd means = Eigen::RowVectorXd::Zero(q + 1);
    // Weighting by segment size turns the segment means into the mean over all pairs: means 2 and
    // 6 of 30 and 10 pairs give (60 + 60)/40 = 3. Column q, after the regressors, holds the mean
    // of y.
    for (size_t s = 0; s < f.segmentSize.size(); ++s)
        means += f.segmentMeans.row(static_cast<Index>(s)) * f.segmentSize[s] / trend.n;
    // Here y is a residual, so atMid is the mean residual and the intercept is that of the line at
    // t = 0.
    if (method == TrendMethod::TwoStep) {
        trend.atMid = means(q);
        trend.intercept = trend.atMid - slope * trend.meanT;
        return;
    }
    // The mean intercept a, and the model at the mean flux and t̄.
    const double a = means(q) - (means.head(q) * f.beta).value();
    const double meanX = means(0);
    // The parabola is taken at the mean flux, so it squares meanX and does not use means(1), the
    // mean of x²: for fluxes 100 and 200 these are 22500 and 25000.
    trend.atMid = a + f.beta(0) * meanX +
                  (q < 3                       ? 0
                   : about == Model::Quadratic ? f.beta(1) * meanX * meanX
                                               : f.beta(1) * means(1)); // at the mean phase
    trend.intercept = -slope * trend.meanT;                             // the residuals' line: d·(t − t̄)
    // With several segments each has its own intercept, and no single set of coefficients
    // describes the fit, so they stay empty. Otherwise the order is a, the flux terms, then the
    // slope per year of t − t̄.
    if (f.segmentSize.size() == 1) {
        trend.coefficients = {a};
        trend.coefficients.insert(trend.coefficients.end(), f.beta.data(), f.beta.data() + q);
    }
}

// The level a trend changes: mean(y), or for a departure (whose mean is near zero)
// the mean model foF2.
double LevelOf(const FitResult& fit, Quantity quantity)
{
    // With no model pairs the level is NaN, which PercentOfLevel turns into no percentage.
    if (InfoOf(quantity).fromModel)
        return fit.modelPairs > 0 ? fit.modelSum / fit.modelPairs : NAN;
    double level = 0;
    for (const PlotPoint& p : fit.pairs)
        level += p.y / static_cast<double>(fit.pairs.size());
    return level;
}

// The trend in per cent of that level; none for rfof2, already in per cent.
std::optional<double> PercentOfLevel(Quantity quantity, double perDecade, double level)
{
    // Written as a negation so that a NaN level is refused too. A trend of −0.08 per decade at
    // level 8 gives −1 %.
    if (quantity == Quantity::RFoF2 || !(level > 0))
        return std::nullopt;
    return 100 * perDecade / level;
}

// Why the pairs cannot carry a trend: the time must vary between years within a
// segment, and degrees of freedom must be left after the coefficients.
std::optional<Message> WhyNoTrendDesign(const TrendDesign& d, int coefficients)
{
    // Each segment has its own offset, which absorbs any difference between stations. Two stations
    // with pairs in one year each, say 1965 and 1985, therefore cover two years but say nothing of
    // a trend, and are refused.
    std::map<int, std::set<int>> yearsOfSegment;
    for (size_t i = 0; i < d.year.size(); ++i)
        yearsOfSegment[d.segment[i]].insert(d.year[i]);
    const bool spans = std::any_of(yearsOfSegment.begin(), yearsOfSegment.end(),
                                   [](const auto& segment) { return segment.second.size() >= 2; });
    if (!spans)
        return Message("тренд не вычислен: пары ни одной станции полосы не охватывают двух календарных лет");
    const int n = static_cast<int>(d.year.size());
    // At least one degree of freedom must be left, because the residual variance is divided by it.
    if (n - coefficients < 1)
        return Message("тренд не вычислен: пар %1, а коэффициентов тренда %2, степеней свободы не осталось",
                       {n, coefficients});
    return std::nullopt;
}

// Each pair's station among the band's stations that have pairs, numbered from 0.
std::vector<int> SegmentsWithPairs(const FitResult& fit)
{
    // Numbers go by first appearance: stations 4, 4, 2, 4 become 0, 0, 1, 0. A station without
    // pairs gets no number, which would otherwise be an empty segment.
    std::vector<int> station = StationOfEachPair(fit);
    std::map<int, int> number;
    for (int s : station)
        number.try_emplace(s, static_cast<int>(number.size()));
    for (int& s : station)
        s = number[s];
    return station;
}

// Records the reason and leaves fit.trend alone; callers return at once, so that a refused trend
// is not stored.
void Refuse(FitResult& fit, Message why, const char* code)
{
    fit.trendError = std::move(why);
    fit.trendErrorCode = code;
}

} // namespace

// month is an index 0–11, while the table holds 1–12, hence the − 1 in the comparison. For cycle
// 24, December 2008 gives 2008·12 + 11 on both sides and belongs to it; November still falls in
// 23.
int SolarCycleOf(int year, int month)
{
    struct Start {
        int cycle, year, month; // month 1–12
    };
    // Newest first, because the first start not later than the date wins. Dates before the last
    // entry all get 18, however early.
    static constexpr Start kStarts[] = {{25, 2019, 12}, {24, 2008, 12}, {23, 1996, 8}, {22, 1986, 9},
                                        {21, 1976, 3},  {20, 1964, 10}, {19, 1954, 4}};
    for (const Start& s : kStarts)
        if (year * 12 + month >= s.year * 12 + s.month - 1)
            return s.cycle;
    return 18;
}

// The lag equal to the number of years is already refused: 11 years allow at most 10 lags.
std::optional<Message> WhyNotTheseLags(int lags, int years)
{
    if (lags < years)
        return std::nullopt;
    return Message("тренд не вычислен: лагов Дрисколла–Краая %1, а лет с парами %2; лагов должно быть меньше, "
                   "чем лет, иначе сумма оценок по годам, равная нулю, сводит ошибку к нулю",
                   {lags, years});
}

// years holds one entry per pair, with repeats, and must not be empty, since the extremes are
// dereferenced.
void AddRecordWarnings(const std::vector<int>& years, std::vector<std::string>& warnings)
{
    // Span and count are judged apart: 1960 to 1981 is 22 years inclusive and passes the first
    // test, yet with only 8 of those years present it gets the second warning.
    const auto [first, last] = std::minmax_element(years.begin(), years.end());
    if (*last - *first + 1 < 22)
        warnings.push_back("span shorter than two solar cycles (22 years)");
    if (DistinctCount(years) < 12)
        warnings.push_back("fewer than 12 years: little power");
}

// Needs 1 ≤ lags < series size: chi-squared wants positive degrees of freedom, and n − k is a
// divisor. The series 1, 2, 3, 4 at lag 1 has c0 = 5, c1 = 1.25 and r = 0.25, so Q = 4·6·0.0625/3
// = 0.5.
LjungBox LjungBoxOf(const std::vector<double>& series, int lags)
{
    const double n = static_cast<double>(series.size());
    const double mean = std::accumulate(series.begin(), series.end(), 0.0) / n;
    double c0 = 0;
    for (double v : series)
        c0 += (v - mean) * (v - mean);
    LjungBox test{.lags = lags};
    for (int k = 1; k <= lags; ++k) {
        double ck = 0;
        for (size_t t = static_cast<size_t>(k); t < series.size(); ++t)
            ck += (series[t] - mean) * (series[t - static_cast<size_t>(k)] - mean);
        // A constant series has no variance; its correlations are taken as 0, which gives Q = 0
        // and p = 1.
        const double r = c0 > 0 ? ck / c0 : 0;
        test.q += r * r / (n - k);
    }
    test.q *= n * (n + 2);
    // The complement computes the upper tail directly, so a very small p is not lost in
    // subtracting from 1.
    test.p = boost::math::cdf(boost::math::complement(boost::math::chi_squared(lags), test.q));
    return test;
}

// Goes by the model the fit holds, not by the one requested; the result runs parallel to
// fit.pairs.
std::vector<double> ResidualsAboutModel(const FitResult& fit)
{
    std::vector<double> u;
    u.reserve(fit.pairs.size());
    for (size_t i = 0; i < fit.pairs.size(); ++i)
        u.push_back(fit.quadratic    ? fit.pairs[i].y - QuadraticAt(*fit.quadratic, fit.pairs[i].x)
                    : fit.hysteresis ? fit.pairs[i].y - (fit.hysteresis->a + fit.hysteresis->b * fit.pairs[i].x +
                                                         fit.hysteresis->c * fit.phases[i])
                                     : ResidualAt(fit, i));
    return u;
}

// Leaves either fit.trend or a trendError with its code. The cheap checks come first, then the
// design and its rank, then the estimate, and only for a judged trend the intervals. Sen's method
// goes its own way from the start.
void AddTrend(FitResult& fit, const FitRequest& request, TrendJudgement judgement)
{
    if (request.trendMethod == TrendMethod::Sen)
        return AddSenTrend(fit, request);
    // Stored in the fit before any check, because DesignOf reads them from there; a refusal later
    // on leaves them set.
    fit.times = PairTimes(fit);
    TrendDesign d;
    d.t = fit.times;
    d.year.reserve(fit.sources.size());
    d.cycle.reserve(fit.sources.size());
    for (const PairSource& s : fit.sources)
        d.year.push_back(s.year), d.cycle.push_back(SolarCycleOf(s.year, s.month));
    const int years = DistinctCount(d.year);
    if (years < 2)
        return Refuse(fit, Message("тренд не вычислен: пары охватывают меньше двух календарных лет"), "too_few_years");
    // An estimate alone needs just two years, the least that gives a slope; the larger minimum
    // applies when intervals are to be made.
    if (judgement == TrendJudgement::Judged && years < kLeastTrendYears)
        return Refuse(fit,
                      Message("тренд не вычислен: лет с парами %1, а нужно не меньше %2", {years, kLeastTrendYears}),
                      "too_few_years");
    // A requested parabola or hysteresis counts only if the fit has its coefficients; otherwise
    // the trend is made about the straight line.
    const Model about = request.model == Model::Quadratic && fit.quadratic     ? Model::Quadratic
                        : request.model == Model::Hysteresis && fit.hysteresis ? Model::Hysteresis
                                                                               : Model::Linear;
    const bool offsets = request.band && !request.pooled && !fit.stationStarts.empty();
    // Without offsets all pairs lie in segment 0 and share one intercept, even when they come from
    // several stations.
    d.segment = offsets ? SegmentsWithPairs(fit) : std::vector<int>(fit.pairs.size(), 0);
    const int columns = request.trendMethod == TrendMethod::TwoStep ? 1 : about == Model::Linear ? 2 : 3;
    // Each segment costs one intercept besides the columns: three stations with a joint linear
    // model take 3 + 2 = 5 coefficients.
    if (const std::optional<Message> why = WhyNoTrendDesign(d, d.Segments() + columns))
        return Refuse(fit, *why, "degenerate_design");
    TrendFit trend;
    trend.method = request.trendMethod;
    trend.about = about;
    trend.n = static_cast<int>(fit.pairs.size());
    trend.meanT = std::accumulate(fit.times.begin(), fit.times.end(), 0.0) / trend.n;
    Eigen::MatrixXd z;
    Eigen::VectorXd y;
    DesignOf(fit, request.trendMethod, about, trend.meanT, z, y);
    const WithinFit f = FitWithin(z, y, d.segment);
    // Flux that is constant, or that moves exactly with time, passes the counts above and is
    // caught only here.
    if (!f.fullRank)
        return Refuse(fit,
                      Message("тренд не вычислен: поток в парах не меняется или меняется вместе со временем, "
                              "тренд от него не отделить"),
                      "degenerate_design");
    Estimate(f, request.trendMethod, about, trend);
    trend.ci95 = Around(trend.perDecade, trend.t975 * trend.se);
    if (request.band) {
        // With a single segment the count comes from the fit's own stations, since pooled stations
        // all share segment 0.
        trend.stations = d.Segments() > 1 ? d.Segments() : static_cast<int>(fit.stationStarts.size());
        trend.offsets = offsets;
    }
    // Leaves before the bootstrap and the other intervals; the level, the per cent and the time
    // range are not set on this path either.
    if (judgement == TrendJudgement::EstimateOnly) {
        fit.trend = trend;
        return;
    }
    if (request.trendMethod == TrendMethod::TwoStep) { // the flux takes the part of the trend it shares with time
        std::vector<double> x;
        x.reserve(fit.pairs.size());
        for (const PlotPoint& p : fit.pairs)
            x.push_back(p.x);
        const CentredSums c = CentredSumsOf(x, fit.times);
        // The squared correlation of flux and time, taken as 0 when either does not vary. About a
        // straight line in flux the two-step slope is 1 − r² of the joint one: r² = 0.2 leaves 0.8
        // of it.
        trend.r2FluxTime = c.sxx > 0 && c.syy > 0 ? c.sxy * c.sxy / (c.sxx * c.syy) : 0;
    }
    const auto [low, high] = std::minmax_element(fit.times.begin(), fit.times.end());
    trend.from = *low, trend.to = *high;
    trend.level = LevelOf(fit, request.quantity);
    trend.perDecadePercent = PercentOfLevel(request.quantity, trend.perDecade, trend.level);
    // Residuals of rounding only (a constant series) have no se to judge by.
    const std::optional<Refusal> unjudged =
        trend.sd > 1e-12 * std::max(1.0, y.cwiseAbs().maxCoeff()) ? Judge(f, d, request, trend) : ZeroSe();
    // Added after Judge, so it follows the warnings on the record in the list.
    if (trend.r2FluxTime && *trend.r2FluxTime > 0.05)
        trend.warnings.push_back(Format("two-step trend shrunk by its attenuation %.2f (flux and time share "
                                        "r2 %.2f); --trend=joint is not",
                                        1 - *trend.r2FluxTime, *trend.r2FluxTime));
    // The whole local trend is dropped here, its estimate included; the fit keeps only the reason.
    if (unjudged)
        return Refuse(fit, unjudged->why, unjudged->code);
    fit.trend = trend;
}

const char* RobustMethodName(RobustMethod method)
{
    return method == RobustMethod::Cr2Cycle ? "CR2 by solar cycle" : "wild bootstrap by year";
}

// byCycle is dereferenced on the strength of Judge, which sets Cr2Cycle only when that interval
// exists; a trend that was only estimated should not be passed here.
std::string RobustTrendText(const TrendFit& trend)
{
    std::string text = Format("robust95=[%f, %f] %s, ", trend.ci95Robust.low, trend.ci95Robust.high,
                              RobustMethodName(trend.robustMethod));
    text += trend.robustMethod == RobustMethod::Cr2Cycle
                ? Format("cycles=%d, df=%.2f", trend.byCycle->clusters, trend.byCycle->df)
                : Format("G=%d, B=%d", trend.years, trend.wildDraws);
    for (const std::string& warning : trend.warnings)
        text += "; " + warning;
    return text;
}

// The cycle interval is left out when there were too few cycles; the seed is cast to match %llu on
// every platform.
std::string OtherTrendIntervalsText(const TrendFit& trend)
{
    std::string text = Format("cluster95=[%f, %f] CR2 by year, G=%d, df=%.2f", trend.byYear.ci95.low,
                              trend.byYear.ci95.high, trend.byYear.clusters, trend.byYear.df);
    if (trend.byCycle)
        text += Format("; cycle95=[%f, %f]", trend.byCycle->ci95.low, trend.byCycle->ci95.high);
    text += Format("; wild95=[%f, %f] B=%d seed=%llu; hac95=[%f, %f] Driscoll-Kraay, L=%d years", trend.ci95Wild.low,
                   trend.ci95Wild.high, trend.wildDraws, static_cast<unsigned long long>(trend.seed), trend.ci95Hac.low,
                   trend.ci95Hac.high, trend.hacLags);
    return text;
}

} // namespace fof2
