// fof2db — GPL-3.0-or-later
#include "fit_curves.h"

#include "store/calendar.h"
#include "store/format.h"

#include <algorithm>

namespace fof2 {
namespace {

constexpr int kCurveSteps = 100;

// The curve of f over [from, to], where f(at) gives the band (its middle is the value).
template <class BandAt> Curve Sampled(double from, double to, BandAt bandAt)
{
    Curve curve;
    for (int i = 0; i <= kCurveSteps; ++i) {
        const double at = from + (to - from) * i / kCurveSteps;
        const Interval band = bandAt(at);
        curve.at.push_back(at);
        curve.low.push_back(band.low);
        curve.high.push_back(band.high);
    }
    return curve;
}

} // namespace

double TimeOf(const PairSource& s) { return s.year + (DayOfYear(s.year, s.month, s.day) + 0.5) / DaysInYear(s.year); }

double QuadraticAt(const QuadraticFit& q, double x) { return q.c0 + q.c1 * x + q.c2 * x * x; }

std::vector<double> PairTimes(const FitResult& fit)
{
    if (!fit.times.empty())
        return fit.times;
    std::vector<double> times;
    times.reserve(fit.sources.size());
    for (const PairSource& s : fit.sources)
        times.push_back(TimeOf(s));
    return times;
}

std::vector<int> StationOfEachPair(const FitResult& fit)
{
    std::vector<int> station(fit.pairs.size(), 0);
    for (size_t s = 0; s < fit.stationStarts.size(); ++s)
        std::fill(station.begin() + static_cast<long>(fit.stationStarts[s]), station.end(), static_cast<int>(s));
    return station;
}

Curve LineCurve(const FitResult& fit)
{
    const auto [low, high] = std::minmax_element(fit.pairs.begin(), fit.pairs.end(),
                                                 [](const PlotPoint& a, const PlotPoint& b) { return a.x < b.x; });
    Curve curve = Sampled(low->x, high->x, [&](double x) { return LineBandAt(fit, x); });
    for (double x : curve.at)
        curve.value.push_back(LineAt(fit, x));
    return curve;
}

std::vector<double> QuadraticCurve(const QuadraticFit& q, const Curve& line)
{
    std::vector<double> values;
    for (double x : line.at)
        values.push_back(QuadraticAt(q, x));
    return values;
}

Curve TrendLine(const TrendFit& trend)
{
    Curve curve = Sampled(trend.from, trend.to, [&](double t) { return TrendBandAt(trend, t); });
    for (size_t i = 0; i < curve.at.size(); ++i)
        curve.value.push_back((curve.low[i] + curve.high[i]) / 2);
    return curve;
}

std::string PairsCsv(const FitResult& fit)
{
    const bool made = fit.outcome == FitResult::Outcome::Made;
    std::string text = made ? "date,hour,value,proxy,residual\n" : "date,hour,value,proxy\n";
    for (size_t i = 0; i < fit.pairs.size(); ++i) {
        const PairSource& at = fit.sources[i];
        text += Format("%04d-%02d-%02d,%d,", at.year, at.month + 1, at.day + 1, at.ut);
        text +=
            ShortestText(static_cast<float>(fit.pairs[i].y)) + "," + ShortestText(static_cast<float>(fit.pairs[i].x));
        text += made ? Format(",%.17g\n", ResidualAt(fit, i)) : "\n";
    }
    return text;
}

} // namespace fof2
