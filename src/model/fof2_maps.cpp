// fof2db — GPL-3.0-or-later
#include "fof2_maps.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/text_scan.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace fof2 {
namespace {

constexpr uint64_t kMaxMapBytes = 1 << 20;
constexpr double kDegree = std::numbers::pi / 180;
constexpr int kLatitudeOrders[] = {11, 8, 4, 1, 0, 0, 0, 0}; // q for m = 1…8

} // namespace

const char* MapsName(Maps maps) { return maps == Maps::Ursi ? "ursi" : "ccir"; }

MonthMap::MonthMap(const std::filesystem::path& folder, Maps maps, int month)
{
    const std::filesystem::path file = folder / Format("%s%d.asc", MapsName(maps), month + 11);
    const std::string text = ReadWholeFile(file, kMaxMapBytes);
    size_t read = 0;
    long lineNumber = 0;
    for (size_t at = 0; at < text.size() && read < u_.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        for (size_t field = 1; field + 15 <= line.size() && read < u_.size(); field += 15) {
            const auto value = ParseWhole<double>(Trim(line.substr(field, 15)));
            if (!value)
                throw Fof2Error(Message("Карта foF2 «%1», строка %2: «%3» не число",
                                        {ShownPath(file), lineNumber, std::string(Trim(line.substr(field, 15)))}));
            u_[read++] = *value;
        }
    }
    if (read < u_.size())
        throw Fof2Error(Message("Карта foF2 «%1» обрывается: чисел %2 из %3", {ShownPath(file), read, u_.size()}));
}

MonthMap::DiurnalSeries MonthMap::SeriesAt(double modip, double latitude, double longitude, double ig12) const
{
    // The geographic functions G(k), in the coefficients' order.
    std::array<double, kFunctions> g{};
    const double x = std::sin(modip * kDegree), cosPhi = std::cos(latitude * kDegree);
    const double lambda = longitude * kDegree;
    g[0] = 1;
    for (size_t j = 1; j <= 11; ++j)
        g[j] = g[j - 1] * x;
    size_t k = 12;
    double cosPower = 1;
    for (int m = 1; m <= 8; ++m) {
        cosPower *= cosPhi;
        const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
        double xl = 1;
        for (int l = 0; l <= kLatitudeOrders[m - 1]; ++l, xl *= x, k += 2)
            g[k] = cosPower * xl * cm, g[k + 1] = cosPower * xl * sm;
    }
    const double high = ig12 / 100, low = 1 - high;
    DiurnalSeries d{};
    for (size_t f = 0; f < kFunctions; ++f)
        for (size_t j = 0; j < kTerms; ++j) {
            const size_t at = f * kTerms + j;
            d[j] += g[f] * (u_[at] * low + u_[kPerLevel + at] * high);
        }
    return d;
}

double MonthMap::FoF2At(const DiurnalSeries& d, double ut)
{
    const double t = (15 * ut - 180) * kDegree;
    double fof2 = d[0];
    for (size_t n = 1; n <= 6; ++n)
        fof2 += d[2 * n - 1] * std::sin(static_cast<double>(n) * t) + d[2 * n] * std::cos(static_cast<double>(n) * t);
    return fof2;
}

} // namespace fof2
