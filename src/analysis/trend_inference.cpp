// fof2db — GPL-3.0-or-later
#include "trend_inference.h"

#include "fit_curves.h"
#include "fit_steps.h"

#include "store/format.h"

#include <Eigen/Dense>
#include <boost/math/distributions/chi_squared.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace fof2 {
namespace {

// A trend fit to be judged: its design (the trend's own column last), residuals,
// and for each pair its time, calendar year and segment (a band's station when
// each has its offset; lags are taken within a segment only).
struct TrendDesign {
    Eigen::MatrixXd X;
    Eigen::VectorXd e;
    std::vector<double> t;
    std::vector<int> year, segment;
    int k = 2; // coefficients of the fit, for the small-sample factors
};

// The pairs in time order within each segment.
std::vector<size_t> TimeOrder(const TrendDesign& d)
{
    std::vector<size_t> order(d.t.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return d.segment[a] != d.segment[b] ? d.segment[a] < d.segment[b] : d.t[a] < d.t[b];
    });
    return order;
}

double Rho1(const TrendDesign& d, const std::vector<size_t>& order)
{
    double lagged = 0, squares = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        squares += d.e(static_cast<Eigen::Index>(order[i])) * d.e(static_cast<Eigen::Index>(order[i]));
        if (i > 0 && d.segment[order[i]] == d.segment[order[i - 1]])
            lagged += d.e(static_cast<Eigen::Index>(order[i])) * d.e(static_cast<Eigen::Index>(order[i - 1]));
    }
    return squares > 0 ? lagged / squares : 0;
}

// The Ljung–Box test of the trend fit's residuals averaged by calendar year, the
// years present in calendar order, at lag min(11, Y − 2); none under six years.
std::optional<LjungBox> YearlyAutocorrelation(const TrendDesign& d)
{
    std::map<int, std::pair<double, int>> byYear;
    for (size_t i = 0; i < d.year.size(); ++i) {
        auto& [sum, count] = byYear[d.year[i]];
        sum += d.e(static_cast<Eigen::Index>(i)), ++count;
    }
    if (byYear.size() < 6)
        return std::nullopt;
    std::vector<double> means;
    means.reserve(byYear.size());
    for (const auto& [year, sum] : byYear)
        means.push_back(sum.first / sum.second);
    return LjungBoxOf(means, std::min(11, static_cast<int>(means.size()) - 2));
}

// The se of the last coefficient from the sandwich bread·meat·bread.
double LastSe(const Eigen::MatrixXd& bread, const Eigen::MatrixXd& meat, double factor)
{
    const Eigen::MatrixXd v = bread * meat * bread * factor;
    const Eigen::Index last = v.rows() - 1;
    return std::sqrt(std::max(0.0, v(last, last)));
}

void Judge(const TrendDesign& d, const FitRequest& request, TrendFit& trend)
{
    const Eigen::Index n = d.X.rows(), p = d.X.cols();
    const double nd = static_cast<double>(n);
    const Eigen::MatrixXd bread = (d.X.transpose() * d.X).inverse();
    Eigen::MatrixXd scores(n, p); // xᵢ·eᵢ
    for (Eigen::Index i = 0; i < n; ++i)
        scores.row(i) = d.X.row(i) * d.e(i);
    const std::vector<size_t> order = TimeOrder(d);

    trend.rho1 = Rho1(d, order);

    // Newey–West.
    const int lags = request.hacLags.value_or(static_cast<int>(std::floor(4 * std::pow(nd / 100, 2.0 / 9))));
    Eigen::MatrixXd ordered(n, p); // the scores in time order
    for (Eigen::Index i = 0; i < n; ++i)
        ordered.row(i) = scores.row(static_cast<Eigen::Index>(order[static_cast<size_t>(i)]));
    Eigen::MatrixXd hac = scores.transpose() * scores;
    for (int l = 1; l <= lags && l < n; ++l) {
        const double w = 1 - static_cast<double>(l) / (lags + 1);
        // Pairs l apart in time, within one segment: Σ gᵢ gᵢ₋ₗᵀ over them.
        Eigen::VectorXd same(n - l);
        for (Eigen::Index i = l; i < n; ++i)
            same(i - l) = d.segment[order[static_cast<size_t>(i)]] == d.segment[order[static_cast<size_t>(i - l)]];
        const Eigen::MatrixXd lagged =
            ordered.bottomRows(n - l).transpose() * (same.asDiagonal() * ordered.topRows(n - l));
        hac += w * (lagged + lagged.transpose());
    }
    trend.hacLags = lags;
    trend.seHac = 10 * LastSe(bread, hac, nd / (nd - d.k));
    trend.ci95Hac = Around(trend.perDecade, T975(static_cast<int>(n) - d.k) * trend.seHac);

    // Clustered by calendar year.
    std::map<int, Eigen::RowVectorXd> sums;
    for (Eigen::Index i = 0; i < n; ++i) {
        auto [it, added] = sums.try_emplace(d.year[static_cast<size_t>(i)], Eigen::RowVectorXd::Zero(p));
        it->second += scores.row(i);
    }
    Eigen::MatrixXd meat = Eigen::MatrixXd::Zero(p, p);
    for (const auto& [year, sum] : sums)
        meat += sum.transpose() * sum;
    const double g = static_cast<double>(sums.size());
    trend.clusters = static_cast<int>(sums.size());
    trend.seCluster = 10 * LastSe(bread, meat, g / (g - 1) * (nd - 1) / (nd - d.k));
    trend.ci95Cluster = Around(trend.perDecade, T975(trend.clusters - 1) * trend.seCluster);

    trend.years = trend.clusters;
    trend.ci95Robust = trend.RobustIsCluster() ? trend.ci95Cluster : trend.ci95Hac;
    // The design effect the robust se implies.
    const double seRobust = trend.RobustIsCluster() ? trend.seCluster : trend.seHac;
    trend.nEff = nd * (trend.se / seRobust) * (trend.se / seRobust);
    trend.rhoYear = YearlyAutocorrelation(d);
    const int span = sums.rbegin()->first - sums.begin()->first + 1;
    if (span < 22)
        trend.warnings.push_back("span shorter than two solar cycles (22 years)");
    if (trend.years < 12)
        trend.warnings.push_back("fewer than 12 years: little power");
    if (!trend.RobustIsCluster())
        trend.warnings.push_back("fewer than 6 years: cluster interval not used");
}

double MeanOf(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// y about the chosen model: the reported float line, or the parabola beside it.
std::vector<double> ResidualsAboutModel(const FitResult& fit)
{
    std::vector<double> u;
    for (size_t i = 0; i < fit.pairs.size(); ++i)
        u.push_back(fit.quadratic ? fit.pairs[i].y - QuadraticAt(*fit.quadratic, fit.pairs[i].x) : ResidualAt(fit, i));
    return u;
}

void TwoStep(const FitResult& fit, bool offsets, TrendDesign& d, TrendFit& trend)
{
    const std::vector<double> u = ResidualsAboutModel(fit);
    const size_t n = u.size();
    const Eigen::Index rows = static_cast<Eigen::Index>(n);
    trend.n = static_cast<int>(n);
    for (double t : fit.times)
        trend.meanT += t / trend.n;
    if (!offsets) {
        const LineOls ols = Ols(fit.times, u);
        trend.perDecade = 10 * ols.slope;
        trend.se = 10 * ols.se;
        trend.t975 = T975(trend.n - 2);
        trend.intercept = ols.intercept, trend.sd = ols.sd, trend.stt = ols.sxx;
        d.X.resize(rows, 2);
        d.e.resize(rows);
        for (size_t i = 0; i < n; ++i) {
            // Centred time: the slope's sandwich is the same, with fewer digits lost to t ≈ 2000.
            d.X(static_cast<Eigen::Index>(i), 0) = 1, d.X(static_cast<Eigen::Index>(i), 1) = fit.times[i] - trend.meanT;
            d.e(static_cast<Eigen::Index>(i)) = u[i] - (ols.intercept + ols.slope * fit.times[i]);
        }
        d.k = 2;
        trend.atMid = ols.intercept + ols.slope * trend.meanT;
        return;
    }
    // Within each station: u and t less the station's means, the slope through the origin.
    const int stations = d.segment.empty() ? 1 : *std::max_element(d.segment.begin(), d.segment.end()) + 1;
    std::vector<double> su(static_cast<size_t>(stations)), st(static_cast<size_t>(stations)), count(su.size());
    for (size_t i = 0; i < n; ++i) {
        const auto s = static_cast<size_t>(d.segment[i]);
        su[s] += u[i], st[s] += fit.times[i], ++count[s];
    }
    std::vector<double> du(n), dt(n);
    double stt = 0, sut = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto s = static_cast<size_t>(d.segment[i]);
        du[i] = u[i] - su[s] / count[s], dt[i] = fit.times[i] - st[s] / count[s];
        stt += dt[i] * dt[i], sut += dt[i] * du[i];
    }
    const double slope = stt > 0 ? sut / stt : 0;
    d.X.resize(rows, 1);
    d.e.resize(rows);
    double sse = 0;
    for (size_t i = 0; i < n; ++i) {
        d.X(static_cast<Eigen::Index>(i), 0) = dt[i];
        d.e(static_cast<Eigen::Index>(i)) = du[i] - slope * dt[i];
        sse += d.e(static_cast<Eigen::Index>(i)) * d.e(static_cast<Eigen::Index>(i));
    }
    d.k = stations + 1;
    const int df = trend.n - d.k;
    trend.sd = std::sqrt(sse / df);
    trend.perDecade = 10 * slope;
    trend.se = 10 * trend.sd / std::sqrt(stt);
    trend.t975 = T975(df);
    trend.stt = stt;
    trend.atMid = MeanOf(u);
    trend.intercept = trend.atMid - slope * trend.meanT;
    trend.stations = stations;
    trend.offsets = true;
}

void Joint(const FitResult& fit, bool quadratic, TrendDesign& d, TrendFit& trend)
{
    const size_t n = fit.pairs.size();
    const Eigen::Index rows = static_cast<Eigen::Index>(n), cols = quadratic ? 4 : 3;
    trend.n = static_cast<int>(n);
    for (double t : fit.times)
        trend.meanT += t / trend.n;
    d.X.resize(rows, cols);
    Eigen::VectorXd y(rows);
    double meanX = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto r = static_cast<Eigen::Index>(i);
        const double x = fit.pairs[i].x;
        d.X(r, 0) = 1, d.X(r, 1) = x;
        if (quadratic)
            d.X(r, 2) = x * x;
        d.X(r, cols - 1) = fit.times[i] - trend.meanT;
        y(r) = fit.pairs[i].y;
        meanX += x / static_cast<double>(n);
    }
    const Eigen::VectorXd beta = d.X.colPivHouseholderQr().solve(y);
    d.e = y - d.X * beta;
    d.k = static_cast<int>(cols);
    const int df = trend.n - d.k;
    trend.sd = std::sqrt(d.e.squaredNorm() / df);
    const Eigen::MatrixXd cov = trend.sd * trend.sd * (d.X.transpose() * d.X).inverse();
    const double slope = beta(cols - 1);
    trend.perDecade = 10 * slope;
    trend.se = 10 * std::sqrt(cov(cols - 1, cols - 1));
    trend.t975 = T975(df);
    trend.stt = d.X.col(cols - 1).squaredNorm();
    trend.intercept = -slope * trend.meanT; // the residuals' line: d·(t − t̄)
    trend.atMid = beta(0) + beta(1) * meanX + (quadratic ? beta(2) * meanX * meanX : 0);
    trend.coefficients.assign(beta.data(), beta.data() + beta.size());
}

// The level a trend changes: mean(y), or for a departure (whose mean is near zero)
// the mean model foF2.
double LevelOf(const FitResult& fit, Quantity quantity)
{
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
    if (quantity == Quantity::RFoF2 || !(level > 0))
        return std::nullopt;
    return 100 * perDecade / level;
}

bool IsPositive(double se) { return std::isfinite(se) && se > 0; }

// Why the pairs cannot carry a trend: the time must vary between years within a
// segment (a band's station, when each has its offset), and degrees of freedom
// must be left after the coefficients.
std::optional<Message> WhyNoTrendDesign(const TrendDesign& d, bool offsets, bool quadratic, TrendMethod method)
{
    std::map<int, std::set<int>> yearsOfSegment;
    for (size_t i = 0; i < d.year.size(); ++i)
        yearsOfSegment[d.segment[i]].insert(d.year[i]);
    const bool spans = std::any_of(yearsOfSegment.begin(), yearsOfSegment.end(),
                                   [](const auto& segment) { return segment.second.size() >= 2; });
    if (!spans)
        return Message("тренд не вычислен: пары ни одной станции полосы не охватывают двух календарных лет");
    const int k = offsets                        ? yearsOfSegment.rbegin()->first + 2 // an intercept a station
                  : method == TrendMethod::Joint ? (quadratic ? 4 : 3)
                                                 : 2;
    const int n = static_cast<int>(d.year.size());
    if (n - k < 1)
        return Message("тренд не вычислен: пар %1, а коэффициентов тренда %2, степеней свободы не осталось", {n, k});
    return std::nullopt;
}

} // namespace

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
        const double r = c0 > 0 ? ck / c0 : 0;
        test.q += r * r / (n - k);
    }
    test.q *= n * (n + 2);
    test.p = boost::math::cdf(boost::math::complement(boost::math::chi_squared(lags), test.q));
    return test;
}

void AddTrend(FitResult& fit, const FitRequest& request)
{
    fit.times = PairTimes(fit);
    std::set<int> years;
    for (const PairSource& s : fit.sources)
        years.insert(s.year);
    if (years.size() < 2) {
        fit.trendError = Message("тренд не вычислен: пары охватывают меньше двух календарных лет");
        return;
    }
    const bool quadratic = request.model == Model::Quadratic && fit.quadratic;
    const bool offsets =
        request.band && !request.pooled && request.trendMethod == TrendMethod::TwoStep && !fit.stationStarts.empty();
    TrendDesign d;
    d.t = fit.times;
    for (const PairSource& s : fit.sources)
        d.year.push_back(s.year);
    d.segment = offsets ? StationOfEachPair(fit) : std::vector<int>(fit.pairs.size(), 0);
    if (const std::optional<Message> why = WhyNoTrendDesign(d, offsets, quadratic, request.trendMethod)) {
        fit.trendError = why;
        return;
    }
    TrendFit trend;
    trend.method = request.trendMethod;
    trend.about = quadratic ? Model::Quadratic : Model::Linear;
    if (request.trendMethod == TrendMethod::Joint)
        Joint(fit, quadratic, d, trend);
    else
        TwoStep(fit, offsets, d, trend);
    if (request.trendMethod == TrendMethod::TwoStep) { // the flux takes the part of the trend it shares with time
        std::vector<double> x;
        x.reserve(fit.pairs.size());
        for (const PlotPoint& p : fit.pairs)
            x.push_back(p.x);
        const CentredSums c = CentredSumsOf(x, fit.times);
        trend.r2FluxTime = c.sxx > 0 && c.syy > 0 ? c.sxy * c.sxy / (c.sxx * c.syy) : 0;
    }
    if (request.band)
        trend.stations = trend.stations ? trend.stations : static_cast<int>(fit.stationStarts.size());
    trend.ci95 = Around(trend.perDecade, trend.t975 * trend.se);
    const auto [low, high] = std::minmax_element(fit.times.begin(), fit.times.end());
    trend.from = *low, trend.to = *high;
    trend.level = LevelOf(fit, request.quantity);
    trend.perDecadePercent = PercentOfLevel(request.quantity, trend.perDecade, trend.level);
    Judge(d, request, trend);
    if (trend.r2FluxTime && *trend.r2FluxTime > 0.05)
        trend.warnings.push_back(Format("two-step trend shrunk by its attenuation %.2f (flux and time share "
                                        "r2 %.2f); --trend=joint is not",
                                        1 - *trend.r2FluxTime, *trend.r2FluxTime));
    if (!IsPositive(trend.se) || !IsPositive(trend.seHac) || !IsPositive(trend.seCluster)) {
        fit.trendError = Message("тренд не вычислен: его стандартная ошибка равна нулю или не определена "
                                 "(остатки не меняются со временем, или время в парах почти одно)");
        return;
    }
    fit.trend = trend;
}

std::string RobustTrendText(const TrendFit& trend)
{
    std::string text = trend.RobustIsCluster() ? Format("robust95=[%f, %f] cluster by year, G=%d", trend.ci95Robust.low,
                                                        trend.ci95Robust.high, trend.clusters)
                                               : Format("robust95=[%f, %f] Newey-West, L=%d", trend.ci95Robust.low,
                                                        trend.ci95Robust.high, trend.hacLags);
    for (const std::string& warning : trend.warnings)
        text += "; " + warning;
    return text;
}

} // namespace fof2
