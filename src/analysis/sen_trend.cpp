// fof2db — GPL-3.0-or-later
#include "sen_trend.h"

#include "trend_inference.h"

#include "store/error.h"
#include "store/format.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace fof2 {
namespace {

constexpr double kZ975 = 1.959963984540054; // the standard normal's 97.5 % quantile

int Sign(double v) { return (v > 0) - (v < 0); }

Message TooFewSenYears(size_t years)
{
    return Message("тренд Сена не вычислен: лет с %1 парами и больше %2, а нужно не меньше %3",
                   {kLeastPairsOfSenYear, static_cast<long>(years), kLeastTrendYears});
}

// The value at a 1-based position r of sorted values, linear between neighbours, r held within them.
double AtRank(const std::vector<double>& sorted, double r)
{
    r = std::clamp(r, 1.0, static_cast<double>(sorted.size()));
    const auto below = static_cast<size_t>(std::floor(r));
    const double above = below < sorted.size() ? sorted[below] : sorted[below - 1];
    return sorted[below - 1] + (r - static_cast<double>(below)) * (above - sorted[below - 1]);
}

// The sizes of the groups of equal values.
std::vector<long> TieGroups(std::vector<double> y)
{
    std::sort(y.begin(), y.end());
    std::vector<long> groups;
    for (size_t i = 0; i < y.size();) {
        size_t j = i;
        while (j < y.size() && y[j] == y[i])
            ++j;
        if (j - i > 1)
            groups.push_back(static_cast<long>(j - i));
        i = j;
    }
    return groups;
}

// Ranks from 1, equal values taking the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& v)
{
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && v[order[j]] == v[order[i]])
            ++j;
        const double mean = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
        for (size_t k = i; k < j; ++k)
            rank[order[k]] = mean;
        i = j;
    }
    return rank;
}

// Hamed and Rao's factor n/n*: 1 + 2/(n(n−1)(n−2))·Σₖ (n−k)(n−k−1)(n−k−2)·ρₖ over the
// significant lags of the ranks' biased autocorrelation; `lags` counts them.
double HamedRaoFactor(const std::vector<double>& ranks, int& lags)
{
    const size_t n = ranks.size();
    const double mean = std::accumulate(ranks.begin(), ranks.end(), 0.0) / static_cast<double>(n);
    double c0 = 0;
    for (const double r : ranks)
        c0 += (r - mean) * (r - mean);
    const double nd = static_cast<double>(n), bound = 1.96 / std::sqrt(nd);
    double sum = 0;
    lags = 0;
    for (size_t k = 1; k + 2 < n; ++k) { // past n − 3 the weight (n−k)(n−k−1)(n−k−2) is 0
        double ck = 0;
        for (size_t i = 0; i + k < n; ++i)
            ck += (ranks[i] - mean) * (ranks[i + k] - mean);
        const double rho = ck / c0;
        if (std::fabs(rho) <= bound)
            continue;
        const double m = static_cast<double>(n - k);
        sum += m * (m - 1) * (m - 2) * rho;
        ++lags;
    }
    return 1 + 2 * sum / (nd * (nd - 1) * (nd - 2));
}

} // namespace

SenTrend SenTrendOf(const std::vector<double>& t, const std::vector<double>& y)
{
    const size_t n = y.size();
    if (n < static_cast<size_t>(kLeastTrendYears))
        throw Fof2Error(TooFewSenYears(n));
    SenTrend sen{.years = static_cast<int>(n)};
    std::vector<double> slopes;
    slopes.reserve(n * (n - 1) / 2);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            slopes.push_back((y[j] - y[i]) / (t[j] - t[i]));
            sen.s += Sign(y[j] - y[i]);
        }
    std::sort(slopes.begin(), slopes.end());
    const double beta = AtRank(slopes, (static_cast<double>(slopes.size()) + 1) / 2); // the median
    const auto nd = static_cast<double>(n);
    double tieTerm = 0, tiePairs = 0;
    for (const long g : TieGroups(y)) {
        const auto gd = static_cast<double>(g);
        tieTerm += gd * (gd - 1) * (2 * gd + 5);
        tiePairs += gd * (gd - 1) / 2;
    }
    sen.varS = (nd * (nd - 1) * (2 * nd + 5) - tieTerm) / 18;
    if (!(sen.varS > 0))
        throw Fof2Error("тренд Сена не вычислен: все годовые медианы равны");
    const double pairs = nd * (nd - 1) / 2;
    sen.tau = sen.s / std::sqrt(pairs * (pairs - tiePairs));
    const double c = kZ975 * std::sqrt(sen.varS), count = static_cast<double>(slopes.size());
    sen.ci95 = {10 * AtRank(slopes, (count - c) / 2), 10 * AtRank(slopes, (count + c) / 2 + 1)};
    sen.perDecade = 10 * beta;
    std::vector<double> sortedT = t, sortedY = y;
    std::sort(sortedT.begin(), sortedT.end()), std::sort(sortedY.begin(), sortedY.end());
    sen.intercept = AtRank(sortedY, (nd + 1) / 2) - beta * AtRank(sortedT, (nd + 1) / 2);
    std::vector<double> detrended(n);
    for (size_t i = 0; i < n; ++i)
        detrended[i] = y[i] - beta * t[i];
    const double factor = HamedRaoFactor(Ranks(detrended), sen.lags);
    sen.varSCorrected = sen.varS * factor;
    if (!(factor > 0)) {
        sen.varSCorrected = sen.varS;
        sen.warnings.push_back(
            Format("Hamed-Rao factor %.3f is not positive: the variance of S is not corrected", factor));
    }
    sen.z = (sen.s - Sign(sen.s)) / std::sqrt(sen.varSCorrected);
    sen.p = std::erfc(std::fabs(sen.z) / std::sqrt(2.0));
    sen.firstYear = static_cast<int>(t.front()), sen.lastYear = static_cast<int>(t.back());
    return sen;
}

void AddSenTrend(FitResult& fit, const FitRequest&)
{
    const std::vector<double> u = ResidualsAboutModel(fit);
    std::map<int, std::vector<double>> byYear;
    for (size_t i = 0; i < u.size(); ++i)
        byYear[fit.sources[i].year].push_back(u[i]);
    std::vector<double> t, y;
    std::vector<int> years;
    for (auto& [year, values] : byYear) {
        if (values.size() < static_cast<size_t>(kLeastPairsOfSenYear))
            continue;
        std::sort(values.begin(), values.end());
        years.push_back(year);
        t.push_back(year);
        y.push_back(AtRank(values, (static_cast<double>(values.size()) + 1) / 2));
    }
    if (years.size() < static_cast<size_t>(kLeastTrendYears)) {
        fit.trendError = TooFewSenYears(years.size());
        fit.trendErrorCode = "too_few_years";
        return;
    }
    try {
        fit.sen = SenTrendOf(t, y);
        AddRecordWarnings(years, fit.sen->warnings);
    } catch (const Fof2Error& e) { // every yearly median alike
        fit.trendError = e.message;
        fit.trendErrorCode = "zero_se";
    }
}

} // namespace fof2
