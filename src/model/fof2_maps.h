// fof2db — GPL-3.0-or-later
// The numerical maps of monthly median foF2 (Rec. ITU-R P.1239; the CCIR 1967
// and URSI 1988 coefficients as the International Reference Ionosphere uses
// them), by the numerical mapping of Jones & Gallet (1962, J. Res. NBS 66D, 419;
// 1965, ITU Telecomm. J. 32, 18):
//   - activity: U(j, k) = U(j, k, 0)·(1 − IG12/100) + U(j, k, 1)·IG12/100, also above 100;
//   - universal time, T = 15°·UT − 180°: C(k) = U(0, k) + Σₙ₌₁…₆ [U(2n−1, k) sin nT + U(2n, k) cos nT];
//   - geography, x = sin μ (μ the modified dip), φ the latitude, λ the east longitude:
//     foF2 = C(0) + Σⱼ₌₁…₁₁ C(j)·xʲ + Σₘ₌₁…₈ Σₗ₌₀…qₘ cosᵐφ·xˡ·[C(·) cos mλ + C(·) sin mλ],
//     q = (11, 8, 4, 1, 0, 0, 0, 0), the coefficients C(12), C(13), … in order (for
//     each m, each l: the cosine term, then the sine term), 76 in all.
// A month's file (ccir11.asc … ccir22.asc, ursi11.asc … ursi22.asc) holds in
// Fortran (1X,4E15.8) first the foF2 coefficients, j = 0…12 fastest, then
// k = 0…75, then the level s = 0 (IG12 = 0) and 1 (IG12 = 100); a CCIR file then
// has M(3000)F2 in the same order, j = 0…8 and k = 0…48 (M3000Map).
#pragma once
#include <array>
#include <cstddef>
#include <filesystem>

namespace fof2 {

enum class Maps { Ursi, Ccir };
const char* MapsName(Maps maps); // "ursi", "ccir"

class MonthMap {
public:
    // The month's file of the maps in a folder (month 0–11); a Fof2Error names a
    // file that is missing, cut short or not numbers.
    MonthMap(const std::filesystem::path& folder, Maps maps, int month);

    static constexpr int kTerms = 13, kFunctions = 76;
    // A point's day at an IG12: foF2(UT) = D(0) + Σₙ₌₁…₆ [D(2n−1) sin nT + D(2n) cos nT],
    // D(j) = Σₖ Gₖ·U(j, k), Gₖ the point's geographic functions; the sums are
    // the series above taken in the other order, so that a day costs one
    // geography and 24 short sums.
    using DiurnalSeries = std::array<double, kTerms>;
    // At a modified dip, geographic latitude and east longitude (degrees) and an IG12.
    DiurnalSeries SeriesAt(double modip, double latitude, double longitude, double ig12) const;
    // foF2 in MHz of a day's series at a universal time (hours, any real).
    static double FoF2At(const DiurnalSeries& series, double ut);
    double FoF2(double modip, double latitude, double longitude, double ut, double ig12) const
    {
        return FoF2At(SeriesAt(modip, latitude, longitude, ig12), ut);
    }

private:
    static constexpr size_t kPerLevel = size_t{kTerms} * size_t{kFunctions};
    std::array<double, 2 * kPerLevel> u_{}; // [s][k][j]
};

// The CCIR map of monthly median M(3000)F2 (Rec. ITU-R P.1239; Jones & Gallet
// 1965), which the reference ionosphere uses with either foF2 map: the same
// numerical mapping with four harmonics of the universal time,
//   C(k) = U(0, k) + Σₙ₌₁…₄ [U(2n−1, k) sin nT + U(2n, k) cos nT],
// and its own geographic functions, 49:
//   M(3000)F2 = C(0) + Σⱼ₌₁…₆ C(j)·xʲ + Σₘ₌₁…₆ Σₗ₌₀…qₘ cosᵐφ·xˡ·[C(·) cos mλ + C(·) sin mλ],
//   q = (7, 5, 2, 1, 0, 0), for each m, each l, the cosine term, then the sine term.
// Its levels are R12 = 0 and 100: U(j, k) = U(j, k, 0)·(1 − R12/100) + U(j, k, 1)·R12/100.
class M3000Map {
public:
    // The M(3000)F2 part of the month's CCIR file in a folder (month 0–11).
    M3000Map(const std::filesystem::path& folder, int month);
    static constexpr int kTerms = 9, kFunctions = 49;
    // At a modified dip, geographic latitude and east longitude (degrees), a universal time (hours) and an R12.
    double M3000F2(double modip, double latitude, double longitude, double ut, double r12) const;

private:
    static constexpr size_t kPerLevel = size_t{kTerms} * size_t{kFunctions};
    std::array<double, 2 * kPerLevel> u_{}; // [s][k][j]
};

} // namespace fof2
