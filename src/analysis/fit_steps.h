// fof2db — GPL-3.0-or-later
// The steps a fit is made of, in their order: collect the pairs, solve, add the
// quality. Callers ask Regress (fit.h) for the whole; these serve it and the benchmarks.
#pragma once
#include "fit.h"

#include <array>

namespace fof2 {

// The sums of a fit. Each is a 32-bit float, updated in extended precision and
// rounded back to a float after every point, as the printed digits depend on it.
struct FitSums {
    float Sx = 0;  // Σ flux
    float Sxx = 0; // Σ flux²
    float Sy = 0;  // Σ value
    float Sxy = 0; // Σ flux·value
    float n = 0;   // number of pairs
    void Add(float x, float q);
};

// Whether a fit keeps each pair's source: asked for, or needed by its median, trend or bootstrap.
bool NeedsSources(const FitRequest& request);

// Adds the pairs of station's held data (the whole station, or the request's
// month of it) for the request's month at UT hour ut: every present value of a
// year with flux (1958–2037), with the proxy of its day (F10.7 as stored; a day
// where another proxy is not defined is left out), that the request's filters
// keep; with their sources where NeedsSources says so. A departure takes the
// reference model at the station's coordinates.
void CollectPairs(Store& store, const FitRequest& request, int station, int ut, FitResult& fit);
// The same for every UT hour of the month in one walk, for request.station:
// fits[ut] gets the pairs CollectPairs would give for ut, in the same order.
void CollectPairsOfEveryHour(Store& store, const FitRequest& request, std::array<FitResult, 24>& fits);

// The sums of the pairs, added in their order.
FitSums SumsOf(const std::vector<PlotPoint>& pairs);

// From the pairs collected to the complete result: the median aggregate when
// asked for, the line and its report (with prefix), the quality, the uncertainty,
// the quadratic and the trend.
// Progress is told between the bootstrap's replicates.
void FinishFit(Store& store, const FitRequest& request, const std::string& prefix, FitResult& result,
               const Progress& progress = kNoProgress);

// The means of x and y and the sums of centred squares and products, in double,
// summed in the pairs' order: Sxx = Σ(xᵢ − x̄)², Syy = Σ(yᵢ − ȳ)², Sxy = Σ(xᵢ − x̄)(yᵢ − ȳ).
struct CentredSums {
    double meanX = 0, meanY = 0, sxx = 0, syy = 0, sxy = 0;
};
CentredSums CentredSumsOf(const std::vector<double>& x, const std::vector<double>& y);
CentredSums CentredSumsOfPairs(const std::vector<PlotPoint>& pairs);

// The parts beyond the line (fit_research.cpp).
void MedianByYear(FitResult& fit);
// The line's uncertainty from the pairs' centred sums (those AddQuality gives).
void AddUncertainty(FitResult& fit, const CentredSums& centred);
void AddQuadratic(FitResult& fit, const FitRequest& request);

// t₀.₉₇₅ of Student's distribution with the degrees of freedom given (not necessarily whole).
double T975(double degrees);
Interval Around(double value, double halfWidth);
// Ordinary least squares of y on x in double precision: slope, its se and the residual deviation.
struct LineOls {
    double slope = 0, intercept = 0, se = 0, sd = 0, sxx = 0;
};
LineOls Ols(const std::vector<double>& x, const std::vector<double>& y);

// Solves the fit when there are more than ten pairs; on success Slope and
// Intercept of the store take the result. The line is drawn at F10.7 = 65 and
// 350, or over the range of the pairs for another proxy.
void Solve(Store& store, const FitSums& sums, Proxy proxy, FitResult& result);
// The same, leaving the store as it is.
void SolveLine(const FitSums& sums, Proxy proxy, FitResult& result);

// Fills n, r and residualSd of a fit that was made; the pairs' centred sums it took
// (none for a fit that was not made) serve the uncertainty too.
CentredSums AddQuality(FitResult& fit);

// The pooled fit of a band, with its report (latitude.cpp).
FitResult RegressLatitudeBand(Store& store, const FitRequest& request, const Progress& progress, const Echo& note);

} // namespace fof2
