// fof2db — GPL-3.0-or-later
#include "geomagnetic_field.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/text_scan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace fof2 {
namespace {

constexpr double kReferenceRadius = 6371.2;                       // km, of the IGRF coefficients
constexpr double kEquatorial = 6378.137, kPolar = 6356.752314245; // km, WGS-84
constexpr uint64_t kMaxShcBytes = 1 << 20;
constexpr double kDegree = std::numbers::pi / 180;

size_t IndexOf(int n, int m)
{
    return static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2 - 1 + static_cast<size_t>(m);
}

[[noreturn]] void Malformed(const std::filesystem::path& file, const char* why)
{
    throw Fof2Error(Message("Файл поля IGRF «%1» не в формате .shc: %2", {ShownPath(file), why}));
}

} // namespace

double FieldComponents::Inclination() const { return std::atan2(down, std::hypot(north, east)); }

GeomagneticField::GeomagneticField(const std::filesystem::path& shcFile)
{
    std::istringstream in(ReadWholeFile(shcFile, kMaxShcBytes));
    std::string line;
    while (std::getline(in, line) && (line.empty() || line[0] == '#'))
        ;
    std::istringstream header(line);
    int nMin = 0, times = 0;
    if (!(header >> nMin >> degree_ >> times) || nMin != 1 || degree_ < 1 || degree_ > 20 || times < 2 || times > 100)
        Malformed(shcFile, "нет строки параметров «1 N T …»");
    if (!std::getline(in, line))
        Malformed(shcFile, "нет строки эпох");
    std::istringstream epochs(line);
    epochs_.resize(static_cast<size_t>(times));
    for (double& epoch : epochs_)
        if (!(epochs >> epoch))
            Malformed(shcFile, "в строке эпох меньше чисел, чем эпох");
    const size_t count = IndexOf(degree_, degree_) + 1;
    g_.assign(count, std::vector<double>(epochs_.size(), 0.0));
    h_.assign(count, std::vector<double>(epochs_.size(), 0.0));
    size_t rows = 0;
    while (std::getline(in, line)) {
        if (Trim(line).empty())
            continue;
        std::istringstream row(line);
        int n = 0, m = 0;
        if (!(row >> n >> m) || n < 1 || n > degree_ || std::abs(m) > n)
            Malformed(shcFile, "строка коэффициентов без «n m» в пределах степени");
        std::vector<double>& values = (m >= 0 ? g_ : h_)[IndexOf(n, std::abs(m))];
        for (double& value : values)
            if (!(row >> value))
                Malformed(shcFile, "в строке коэффициентов меньше чисел, чем эпох");
        ++rows;
    }
    if (rows != static_cast<size_t>(degree_) * static_cast<size_t>(degree_ + 2))
        Malformed(shcFile, "число строк коэффициентов не равно N·(N + 2)");
}

void GeomagneticField::CoefficientsAt(double year, std::vector<double>& g, std::vector<double>& h) const
{
    size_t i = 0; // the interval [epochs_[i], epochs_[i + 1]] that holds the year, or the nearest
    while (i + 2 < epochs_.size() && year >= epochs_[i + 1])
        ++i;
    const double w = (year - epochs_[i]) / (epochs_[i + 1] - epochs_[i]);
    g.resize(g_.size()), h.resize(h_.size());
    for (size_t k = 0; k < g_.size(); ++k) {
        g[k] = g_[k][i] + w * (g_[k][i + 1] - g_[k][i]);
        h[k] = h_[k][i] + w * (h_[k][i + 1] - h_[k][i]);
    }
}

FieldComponents GeomagneticField::At(double latitude, double longitude, double altitudeKm, double year) const
{
    // Geodetic to geocentric: radius, and the angle δ between the two latitudes.
    const double phi = latitude * kDegree, sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double a2 = kEquatorial * kEquatorial, b2 = kPolar * kPolar;
    const double rho = std::sqrt(a2 * cosPhi * cosPhi + b2 * sinPhi * sinPhi);
    const double r = std::sqrt(altitudeKm * altitudeKm + 2 * altitudeKm * rho +
                               (a2 * a2 * cosPhi * cosPhi + b2 * b2 * sinPhi * sinPhi) / (rho * rho));
    const double cosDelta = (altitudeKm + rho) / r;
    const double sinDelta = (a2 - b2) / rho * cosPhi * sinPhi / r;
    const double cosTheta = sinPhi * cosDelta - cosPhi * sinDelta;                  // geocentric colatitude θ
    const double sinTheta = std::max(cosPhi * cosDelta + sinPhi * sinDelta, 1e-12); // B_λ is finite at a pole

    std::vector<double> g, h;
    CoefficientsAt(year, g, h);
    // Schmidt semi-normalised Pₙᵐ(cos θ) and dPₙᵐ/dθ, by the standard recursions.
    const int N = degree_;
    std::vector<double> p(IndexOf(N, N) + 2, 0.0), dp(p.size(), 0.0);
    const auto P = [&](int n, int m) -> double& { return n == 0 ? p.back() : p[IndexOf(n, m)]; };
    const auto D = [&](int n, int m) -> double& { return n == 0 ? dp.back() : dp[IndexOf(n, m)]; };
    P(0, 0) = 1, D(0, 0) = 0;
    for (int n = 1; n <= N; ++n) {
        for (int m = 0; m < n; ++m) {
            const double k = std::sqrt(static_cast<double>(n * n - m * m));
            const double back = n >= 2 ? std::sqrt(static_cast<double>((n - 1) * (n - 1) - m * m)) : 0;
            const double p2 = n >= 2 && m <= n - 2 ? P(n - 2, m) : 0, d2 = n >= 2 && m <= n - 2 ? D(n - 2, m) : 0;
            P(n, m) = ((2 * n - 1) * cosTheta * P(n - 1, m) - back * p2) / k;
            D(n, m) = ((2 * n - 1) * (cosTheta * D(n - 1, m) - sinTheta * P(n - 1, m)) - back * d2) / k;
        }
        const double s = n == 1 ? 1 : std::sqrt((2.0 * n - 1) / (2.0 * n));
        P(n, n) = s * sinTheta * P(n - 1, n - 1);
        D(n, n) = s * (cosTheta * P(n - 1, n - 1) + sinTheta * D(n - 1, n - 1));
    }
    const double lambda = longitude * kDegree;
    double br = 0, bt = 0, bl = 0;
    for (int n = 1; n <= N; ++n) {
        const double ratio = std::pow(kReferenceRadius / r, n + 2);
        for (int m = 0; m <= n; ++m) {
            const double c = std::cos(m * lambda), s = std::sin(m * lambda);
            const size_t k = IndexOf(n, m);
            const double gh = g[k] * c + h[k] * s;
            br += ratio * (n + 1) * gh * P(n, m);
            bt -= ratio * gh * D(n, m);
            bl -= ratio * m * (h[k] * c - g[k] * s) * P(n, m) / sinTheta;
        }
    }
    // Geocentric north (−B_θ) and down (−B_r), rotated into the geodetic frame.
    const double x = -bt, z = -br;
    return {x * cosDelta + z * sinDelta, bl, z * cosDelta - x * sinDelta};
}

double GeomagneticField::DipoleLatitude(double latitude, double longitude, double year) const
{
    std::vector<double> g, h;
    CoefficientsAt(year, g, h);
    const double g10 = g[IndexOf(1, 0)], g11 = g[IndexOf(1, 1)], h11 = h[IndexOf(1, 1)];
    const double b0 = std::sqrt(g10 * g10 + g11 * g11 + h11 * h11);
    const double theta0 = std::acos(-g10 / b0), lambda0 = std::atan2(-h11, -g11);
    const double phi = latitude * kDegree, lambda = longitude * kDegree;
    const double s = std::cos(theta0) * std::sin(phi) + std::sin(theta0) * std::cos(phi) * std::cos(lambda - lambda0);
    return std::asin(std::clamp(s, -1.0, 1.0)) / kDegree;
}

double ModifiedDipOf(double inclination, double latitude)
{
    return std::atan(inclination / std::sqrt(std::cos(latitude * kDegree))) / kDegree;
}

double ModifiedDip(const GeomagneticField& field, double latitude, double longitude, double year)
{
    return ModifiedDipOf(field.At(latitude, longitude, 300, year).Inclination(), latitude);
}

} // namespace fof2
