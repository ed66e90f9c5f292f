// fof2db — GPL-3.0-or-later
// The long-term trend of a fit and what it is judged by. foF2 residuals of one
// month and hour are correlated from day to day, years differ as a whole, and the
// foF2–F10.7 relation itself changes from one solar cycle to the next, so the
// ordinary least-squares interval of a daily trend is far too narrow. Two ways to
// the trend, both with an intercept for each station of a band (unless pooled):
//   - joint (the default): y = a + b·x [+ c·x²] + d·(t − t̄) in one least-squares fit;
//   - two-step: the residuals about the chosen model (the float line, or the
//     parabola) against time; the flux takes the part of a trend it shares with
//     time, so the estimate is shrunk by 1 − r²(x, t), which it reports.
// Beside the OLS interval the trend carries (cluster_robust.h):
//   - CR2 clustered by calendar year, and by solar cycle where the pairs touch three
//     cycles or more, each ± t₀.₉₇₅ with its Bell–McCaffrey degrees of freedom;
//   - the wild cluster bootstrap-t by year;
//   - Driscoll–Kraay on the yearly score sums, lags in years, ± t₀.₉₇₅,Y−1;
//   - the robust interval: CR2 by solar cycle, or the wild one with a warning;
//   - n_eff = n·(se_ols/se_robust)²; ρ₁ of the daily residuals in time order; and
//     the Ljung–Box test of the residuals' yearly means at lag min(11, Y − 2).
// With fewer than six years the trend is refused.
#pragma once
#include "fit.h"

namespace fof2 {

// The solar cycle of a month (0–11), from minimum to minimum of the 13-month smoothed
// sunspot number (SIDC): cycle 19 from 1954-04, 20 from 1964-10, 21 from 1976-03, 22
// from 1986-09, 23 from 1996-08, 24 from 2008-12, 25 from 2019-12; a start month
// belongs to the new cycle, and any month before 1954-04 to cycle 18.
int SolarCycleOf(int year, int month);

// The Ljung–Box test (Ljung & Box 1978, Biometrika 65, 297) of a series for
// autocorrelation up to a lag: Q = n(n + 2) Σₖ rₖ²/(n − k), rₖ the lag-k
// autocorrelation of the demeaned series, p from χ² with that many degrees of freedom.
LjungBox LjungBoxOf(const std::vector<double>& series, int lags);

// Why Driscoll–Kraay cannot take that many lags: with as many lags as years or
// more every pair of years weighs almost alike, and since the scores sum to zero
// the se collapses towards nothing.
std::optional<Message> WhyNotTheseLags(int lags, int years);

// What a record's years say of any trend from it: a span (last − first + 1) under
// 22 years is shorter than two solar cycles, and fewer than 12 years have little power.
void AddRecordWarnings(const std::vector<int>& years, std::vector<std::string>& warnings);

// The least years a judged trend is made from.
inline constexpr int kLeastTrendYears = 6;
// Draws of the wild bootstrap.
inline constexpr int kWildDraws = 999;

// The trend of a fit that was made, by the request's method, into fit.trend; or the
// reason it cannot be into fit.trendError and trendErrorCode. Judged, it carries
// every interval; unjudged (a bootstrap replicate), only the estimate and its OLS se,
// from two years on.
enum class TrendJudgement { Judged, EstimateOnly };
void AddTrend(FitResult& fit, const FitRequest& request, TrendJudgement judgement = TrendJudgement::Judged);

// y about the chosen model: the reported float line, or the parabola beside it.
std::vector<double> ResidualsAboutModel(const FitResult& fit);

// "CR2 by solar cycle" or "wild bootstrap by year".
const char* RobustMethodName(RobustMethod method);

// "robust95=[low, high] CR2 by solar cycle, cycles=…, df=…" (or "wild bootstrap by
// year, G=…, B=…"), then the warnings after "; ".
std::string RobustTrendText(const TrendFit& trend);
// The other intervals: "cluster95=[…] by year G=… df=…; cycle95=…; wild95=…; hac95=… L=…".
std::string OtherTrendIntervalsText(const TrendFit& trend);

} // namespace fof2
