// fof2db — GPL-3.0-or-later
// What many trends say together: the two-sided p of one estimate, the
// Benjamini–Hochberg decision over many (Benjamini & Hochberg 1995, J. R. Stat.
// Soc. B 57, 289; the false-discovery rate as Wilks 2016, Bull. Amer. Meteor.
// Soc. 97, 2263, recommends it for fields of tests), and the share of negative
// trends with its Clopper–Pearson interval (1934, Biometrika 26, 404).
#pragma once
#include "fit.h"

#include <vector>

namespace fof2 {

// 2·P(T > |estimate/se|), T Student's t with those degrees of freedom; NaN where
// se or the degrees of freedom are not positive and finite.
double TwoSidedP(double estimate, double se, double degrees);

// Which of the p-values the step-up procedure rejects at false-discovery rate q:
// with p₍₁₎ ≤ … ≤ p₍ₘ₎ of the m finite ones, every p₍ᵢ₎ with i ≤ k, k the largest
// rank whose p₍ₖ₎ ≤ k·q/m. A NaN is neither tested nor rejected.
std::vector<bool> BenjaminiHochberg(const std::vector<double>& p, double q);

// The exact 95 % interval of a binomial share x/n: the 2.5 % quantile of
// Beta(x, n − x + 1) and the 97.5 % quantile of Beta(x + 1, n − x), 0 and 1 at the ends.
Interval ClopperPearson95(int x, int n);

} // namespace fof2
