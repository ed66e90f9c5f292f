// fof2db — GPL-3.0-or-later
// What a researcher judges a fit by: the uncertainty of the line, the quadratic
// model of saturation, the median aggregate and the long-term trend of the
// residuals. Everything here is double precision; the line itself is the
// system's float fit and is taken as it is.
#include "fit_curves.h"
#include "fit_steps.h"

#include "store/calendar.h"
#include "store/format.h"

#include <Eigen/Dense>
#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <map>
#include <unordered_map>

namespace fof2 {

// t₀.₉₇₅ of Student's distribution with the degrees of freedom given, each
// computed once: the cells of a table ask for the same few hundred again and again.
double T975(double degrees)
{
    thread_local std::unordered_map<double, double> known;
    if (const auto it = known.find(degrees); it != known.end())
        return it->second;
    const double t = boost::math::quantile(boost::math::students_t(degrees), 0.975);
    known.emplace(degrees, t);
    return t;
}

Interval Around(double value, double halfWidth) { return {value - halfWidth, value + halfWidth}; }

LineOls Ols(const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = static_cast<double>(x.size());
    const CentredSums c = CentredSumsOf(x, y);
    LineOls fit;
    fit.sxx = c.sxx;
    fit.slope = fit.sxx > 0 ? c.sxy / fit.sxx : 0;
    fit.intercept = c.meanY - fit.slope * c.meanX;
    double sse = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double e = y[i] - (fit.intercept + fit.slope * x[i]);
        sse += e * e;
    }
    fit.sd = std::sqrt(sse / (n - 2));
    fit.se = fit.sxx > 0 ? fit.sd / std::sqrt(fit.sxx) : NAN;
    return fit;
}

namespace {

// The centred sums of n values x(i), y(i), summed in their order.
template <class X, class Y> CentredSums Centred(size_t n, X x, Y y)
{
    CentredSums c;
    for (size_t i = 0; i < n; ++i)
        c.meanX += x(i), c.meanY += y(i);
    c.meanX /= static_cast<double>(n), c.meanY /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
        const double dx = x(i) - c.meanX, dy = y(i) - c.meanY;
        c.sxx += dx * dx, c.syy += dy * dy, c.sxy += dx * dy;
    }
    return c;
}

} // namespace

CentredSums CentredSumsOf(const std::vector<double>& x, const std::vector<double>& y)
{
    return Centred(
        x.size(), [&](size_t i) { return x[i]; }, [&](size_t i) { return y[i]; });
}

CentredSums CentredSumsOfPairs(const std::vector<PlotPoint>& pairs)
{
    return Centred(
        pairs.size(), [&](size_t i) { return pairs[i].x; }, [&](size_t i) { return pairs[i].y; });
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void MedianByYear(FitResult& fit)
{
    constexpr size_t kLeast = 5; // a year with fewer pairs is left out
    struct Year {
        std::vector<double> x, y, t;
        int ut = 0;
    };
    // By station (a band's, in its order) and year: a band's median is each station's
    // own, so that which stations report in a year cannot move it.
    const std::vector<int> station = StationOfEachPair(fit);
    std::map<std::pair<int, int>, Year> years;
    for (size_t i = 0; i < fit.pairs.size(); ++i) {
        Year& y = years[{station[i], fit.sources[i].year}];
        y.x.push_back(fit.pairs[i].x);
        y.y.push_back(fit.pairs[i].y);
        y.t.push_back(TimeOf(fit.sources[i]));
        y.ut = fit.sources[i].ut;
    }
    FitResult aggregated;
    std::vector<size_t> starts;
    for (const auto& [key, y] : years) {
        while (starts.size() < fit.stationStarts.size() && static_cast<int>(starts.size()) <= key.first)
            starts.push_back(aggregated.pairs.size());
        if (y.x.size() < kLeast)
            continue;
        double mx = 0, mt = 0;
        for (size_t i = 0; i < y.x.size(); ++i)
            mx += y.x[i], mt += y.t[i];
        const double n = static_cast<double>(y.x.size());
        // The pair enters the float sums as floats, as every pair does.
        aggregated.pairs.push_back({static_cast<float>(mx / n), static_cast<float>(Median(y.y))});
        aggregated.sources.push_back({key.second, fit.sources.front().month, 0, y.ut});
        aggregated.times.push_back(mt / n);
    }
    while (starts.size() < fit.stationStarts.size()) // stations without a year of medians
        starts.push_back(aggregated.pairs.size());
    fit.pairs = std::move(aggregated.pairs);
    fit.sources = std::move(aggregated.sources);
    fit.times = std::move(aggregated.times);
    fit.stationStarts = std::move(starts);
}

void AddUncertainty(FitResult& fit, const CentredSums& c)
{
    const double n = static_cast<double>(fit.pairs.size());
    const double mx = c.meanX, sxx = c.sxx;
    const double sd = fit.residualSd, t = T975(static_cast<int>(fit.pairs.size()) - 2);
    LineUncertainty& u = fit.uncertainty;
    u.seSlope = sd / std::sqrt(sxx);
    u.seIntercept = sd * std::sqrt(1 / n + mx * mx / sxx);
    u.slopeCi95 = Around(fit.slope, t * u.seSlope);
    u.interceptCi95 = Around(fit.intercept, t * u.seIntercept);
    u.meanX = mx, u.sxx = sxx, u.t975 = t;
}

Interval LineBandAt(const FitResult& fit, double x)
{
    const LineUncertainty& u = fit.uncertainty;
    const double y = LineAt(fit, x);
    const double n = static_cast<double>(fit.pairs.size());
    return Around(y, u.t975 * fit.residualSd * std::sqrt(1 / n + (x - u.meanX) * (x - u.meanX) / u.sxx));
}

Interval TrendBandAt(const TrendFit& trend, double t)
{
    const double y = trend.intercept + trend.perDecade / 10 * t;
    return Around(y,
                  trend.t975 * trend.sd * std::sqrt(1.0 / trend.n + (t - trend.meanT) * (t - trend.meanT) / trend.stt));
}

void AddQuadratic(FitResult& fit, const FitRequest& request)
{
    const Eigen::Index n = static_cast<Eigen::Index>(fit.pairs.size());
    double m = 0;
    for (const PlotPoint& p : fit.pairs)
        m += p.x;
    m /= static_cast<double>(n);
    Eigen::MatrixXd design(n, 3);
    Eigen::VectorXd y(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double u = fit.pairs[static_cast<size_t>(i)].x - m;
        design(i, 0) = 1, design(i, 1) = u, design(i, 2) = u * u;
        y(i) = fit.pairs[static_cast<size_t>(i)].y;
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
    if (qr.rank() < 3) {
        fit.quadraticError = Message("парабола не построена: индекс принимает меньше трёх разных значений");
        return;
    }
    const Eigen::Vector3d a = qr.solve(y);
    const double sse = (y - design * a).squaredNorm();
    QuadraticFit q;
    q.sd = std::sqrt(sse / static_cast<double>(n - 3));
    q.r2 = 1 - sse / (y.array() - y.mean()).square().sum();
    // Back from centred x: c = T·a, and cov(c) = T·cov(a)·Tᵀ, which is sd²·(XᵀX)⁻¹ of the raw design.
    Eigen::Matrix3d t;
    t << 1, -m, m * m, 0, 1, -2 * m, 0, 0, 1;
    const Eigen::Vector3d c = t * a;
    const Eigen::Matrix3d covA = q.sd * q.sd * (design.transpose() * design).inverse();
    const Eigen::Matrix3d covC = t * covA * t.transpose();
    q.c0 = c(0), q.c1 = c(1), q.c2 = c(2);
    for (int i = 0; i < 3; ++i)
        q.se[i] = std::sqrt(covC(i, i));
    // The line's report head ("CODE M02 LT12"), then the parabola.
    const std::string symbol = SymbolOf(request.quantity, request.series);
    const std::string head = ReportHead(fit.prefix, request.month, request.localHour);
    const char* name = ProxyName(request.proxy);
    q.report = Format("%s %s=%e*%s^2+%f*%s+%f", head.c_str(), symbol.c_str(), q.c2, name, q.c1, name, q.c0);
    fit.quadratic = q;
}

} // namespace fof2
