// fof2db — GPL-3.0-or-later
// The long-term trend of a fit and what it is judged by. foF2 residuals of one
// month and hour are correlated from day to day, and years differ as a whole, so
// the ordinary least-squares interval of a daily trend is too narrow (Weatherhead
// et al. 1998, JGR 103, 17149). Beside it the trend carries:
//   - ρ₁ = Σ uₜuₜ₋₁ / Σ uₜ², of the trend fit's residuals in time order, and the
//     effective sample size n·(1 − ρ₁)/(1 + ρ₁), ρ₁ clipped to [0, 0.99];
//   - the Newey–West (HAC) se: Bartlett weights wₗ = 1 − l/(L + 1), l = 1…L lags
//     counted in pairs in time order, L = ⌊4·(n/100)^(2/9)⌋ unless given, times
//     n/(n − k); interval ± t₀.₉₇₅,ₙ₋ₖ·se (statsmodels' cov_type="HAC" with
//     use_correction=True and use_t=True);
//   - the se clustered by calendar year: V = (XᵀX)⁻¹ (Σ_g X_gᵀu_g u_gᵀX_g) (XᵀX)⁻¹
//     · G/(G − 1) · (n − 1)/(n − k), interval ± t₀.₉₇₅,G₋₁·se (statsmodels'
//     cov_type="cluster" with use_t=True);
//   - the robust interval: the cluster one with six years or more, else the HAC one.
// k is the trend fit's number of coefficients. Two ways to the trend:
//   - two-step: the residuals about the chosen model (the float line, or the
//     parabola) against time tᵢ by least squares;
//   - joint: y = a + b·x [+ c·x²] + d·(t − t̄) in one least-squares fit (QR).
// A band's two-step trend has one intercept per station by default (the
// within-station transform: u and t less their station's means, the slope through
// the origin, k = S + 1); HAC then takes lags within each station only.
#pragma once
#include "fit.h"

namespace fof2 {

// The Ljung–Box test (Ljung & Box 1978, Biometrika 65, 297) of a series for
// autocorrelation up to a lag: Q = n(n + 2) Σₖ rₖ²/(n − k), rₖ the lag-k
// autocorrelation of the demeaned series, p from χ² with that many degrees of freedom.
LjungBox LjungBoxOf(const std::vector<double>& series, int lags);

// The trend of a fit that was made, by the request's method, into fit.trend; or,
// when its pairs span fewer than two calendar years, the reason into fit.trendError.
void AddTrend(FitResult& fit, const FitRequest& request);

// "robust95=[low, high] cluster by year, G=…" (or "Newey–West, L=…"), then the warnings after "; ".
std::string RobustTrendText(const TrendFit& trend);

} // namespace fof2
