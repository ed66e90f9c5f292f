// fof2db — GPL-3.0-or-later
// Least-squares fit of foF2 (or Ne) against the F10.7 of the same day:
// value = Slope·F10.7 + Intercept.
#pragma once
#include "plot_points.h"
#include "proxies.h"

#include "store/store.h"

#include <string>
#include <vector>

namespace fof2 {

enum class Quantity { FoF2 = 0, Ne = 1 }; // the items of the quantity choice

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

// The day and UT hour a pair comes from.
struct PairSource {
    int year, month, day, ut; // month 0–11, day 0–30
};

struct FitResult {
    enum class Outcome { Made, TooFewPairs, NoSolution };
    std::vector<PlotPoint> pairs; // (F10.7, value) in the order taken
    std::vector<PairSource> sources; // where each pair comes from
    Outcome outcome = Outcome::TooFewPairs;
    float slope = 0, intercept = 0;
    PlotPoint line[2]{};          // the fitted line at F10.7 = 65 and 350
    std::string report;           // e.g. "AB123 M05 LT14 fof2=0.050000*F107+3.500000"
    std::string error;            // why a fit with more than ten pairs has no solution

    // Quality of a fit that was made, in double precision from the same pairs:
    int n = 0;                    // number of pairs
    double r = 0;                 // correlation coefficient of value and flux
    double residualSd = 0;        // √(Σ (value − slope·flux − intercept)² / (n − 2)), about the reported line
};

// Fills n, r and residualSd of a fit that was made.
void AddQuality(FitResult& fit);

// The quality line: "n=%d r=%.6f sd=%.6f".
std::string QualityLine(const FitResult& fit);

// Adds the pairs of the loaded station for one month and UT hour: every present
// value of a year with flux (1958–2037), with the proxy of its day (F10.7 as
// stored; a day where another proxy is not defined is left out).
void CollectPairs(Store& store, int month, int ut, Quantity quantity, Proxy proxy, FitSums& sums,
                  FitResult& fit);

// Solves the fit when there are more than ten pairs; on success Slope and
// Intercept of the store take the result. The line is drawn at F10.7 = 65 and
// 350, or over the range of the pairs for another proxy. The report line is
// left to the caller.
void Solve(Store& store, const FitSums& sums, Proxy proxy, FitResult& result);

// The report line: "<prefix> M%02d LT%02d fof2=%f*F107+%f" (or "Ne=", and the
// proxy's name in place of F107).
std::string ReportLine(const std::string& prefix, int month, int lt, Quantity quantity, float slope, float intercept,
                       Proxy proxy = Proxy::F107);

// The fit of the loaded station for a month and a UT hour; the report carries
// the code of station `selected` and the local hour lt the user chose.
FitResult RegressMonthHour(Store& store, int selected, int month, int ut, int lt, Quantity quantity,
                           Proxy proxy = Proxy::F107);

} // namespace fof2
