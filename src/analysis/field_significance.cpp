// fof2db — GPL-3.0-or-later
#include "field_significance.h"

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fof2 {

// The leading negation sends a NaN estimate, a zero error and infinite degrees all to the NaN
// return, before the distribution is constructed.
double TwoSidedP(double estimate, double se, double degrees)
{
    if (!(std::isfinite(se) && se > 0 && std::isfinite(degrees) && degrees > 0 && std::isfinite(estimate)))
        return std::nan("");
    // The upper tail is taken through complement rather than as 1 − cdf, which would round a very
    // small p to zero.
    return 2 * boost::math::cdf(boost::math::complement(boost::math::students_t(degrees), std::fabs(estimate / se)));
}

std::vector<bool> BenjaminiHochberg(const std::vector<double>& p, double q)
{
    std::vector<size_t> order;
    order.reserve(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        if (!std::isnan(p[i]))
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
    const double m = static_cast<double>(order.size());
    // A rank may miss its own limit and still be rejected through a higher one, so the scan runs
    // down from m and stops at the first hit. With q = 0.05 and p = {0.03, 0.04}, rank 2 passes
    // (0.04 ≤ 0.05), and 0.03 is rejected too although it exceeds 0.025.
    size_t rejected = 0; // k: the largest rank whose p₍ₖ₎ ≤ k·q/m
    for (size_t k = order.size(); k > 0; --k)
        if (p[order[k - 1]] <= static_cast<double>(k) * q / m) {
            rejected = k;
            break;
        }
    std::vector<bool> significant(p.size(), false);
    for (size_t i = 0; i < rejected; ++i)
        significant[order[i]] = true;
    return significant;
}

Interval ClopperPearson95(int x, int n)
{
    if (n <= 0)
        return {std::nan(""), std::nan("")};
    const double k = x, all = n;
    // The ends are set directly because a beta distribution needs both parameters positive: x = 0
    // or x = n would make one of them zero.
    return {x == 0 ? 0.0 : boost::math::quantile(boost::math::beta_distribution<double>(k, all - k + 1), 0.025),
            x == n ? 1.0 : boost::math::quantile(boost::math::beta_distribution<double>(k + 1, all - k), 0.975)};
}

} // namespace fof2
