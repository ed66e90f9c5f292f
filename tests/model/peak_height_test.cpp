// fof2db — GPL-3.0-or-later
// hmF2 from M(3000)F2 by the three formulas, the CCIR foE and the dipole
// latitude, against values worked by hand from the published expressions.
#include "model/geomagnetic_field.h"
#include "model/peak_height.h"

#include <gtest/gtest.h>

using namespace fof2;

TEST(PeakHeight, EachFormulaGivesTheHandWorkedHeight)
{
    // Bilitza at R12 = 100, ψ = 40°: F1 = 0.454, F2 = 1 − (2/3)/e = 0.754747,
    // F3 = 1.2 − 0.0116·e^2.39 = 1.073403, F4 = 0.048, ΔM = 0.225855.
    const struct {
        const char* what;
        double got, expected;
    } cases[] = {
        {"Shimazaki, M 3.0", HmF2Shimazaki(3.0), 1490.0 / 3 - 176},
        {"Bilitza, x 3", HmF2Bilitza(3.0, 9.0, 3.0, 100, 40), 285.893024},
        {"Bilitza, x 4/3 held at 1.7", HmF2Bilitza(3.0, 4.0, 3.0, 100, 40), 238.481673},
        {"Bilitza, R12 0", HmF2Bilitza(3.0, 9.0, 3.0, 0, 40), 303.632733},
        {"Dudeney, x 3: ΔM 0.129737", HmF2Dudeney(3.0, 9.0, 3.0), 298.229880},
        {"CCIR foE, R12 100, cos χ 0.5", FoEOfCcir(100, 0.5), 3.210859},
        {"CCIR foE, the sun below the horizon", FoEOfCcir(100, -0.2), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.got, c.expected, 1e-5) << c.what;
}

TEST(PeakHeight, TheSunStandsOverheadAtAnEquinoctialNoon)
{
    EXPECT_NEAR(CosSolarZenith(0, 0, 81, 12), 1.0, 1e-3); // 22 March: declination about 0
    EXPECT_NEAR(CosSolarZenith(0, 0, 81, 0), -1.0, 1e-3);
    EXPECT_NEAR(CosSolarZenith(23.44, 0, 172, 12), 1.0, 1e-3); // the June solstice over the tropic
    EXPECT_NEAR(CosSolarZenith(0, 90, 81, 6), 1.0, 1e-3);      // noon comes 6 h earlier at 90° E
}

// The dipole's north pole of IGRF-14's 2020 terms (g₁⁰ −29403.41, g₁¹ −1451.37, h₁¹ 4653.35 nT),
// worked by hand: 80.587° N, 72.677° W.
TEST(PeakHeight, TheDipoleLatitudeIsNinetyAtTheDipolePole)
{
    const GeomagneticField field(std::filesystem::path(FOF2DB_DATA_DIR "/maps") / "IGRF14.shc");
    EXPECT_NEAR(field.DipoleLatitude(80.587, -72.677, 2020.0), 90.0, 0.01);
    EXPECT_NEAR(field.DipoleLatitude(-80.587, 107.323, 2020.0), -90.0, 0.01);
    EXPECT_NEAR(field.DipoleLatitude(0, -72.677, 2020.0), 9.413, 0.01);
    EXPECT_NEAR(field.DipoleLatitude(0, 107.323, 2020.0), -9.413, 0.01);
}
