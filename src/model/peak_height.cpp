// fof2db — GPL-3.0-or-later
#include "peak_height.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fof2 {
namespace {
constexpr double kDegree = std::numbers::pi / 180;
}

double HmF2Shimazaki(double m3000) { return 1490 / m3000 - 176; }

double HmF2Bilitza(double m3000, double foF2, double foE, double r12, double geomagneticLatitude)
{
    const double x = std::max(foF2 / foE, kLeastFoF2OverFoE);
    const double f1 = 0.00232 * r12 + 0.222;
    const double f2 = 1 - r12 / 150 * std::exp(-std::pow(geomagneticLatitude / 40, 2));
    const double f3 = 1.2 - 0.0116 * std::exp(0.0239 * r12);
    const double f4 = 0.096 * (r12 - 25) / 150;
    return 1490 / (m3000 + f1 * f2 / (x - f3) + f4) - 176;
}

double HmF2Dudeney(double m3000, double foF2, double foE)
{
    const double x = std::max(foF2 / foE, kLeastFoF2OverFoE);
    const double m2 = m3000 * m3000;
    const double deltaM = 0.253 / (x - 1.215) - 0.012;
    return 1490 * m3000 * std::sqrt((0.0196 * m2 + 1) / (1.2967 * m2 - 1)) / (m3000 + deltaM) - 176;
}

double CosSolarZenith(double latitude, double longitude, int dayOfYear, double ut)
{
    const double declination = -23.44 * kDegree * std::cos(2 * std::numbers::pi * (dayOfYear + 10) / 365);
    const double hourAngle = (ut + longitude / 15 - 12) * 15 * kDegree;
    const double phi = latitude * kDegree;
    return std::sin(phi) * std::sin(declination) + std::cos(phi) * std::cos(declination) * std::cos(hourAngle);
}

double FoEOfCcir(double r12, double cosZenith)
{
    return cosZenith > 0 ? 0.9 * std::pow((180 + 1.44 * r12) * cosZenith, 0.25) : 0.0;
}

} // namespace fof2
