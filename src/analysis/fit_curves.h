// fof2db — GPL-3.0-or-later
// A fit's numbers turned into what is drawn and written: the line, the parabola
// and the trend at any x or t, the residuals, the curves of the charts with their
// 95 % bands, and the pairs as CSV. All in double precision from the stored
// float coefficients, as the quality and the uncertainty are computed.
#pragma once
#include "fit.h"

#include <string>
#include <vector>

namespace fof2 {

// intercept + slope·x of the reported line (inline: every cell of a table takes it for each pair).
inline double LineAt(const FitResult& fit, double x)
{
    return static_cast<double>(fit.intercept) + static_cast<double>(fit.slope) * x;
}
// c0 + c1·x + c2·x².
double QuadraticAt(const QuadraticFit& q, double x);
// yᵢ − (intercept + slope·xᵢ) of pair i.
inline double ResidualAt(const FitResult& fit, size_t i) { return fit.pairs[i].y - LineAt(fit, fit.pairs[i].x); }

// The time of a pair: year + (day of year from 0 + 0.5)/(days in that year).
double TimeOf(const PairSource& source);
// The time tᵢ of each pair; for a median, the mean of its year's.
std::vector<double> PairTimes(const FitResult& fit);

// Which station (0…S−1) each pair of a band is from, by fit.stationStarts; all 0 for a single station.
std::vector<int> StationOfEachPair(const FitResult& fit);

// A curve sampled at 101 evenly spaced points, with the 95 % band of its mean.
struct Curve {
    std::vector<double> at, value, low, high;
};
// The line over the range of the pairs' x, with its band.
Curve LineCurve(const FitResult& fit);
// The parabola at the same points as the line's curve (value only).
std::vector<double> QuadraticCurve(const QuadraticFit& q, const Curve& line);
// The trend over its time range, with its band.
Curve TrendLine(const TrendFit& trend);

// The pairs as CSV: "date,hour,value,proxy", and ",residual" when the line was
// made. Values and proxies read back to the same float, residuals to the same double.
std::string PairsCsv(const FitResult& fit);

} // namespace fof2
