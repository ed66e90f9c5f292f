// fof2db — GPL-3.0-or-later
// The International Geomagnetic Reference Field (IGRF-14, IAGA 2024,
// doi:10.5281/zenodo.14012302; its method is IGRF-13's, Alken et al. 2021,
// Earth Planets Space 73, 49) and the modified dip latitude the foF2 maps are
// written in.
//   - The Gauss coefficients gₙᵐ, hₙᵐ of the IAGA .shc file are linear in time
//     between its epochs, and beyond the last from the last interval.
//   - The field is the gradient of V = a Σₙ (a/r)ⁿ⁺¹ Σₘ (gₙᵐ cos mλ + hₙᵐ sin mλ) Pₙᵐ(cos θ),
//     a = 6371.2 km, Pₙᵐ Schmidt semi-normalised, in geocentric spherical
//     coordinates: B_r = Σ (n+1)(a/r)ⁿ⁺² (…) Pₙᵐ, B_θ = −Σ (a/r)ⁿ⁺² (…) dPₙᵐ/dθ,
//     B_λ = −Σ (a/r)ⁿ⁺² m(hₙᵐ cos mλ − gₙᵐ sin mλ) Pₙᵐ / sin θ.
//   - A geodetic position (WGS-84) becomes geocentric, and the north and down
//     components are rotated back by the angle between the two latitudes
//     (Malin & Barraclough 1981, Comput. Geosci. 7, 401).
//   - The inclination is I = arctan(Z / H); the modified dip (Rawer 1963) is
//     μ = arctan(I / √cos φ), I in radians and φ the geographic latitude.
#pragma once
#include <filesystem>
#include <vector>

namespace fof2 {

struct FieldComponents {
    double north = 0, east = 0, down = 0; // X, Y, Z in nT, geodetic frame
    double Inclination() const;           // radians, positive downward
};

class GeomagneticField {
public:
    // Reads an IAGA .shc file; a Fof2Error names a file that is not one.
    explicit GeomagneticField(const std::filesystem::path& shcFile);

    // The field at a geodetic latitude and east longitude (degrees), an altitude
    // above the ellipsoid (km) and a decimal year.
    FieldComponents At(double latitude, double longitude, double altitudeKm, double year) const;
    // The geomagnetic latitude (degrees) of the centred dipole of the year's
    // first-degree terms g₁⁰, g₁¹, h₁¹: its north pole at colatitude θ₀ =
    // arccos(−g₁⁰/B₀) and east longitude λ₀ = atan2(−h₁¹, −g₁¹), B₀ = √(g₁⁰² + g₁¹² + h₁¹²);
    // sin ψ = cos θ₀ sin φ + sin θ₀ cos φ cos(λ − λ₀) (Fraser-Smith 1987, Rev. Geophys. 25, 1).
    double DipoleLatitude(double latitude, double longitude, double year) const;
    int Degree() const { return degree_; }
    // The file's last epoch (the last main field plus its secular variation's five
    // years): beyond it the field is extrapolated.
    double LastEpoch() const { return epochs_.back(); }

private:
    // The coefficient of (n, m) at a year: g for m ≥ 0, h for m < 0 as the file has it.
    void CoefficientsAt(double year, std::vector<double>& g, std::vector<double>& h) const;
    int degree_ = 0;
    std::vector<double> epochs_;
    std::vector<std::vector<double>> g_, h_; // [n·(n+1)/2 + m − 1 …][epoch], by (n, m)
};

// The modified dip in degrees, at 300 km as the maps take it.
double ModifiedDip(const GeomagneticField& field, double latitude, double longitude, double year);
// μ = arctan(I / √cos φ) of an inclination (radians) at a geographic latitude (degrees), in degrees.
double ModifiedDipOf(double inclination, double latitude);

} // namespace fof2
