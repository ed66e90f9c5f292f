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
constexpr size_t kFoF2Numbers = size_t{2} * 13 * 76; // before a CCIR file's M(3000)F2

// `count` numbers of a map file in (1X,4E15.8), after its first `skip`; `what`
// names the map in the messages.
void ReadMapNumbers(const std::filesystem::path& file, const char* what, size_t skip, double* into, size_t count)
{
    const std::string text = ReadWholeFile(file, kMaxMapBytes);
    size_t read = 0, seen = 0;
    long lineNumber = 0;
    for (size_t at = 0; at < text.size() && read < count;) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        for (size_t field = 1; field + 15 <= line.size() && read < count; field += 15) {
            const auto value = ParseWhole<double>(Trim(line.substr(field, 15)));
            if (!value)
                throw Fof2Error(
                    Message("Карта %1 «%2», строка %3: «%4» не число",
                            {what, ShownPath(file), lineNumber, std::string(Trim(line.substr(field, 15)))}));
            if (seen++ >= skip)
                into[read++] = *value;
        }
    }
    if (read < count)
        throw Fof2Error(
            Message("Карта %1 «%2» обрывается: чисел %3 из %4", {what, ShownPath(file), seen, count + skip}));
}

// The geographic functions G(k) in the coefficients' order: 1, xʲ for j up to
// `powers`, then for each m from 1, each l ≤ qₘ: cosᵐφ·xˡ·cos mλ, cosᵐφ·xˡ·sin mλ.
template <size_t N>
std::array<double, N> GeographicFunctions(double modip, double latitude, double longitude, int powers,
                                          std::initializer_list<int> orders)
{
    std::array<double, N> g{};
    const double x = std::sin(modip * kDegree), cosPhi = std::cos(latitude * kDegree);
    const double lambda = longitude * kDegree;
    g[0] = 1;
    for (size_t j = 1; j <= static_cast<size_t>(powers); ++j)
        g[j] = g[j - 1] * x;
    size_t k = static_cast<size_t>(powers) + 1;
    double cosPower = 1;
    int m = 0;
    for (const int q : orders) {
        ++m;
        cosPower *= cosPhi;
        const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
        double xl = 1;
        for (int l = 0; l <= q; ++l, xl *= x, k += 2)
            g[k] = cosPower * xl * cm, g[k + 1] = cosPower * xl * sm;
    }
    return g;
}

// D(j) = Σₖ Gₖ·U(j, k) at the level `high` (the index over 100), u in [s][k][j].
template <size_t Terms, size_t Functions>
std::array<double, Terms> SeriesOf(const std::array<double, Functions>& g, const double* u, double high)
{
    const double low = 1 - high;
    std::array<double, Terms> d{};
    for (size_t f = 0; f < Functions; ++f)
        for (size_t j = 0; j < Terms; ++j) {
            const size_t at = f * Terms + j;
            d[j] += g[f] * (u[at] * low + u[Terms * Functions + at] * high);
        }
    return d;
}

// D(0) + Σₙ [D(2n−1) sin nT + D(2n) cos nT], T = 15°·UT − 180°.
template <size_t Terms> double DiurnalSum(const std::array<double, Terms>& d, double ut)
{
    const double t = (15 * ut - 180) * kDegree;
    double sum = d[0];
    for (size_t n = 1; 2 * n < Terms; ++n)
        sum += d[2 * n - 1] * std::sin(static_cast<double>(n) * t) + d[2 * n] * std::cos(static_cast<double>(n) * t);
    return sum;
}

} // namespace

const char* MapsName(Maps maps) { return maps == Maps::Ursi ? "ursi" : "ccir"; }

MonthMap::MonthMap(const std::filesystem::path& folder, Maps maps, int month)
{
    ReadMapNumbers(folder / Format("%s%d.asc", MapsName(maps), month + 11), "foF2", 0, u_.data(), u_.size());
}

MonthMap::DiurnalSeries MonthMap::SeriesAt(double modip, double latitude, double longitude, double ig12) const
{
    const auto g = GeographicFunctions<kFunctions>(modip, latitude, longitude, 11, {11, 8, 4, 1, 0, 0, 0, 0});
    return SeriesOf<kTerms>(g, u_.data(), ig12 / 100);
}

double MonthMap::FoF2At(const DiurnalSeries& d, double ut) { return DiurnalSum(d, ut); }

M3000Map::M3000Map(const std::filesystem::path& folder, int month)
{
    ReadMapNumbers(folder / Format("ccir%d.asc", month + 11), "M(3000)F2", kFoF2Numbers, u_.data(), u_.size());
}

double M3000Map::M3000F2(double modip, double latitude, double longitude, double ut, double r12) const
{
    const auto g = GeographicFunctions<kFunctions>(modip, latitude, longitude, 6, {7, 5, 2, 1, 0, 0});
    return DiurnalSum(SeriesOf<kTerms>(g, u_.data(), r12 / 100), ut);
}

} // namespace fof2
