// fof2db — GPL-3.0-or-later
// The activity index of the maps, IG12, from the flux. The 12-month running mean
// of the monthly means of the daily F10.7 (the standard 13-month centred window,
// its end months at half weight) gives R12 by F10.7₁₂ = 63.7 + 0.728·R12 +
// 8.9·10⁻⁴·R12², and R12 gives IG12 = 12.349 + 1.468·R12 − 0.00268·R12²
// (Bilitza et al. 2022, Rev. Geophys. 60, e2022RG000792). Neither relation is
// used past its ends: R12 is 0 below F10.7₁₂ = 63.7 sfu (IG12 then 12.349), and
// IG12 is taken no further than the parabola's turning point, R12 ≈ 273.9. The
// maps themselves saturate at IG12 = 150 (reference_model.h).
#pragma once
#include "store/store.h"

#include <string>

namespace fof2 {

double R12OfF107(double f107Mean12);
double Ig12OfR12(double r12);
// The R12 of an IG12 by the same relation, on its rising branch: 0 at IG12 ≤ 12.349,
// the turning point's R12 at its top and above.
double R12OfIg12(double ig12);

struct SolarDriver {
    double ig12 = 0, r12 = 0, f107Mean12 = 0; // r12 unknown ("--ig12"): R12OfIg12 stands for it
    int months = 13;                          // months of the window the flux record held
    std::string source;                       // "f107 record", "f107 record, partial window", "--f107", "--ig12"
};

// IG12 of a month (0–11) of a year from the flux record of the store; where the
// window runs past the record, the months it holds, weighted as they would be,
// and the source says so. A Fof2Error when it holds fewer than kLeastWindowMonths
// of the 13 (more than half of the window); it ends with advice, the caller's
// way out (none: the command line's, --f107 or --ig12).
inline constexpr int kLeastWindowMonths = 7;
SolarDriver DriverFromFluxRecord(const Store& store, int year, int month, const std::string& advice = {});

// Where a month's IG12 comes from: the ionospheric index of ig12.bin where it
// covers the month and the F10.7 chain elsewhere (Auto), or one of them forced.
enum class Ig12Source { Auto, F107, Record };
// The month's driver by that rule; source "ig12 record" or the F10.7 chain's. A
// Fof2Error for a month that the forced record lacks.
SolarDriver DriverOfMonth(const Store& store, int year, int month, Ig12Source source = Ig12Source::Auto);
// From a given 12-month mean F10.7, or a given IG12.
SolarDriver DriverFromF107(double f107Mean12);
SolarDriver DriverFromIg12(double ig12);

} // namespace fof2
