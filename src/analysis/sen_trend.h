// fof2db — GPL-3.0-or-later
// A trend without a model of the noise: Theil–Sen's slope of the yearly
// medians, with its 95 % interval from Kendall's S (Gilbert 1987, Statistical
// Methods for Environmental Pollution Monitoring, ch. 16), tested by
// Mann–Kendall with the variance of S corrected for the autocorrelation of the
// ranks (Hamed & Rao 1998, J. Hydrol. 204, 182).
//   - the series: the yearly medians of the residuals about the chosen model
//     against the calendar year, a year of fewer than five pairs left out;
//   - slope β: the median of (yⱼ − yᵢ)/(tⱼ − tᵢ) over the pairs i < j; the line's
//     intercept median(y) − β·median(t) (Conover 1980, Practical Nonparametric Statistics);
//   - S = Σᵢ<ⱼ sgn(yⱼ − yᵢ); var S = [n(n−1)(2n+5) − Σ tₖ(tₖ−1)(2tₖ+5)]/18, tₖ the sizes of the groups of ties;
//   - τ (Kendall's τ-b, the years being distinct) = S/√(N₀·(N₀ − Σ tₖ(tₖ−1)/2)), N₀ = n(n−1)/2;
//   - the interval: C = z₀.₉₇₅·√(var S), M₁ = (N′ − C)/2, M₂ = (N′ + C)/2 of the N′
//     ordered slopes, from the M₁-th to the (M₂ + 1)-th, linear between neighbours;
//   - Hamed–Rao: the ranks of yᵢ − β·tᵢ, their biased lag-k autocorrelations ρₖ,
//     of which those with |ρₖ| > 1.96/√n are kept; var* S = var S·(1 + 2/(n(n−1)(n−2))·
//     Σₖ (n−k)(n−k−1)(n−k−2)·ρₖ); z = (S − sgn S)/√(var* S), p = 2·(1 − Φ(|z|)).
#pragma once
#include "fit.h"

#include <vector>

namespace fof2 {

// The least pairs of a year's median.
inline constexpr int kLeastPairsOfSenYear = 5;

// The trend of points (t, y) whose t are distinct and in order; a Fof2Error with
// fewer than kLeastTrendYears points, or when every y is the same.
SenTrend SenTrendOf(const std::vector<double>& t, const std::vector<double>& y);

// The trend of a fit that was made: the yearly medians of its residuals about
// the request's model; none, with the reason in fit.trendError, when they cannot carry one.
void AddSenTrend(FitResult& fit, const FitRequest& request);

} // namespace fof2
