// fof2db — GPL-3.0-or-later
// The height of the F2 peak from the ionogram's M(3000)F2, and the E layer's
// critical frequency of the CCIR formula, for stations that measured no hmF2 or foE.
//   - Shimazaki (1955): hmF2 = 1490/M − 176 km.
//   - Bilitza, Sheikh & Eyfrig (1979, Telecomm. J. 46, 549): hmF2 = 1490/(M + ΔM) − 176,
//     ΔM = F1·F2/(x − F3) + F4, F1 = 0.00232·R12 + 0.222,
//     F2 = 1 − (R12/150)·exp(−(ψ/40)²), F3 = 1.2 − 0.0116·exp(0.0239·R12),
//     F4 = 0.096·(R12 − 25)/150, x = foF2/foE limited to x ≥ 1.7, ψ the geomagnetic latitude.
//   - Dudeney (1983, J. Atmos. Terr. Phys. 45, 629):
//     hmF2 = 1490·M·√((0.0196·M² + 1)/(1.2967·M² − 1))/(M + ΔM) − 176,
//     ΔM = 0.253/(x − 1.215) − 0.012, x limited as Bilitza's.
//   - foE = 0.9·((180 + 1.44·R12)·cos χ)^¼ MHz for the sun above the horizon (CCIR
//     Report 340; ITU-R P.1239 §4 gives its refinement), χ the solar zenith angle.
#pragma once

namespace fof2 {

inline constexpr double kLeastFoF2OverFoE = 1.7;

double HmF2Shimazaki(double m3000);
double HmF2Bilitza(double m3000, double foF2, double foE, double r12, double geomagneticLatitude);
double HmF2Dudeney(double m3000, double foF2, double foE);

// The cosine of the solar zenith angle at a place (degrees), day of year (1–366)
// and UT hour: declination δ = −23.44°·cos(360°·(N + 10)/365), hour angle from
// the local mean solar time (no equation of time).
double CosSolarZenith(double latitude, double longitude, int dayOfYear, double ut);
// The CCIR foE (MHz), or 0 where the sun is not above the horizon.
double FoEOfCcir(double r12, double cosZenith);

} // namespace fof2
