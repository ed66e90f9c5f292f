// fof2db — GPL-3.0-or-later
#include "solar_phase.h"

#include "store/calendar.h"

#include <cmath>

namespace fof2 {

const char* NameOf(SolarPhase phase) { return phase == SolarPhase::Rising ? "rising" : "falling"; }

std::optional<SolarPhase> SolarPhaseNamed(std::string_view name)
{
    if (name == "rising")
        return SolarPhase::Rising;
    if (name == "falling")
        return SolarPhase::Falling;
    return std::nullopt;
}

std::vector<int8_t> MonthPhases(const float* daily)
{
    constexpr size_t kMonths = size_t{kFluxYears} * 12, kHalf = 6, kLead = 3;
    std::vector<double> mean(kMonths, NAN), smooth(kMonths, NAN);
    for (size_t i = 0; i < kMonths; ++i) {
        const int days = DaysInMonth(kFluxFirstYear + static_cast<int>(i / 12), static_cast<int>(i % 12));
        double sum = 0;
        int count = 0;
        for (int d = 0; d < days; ++d)
            if (const float v = daily[i * 31 + static_cast<size_t>(d)]; v > 0 && std::isfinite(v))
                sum += v, ++count;
        if (2 * count >= days)
            mean[i] = sum / count;
    }
    for (size_t i = kHalf; i + kHalf < kMonths; ++i) {
        double sum = 0;
        for (size_t k = i - kHalf; k <= i + kHalf; ++k)
            sum += mean[k] * (k == i - kHalf || k == i + kHalf ? 0.5 : 1.0);
        smooth[i] = sum / 12; // NaN where any of the 13 is missing
    }
    std::vector<int8_t> phase(kMonths, 0);
    for (size_t i = kLead; i + kLead < kMonths; ++i) {
        const double before = smooth[i - kLead], after = smooth[i + kLead];
        phase[i] = static_cast<int8_t>(after > before ? 1 : after < before ? -1 : 0);
    }
    return phase;
}

} // namespace fof2
