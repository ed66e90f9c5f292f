// fof2db — GPL-3.0-or-later
// The reference model from the physics it must show: the field of a dipole, the
// dip equator and the poles where they are, and the maps' diurnal, seasonal and
// latitude structure, linear in activity and continuous across its seams.
#include "model/fof2_maps.h"
#include "model/geomagnetic_field.h"
#include "model/mid_month.h"
#include "model/model_point.h"
#include "model/reference_model.h"
#include "model/solar_driver.h"

#include "store/error.h"
#include "store/format.h"
#include "support/fixture.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <unistd.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2;

namespace {

const std::filesystem::path kMaps = FOF2DB_DATA_DIR "/maps";
constexpr double kDegreeInTest = std::numbers::pi / 180;

const GeomagneticField& Igrf()
{
    static const GeomagneticField field(kMaps / "IGRF14.shc");
    return field;
}

} // namespace

TEST(GeomagneticField, ADipoleAsTheTextbookHasIt)
{
    // g₁⁰ = −30000 nT alone: X = −g₁⁰ (a/r)³ sin θ, Z = −2 g₁⁰ (a/r)³ cos θ.
    const auto dir = test::MakeTemporaryFolder("fof2db-shc");
    std::ofstream(dir / "dipole.shc") << "# a dipole\n1 1 2 2 1 2000.0 2010.0\n 2000.0 2010.0\n"
                                         " 1 0 -30000 -30000\n 1 1 0 0\n 1 -1 0 0\n";
    const GeomagneticField dipole(dir / "dipole.shc");
    const double equator = std::pow(6371.2 / 6378.137, 3), pole = std::pow(6371.2 / 6356.752314245, 3);
    const FieldComponents e = dipole.At(0, 40, 0, 2005);
    EXPECT_NEAR(e.north, 30000 * equator, 1e-6);
    EXPECT_NEAR(e.east, 0, 1e-9);
    EXPECT_NEAR(e.down, 0, 1e-6);
    const FieldComponents n = dipole.At(90, 0, 0, 2005);
    EXPECT_NEAR(n.down, 60000 * pole, 1e-6);
    EXPECT_NEAR(n.north, 0, 1e-6);
    // Geodetic 45° is no geocentric 45°: the rotation back keeps I = arctan(2 cot θ) of the geocentric θ.
    const FieldComponents mid = dipole.At(45, 0, 0, 2005);
    EXPECT_GT(mid.Inclination(), 0);
    std::filesystem::remove_all(dir);
}

TEST(GeomagneticField, TheRealFieldWhereItIsKnown)
{
    struct Case {
        const char* where;
        double lat, lon, year, inclinationLow, inclinationHigh;
    };
    // The dip equator ran through Thumba (India) in the 1960s–70s, the reason for
    // its rocket range; at Tromsø the field dips about 78°; south of Hobart, −72°.
    const Case cases[] = {
        {"Thumba 1970", 8.53, 76.87, 1970, -1.5, 1.5},
        {"Tromsø 2000", 69.66, 18.94, 2000, 77, 79},
        {"Hobart 2000", -42.88, 147.32, 2000, -73, -71},
    };
    for (const Case& c : cases) {
        const double degrees = Igrf().At(c.lat, c.lon, 0, c.year).Inclination() * 180 / M_PI;
        EXPECT_GE(degrees, c.inclinationLow) << c.where;
        EXPECT_LE(degrees, c.inclinationHigh) << c.where;
    }
    // The South Atlantic Anomaly: the weakest field on Earth, about 22 000 nT in 2020.
    const FieldComponents saa = Igrf().At(-26, -55, 0, 2020);
    const double f = std::sqrt(saa.north * saa.north + saa.east * saa.east + saa.down * saa.down);
    EXPECT_GT(f, 21000);
    EXPECT_LT(f, 24000);
    // tan μ = I/√cos φ, I in radians: arctan I on the equator, 0 on the dip equator, 90° at a dip pole.
    EXPECT_DOUBLE_EQ(ModifiedDipOf(0.5, 0), std::atan(0.5) * 180 / M_PI);
    EXPECT_NEAR(ModifiedDipOf(M_PI / 2, 89.999999), 90, 0.01);
    EXPECT_DOUBLE_EQ(ModifiedDipOf(0, 40), 0);
}

TEST(GeomagneticField, AFileThatIsNoFieldIsRefusedByName)
{
    const auto dir = test::MakeTemporaryFolder("fof2db-shc");
    std::ofstream(dir / "bad.shc") << "# cut\n1 13 26 2 1 1900.0 2025.0\n 1900.0 1905.0\n";
    try {
        GeomagneticField field(dir / "bad.shc");
        ADD_FAILURE() << "a file cut short was read";
    } catch (const Fof2Error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.shc"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST(Fof2Maps, LinearInActivityAndContinuousAcrossTheSeams)
{
    for (Maps maps : {Maps::Ursi, Maps::Ccir}) {
        const MonthMap march(kMaps, maps, 2);
        const double lo = march.FoF2(40, 35, 20, 13, 0), hi = march.FoF2(40, 35, 20, 13, 100);
        EXPECT_NEAR(march.FoF2(40, 35, 20, 13, 50), (lo + hi) / 2, 1e-12) << MapsName(maps);
        EXPECT_NEAR(march.FoF2(40, 35, 20, 13, 150), hi + (hi - lo) / 2, 1e-12); // extrapolated above 100
        EXPECT_NEAR(march.FoF2(20, 15, 0, 7, 80), march.FoF2(20, 15, 360, 7, 80), 1e-9);
        EXPECT_NEAR(march.FoF2(20, 15, 100, 0, 80), march.FoF2(20, 15, 100, 24, 80), 1e-9);
    }
}

TEST(Fof2Maps, DayNightSeasonAndTheEquatorialAnomaly)
{
    const MonthMap january(kMaps, Maps::Ursi, 0), march(kMaps, Maps::Ursi, 2), july(kMaps, Maps::Ursi, 6);
    const auto at = [](const MonthMap& map, double lat, double lon, double ut, double year = 1980) {
        return map.FoF2(ModifiedDip(Igrf(), lat, lon, year), lat, lon, ut, 100);
    };
    // Juliusruh-like mid-latitude station at 13.4°E: noon far above midnight in equinox.
    EXPECT_GT(at(march, 54.6, 13.4, 11.1), 1.8 * at(march, 54.6, 13.4, 23.1));
    // The winter anomaly: the northern winter noon above the summer noon at high activity.
    EXPECT_GT(at(january, 54.6, 13.4, 11.1), at(july, 54.6, 13.4, 11.1));
    // Along 75°E at 14 LT in equinox: crests either side of the dip equator, above its trough.
    double trough = 0, crest = 0;
    for (double lat = -25; lat <= 35; lat += 0.5) {
        const double v = at(march, lat, 75, 9), modip = ModifiedDip(Igrf(), lat, 75, 1980);
        if (std::fabs(modip) < 2)
            trough = std::max(trough, v);
        if (std::fabs(modip) > 10 && std::fabs(modip) < 25)
            crest = std::max(crest, v);
    }
    EXPECT_GT(crest, trough + 1);
}

TEST(GeomagneticField, TheIagaSynthesisProgramsValues)
{
    // IAGA's own synthesis program for IGRF-13 (igrf13.f, as run in the tests
    // of the space-physics/igrf wrapper; 2010 is definitive, the same in IGRF-14)
    // at 65°N 85°E, sea level, 2010-07-12
    // (decimal year 2010 + 192/365): X 9295.415 nT, Y 2559.789 nT,
    // Z 59670.380 nT, I 80.821575°. Agreement to 0.05 nT, far inside the
    // field model's own uncertainty of a few nT, and so to 10⁻⁵° in inclination.
    const FieldComponents b = Igrf().At(65, 85, 0, 2010 + 192.0 / 365);
    EXPECT_NEAR(b.north, 9295.415460, 0.05);
    EXPECT_NEAR(b.east, 2559.7889298, 0.05);
    EXPECT_NEAR(b.down, 59670.379598, 0.05);
    EXPECT_NEAR(b.Inclination() * 180 / M_PI, 80.821575, 1e-5);
}

TEST(MidMonth, ADayBlendsTheTwoMidMonthValuesEitherSide)
{
    struct Case {
        int year, month, day; // month 0–11, day 0-based
        MonthOfBlend own, neighbour;
    };
    // By the calendar's own month lengths: February 1980 has 29 days, 1900 too.
    const Case cases[] = {
        {1980, 2, 14, {1980, 2, 1}, {1980, 3, 0}},                   // the 15th is the month's map
        {1980, 2, 0, {1980, 2, 15.0 / 29}, {1980, 1, 14.0 / 29}},    // 1 March: back to 15 February
        {1980, 2, 30, {1980, 2, 15.0 / 31}, {1980, 3, 16.0 / 31}},   // 31 March: on to 15 April
        {1979, 0, 0, {1979, 0, 17.0 / 31}, {1978, 11, 14.0 / 31}},   // 1 January: 15 December before
        {1979, 11, 30, {1979, 11, 15.0 / 31}, {1980, 0, 16.0 / 31}}, // 31 December: 15 January after
        {1900, 2, 0, {1900, 2, 15.0 / 29}, {1900, 1, 14.0 / 29}},
    };
    for (const Case& c : cases) {
        const MidMonthBlend b = BlendOfDay(c.year, c.month, c.day);
        const std::string at =
            std::to_string(c.year) + "-" + std::to_string(c.month + 1) + "-" + std::to_string(c.day + 1);
        EXPECT_EQ(b.own.year, c.own.year) << at;
        EXPECT_EQ(b.own.month, c.own.month) << at;
        EXPECT_DOUBLE_EQ(b.own.weight, c.own.weight) << at;
        EXPECT_DOUBLE_EQ(b.neighbour.weight, c.neighbour.weight) << at;
        if (c.neighbour.weight > 0) {
            EXPECT_EQ(b.neighbour.year, c.neighbour.year) << at;
            EXPECT_EQ(b.neighbour.month, c.neighbour.month) << at;
        }
    }
}

// The activity chain holds to its ends: R12 is never negative, IG12 never falls
// as the flux grows, and the maps give no more foF2 above IG12 = 150 than at it.
TEST(SolarDriver, NoRelationPastItsEndsAndTheMapsSaturate)
{
    double lastIg12 = -1, lastFoF2 = 0;
    const ReferenceModel& model = BundledModel(Maps::Ursi);
    for (const double f107 : {1.0, 50.0, 63.7, 65.0, 100.0, 200.0, 300.0, 500.0, 1000.0, 5000.0, 10000.0}) {
        const SolarDriver d = DriverFromF107(f107);
        EXPECT_GE(d.r12, 0) << f107;
        EXPECT_GE(d.ig12, lastIg12) << f107;
        const double fof2 = model.FoF2(50, 10, 2000, 5, 12, d.ig12);
        EXPECT_GE(fof2, lastFoF2 - 1e-12) << f107;
        EXPECT_GT(fof2, 0) << f107;
        lastIg12 = d.ig12, lastFoF2 = fof2;
    }
    EXPECT_DOUBLE_EQ(DriverFromF107(30).ig12, 12.349); // R12 = 0 below 63.7 sfu
    EXPECT_EQ(model.FoF2(50, 10, 2000, 5, 12, 400), model.FoF2(50, 10, 2000, 5, 12, kIg12Saturation));
    EXPECT_LT(model.FoF2(50, 10, 2000, 5, 12, 149), model.FoF2(50, 10, 2000, 5, 12, kIg12Saturation));
}

// A point outside the ranges, or not a number, is refused by name, and leaves the
// model's caches as they were for the next point.
TEST(ModelPoint, BadValuesAreRefusedByNameAndPoisonNothing)
{
    const ModelPointRequest good{.latitude = 54.5, .longitude = 13.5, .year = 2000, .month = 2, .ut = 11, .ig12 = 80};
    const Store none{};
    const double before = ModelAtPoint(good, none, kNoEcho).fof2;
    const auto with = [&](auto change) {
        ModelPointRequest r = good;
        change(r);
        return r;
    };
    const std::pair<ModelPointRequest, const char*> cases[] = {
        {with([](auto& r) { r.latitude = NAN; }), "lat:"},
        {with([](auto& r) { r.longitude = INFINITY; }), "lon:"},
        {with([](auto& r) { r.longitude = 400; }), "lon:"},
        {with([](auto& r) { r.ut = 24.5; }), "ut:"},
        {with([](auto& r) { r.ut = NAN; }), "ut:"},
        {with([](auto& r) { r.ig12 = -1e6; }), "ig12:"},
        {with([](auto& r) { r.ig12 = NAN; }), "ig12:"},
        {with([](auto& r) { r.ig12.reset(), r.f107 = 0.0; }), "f107:"},
        {with([](auto& r) { r.year = 2101; }), "year:"},
        {with([](auto& r) { r.month = 12; }), "month:"},
        {with([](auto& r) { r.month = 1, r.day = 30; }), "day:"},
        {with([](auto& r) { r.year = 1999, r.month = 1, r.day = 29; }), "day:"},
    };
    for (const auto& [request, name] : cases) {
        try {
            ModelAtPoint(request, none, kNoEcho);
            ADD_FAILURE() << name << " accepted";
        } catch (const Fof2Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(name, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(BundledModel(Maps::Ursi).FoF2(NAN, 13.5, 2000, 2, 11, 80), Fof2Error);
    EXPECT_EQ(ModelAtPoint(good, none, kNoEcho).fof2, before);
    EXPECT_TRUE(ModelAtPoint(good, none, kNoEcho).warnings.empty());
    EXPECT_EQ(ModelAtPoint(with([](auto& r) { r.year = 2100; }), none, kNoEcho).warnings.size(), 1u);
}

// The 13-month window is used only where the record holds more than half of it:
// six days of August 2026 make no IG12 for February 2027.
TEST(SolarDriver, TheWindowNeedsSevenMonthsWithFlux)
{
    const StorePtr store = NewStore();
    const auto withFlux = [&](int year, int month) { store->Flux[year - kFluxFirstYear][month][0] = 150; };
    for (int d = 0; d < 6; ++d)
        store->Flux[2026 - kFluxFirstYear][7][d] = 150;
    try {
        DriverFromFluxRecord(*store, 2027, 1);
        ADD_FAILURE() << "one month of the window taken";
    } catch (const Fof2Error& e) {
        EXPECT_THAT(std::string(e.what()), testing::HasSubstr("есть месяцев 1, а нужно хотя бы 7"));
    }
    for (int m = 8; m < 12; ++m) // September to December 2026: five months in all
        withFlux(2026, m);
    EXPECT_THROW(DriverFromFluxRecord(*store, 2027, 1), Fof2Error);
    withFlux(2027, 0), withFlux(2027, 1); // seven
    const SolarDriver driver = DriverFromFluxRecord(*store, 2027, 1);
    EXPECT_EQ(driver.months, 7);
    EXPECT_EQ(driver.source, "f107 record, partial window");
}

namespace {

// A CCIR month file of zeros but one M(3000)F2 coefficient U(j, k, s) = 1, in
// the file's (1X,4E15.8) and order (foF2's 1 976 numbers first).
std::filesystem::path OneM3000Coefficient(const std::filesystem::path& folder, int j, int k, int s)
{
    std::filesystem::create_directories(folder);
    const size_t at = 1976 + static_cast<size_t>((s * 49 + k) * 9 + j);
    std::ofstream file(folder / "ccir13.asc");
    for (size_t n = 0; n < 1976 + 882; ++n)
        file << (n % 4 == 0 ? " " : "") << (n == at ? " 1.00000000E+00" : " 0.00000000E+00")
             << (n % 4 == 3 ? "\n" : "");
    file << "\n";
    return folder;
}

} // namespace

// Each coefficient multiplies its own function, hand-written from the mapping's
// description: the powers of x = sin μ, then for each m each l the cosine term
// before the sine term, and the sine before the cosine of each harmonic of T.
TEST(M3000Map, EachCoefficientHasItsGeographicAndTimeFunction)
{
    const double modip = 30, lat = 40, lon = 50, ut = 9, x = std::sin(modip * kDegreeInTest);
    const double c = std::cos(lat * kDegreeInTest), L = lon * kDegreeInTest, T = (15 * ut - 180) * kDegreeInTest;
    const struct {
        int j, k;
        double expected;
    } cases[] = {
        {0, 0, 1},
        {0, 6, std::pow(x, 6)},  // the last power of x alone
        {0, 7, c * std::cos(L)}, // m = 1, l = 0
        {0, 8, c * std::sin(L)},
        {0, 9, c * x * std::cos(L)},               // m = 1, l = 1
        {0, 22, c * std::pow(x, 7) * std::sin(L)}, // m = 1, l = 7, the last of m = 1
        {0, 23, c * c * std::cos(2 * L)},          // m = 2, l = 0
        {0, 35, std::pow(c, 3) * std::cos(3 * L)}, // m = 3 after m = 2's six pairs
        {0, 41, std::pow(c, 4) * std::cos(4 * L)},
        {0, 44, std::pow(c, 4) * x * std::sin(4 * L)},
        {0, 45, std::pow(c, 5) * std::cos(5 * L)},
        {0, 48, std::pow(c, 6) * std::sin(6 * L)}, // the 49th
        {1, 0, std::sin(T)},
        {2, 0, std::cos(T)},
        {8, 0, std::cos(4 * T)},
        {7, 7, std::sin(4 * T) * c * std::cos(L)},
    };
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("m3000-" + std::to_string(getpid()));
    for (const auto& cs : cases) {
        const M3000Map map(OneM3000Coefficient(root / Format("%d-%d", cs.j, cs.k), cs.j, cs.k, 0), 2);
        EXPECT_NEAR(map.M3000F2(modip, lat, lon, ut, 0), cs.expected, 1e-12) << cs.j << " " << cs.k;
        EXPECT_NEAR(map.M3000F2(modip, lat, lon, ut, 40), 0.6 * cs.expected, 1e-12); // the R12 = 0 level's share
    }
    const M3000Map high(OneM3000Coefficient(root / "high", 0, 0, 1), 2);
    EXPECT_NEAR(high.M3000F2(modip, lat, lon, ut, 40), 0.4, 1e-12);
    std::filesystem::remove_all(root);
}

// The bundled CCIR map as the ionosphere has it: M(3000)F2 between 2 and 4
// everywhere, higher by day than by night at mid-latitudes, lowest at the dip
// equator by day (the F2 peak highest there); the model's hmF2 with it.
TEST(M3000Map, TheBundledMapAndTheModelsPeakHeight)
{
    const ReferenceModel& model = BundledModel(Maps::Ursi);
    for (int month : {0, 2, 6})
        for (double lat = -80; lat <= 80; lat += 20)
            for (double lon = 0; lon < 360; lon += 45)
                for (double ut = 0; ut < 24; ut += 4)
                    for (double r12 : {0.0, 100.0}) {
                        const double m = model.M3000F2(lat, lon, 1980, month, ut, r12);
                        EXPECT_GT(m, 2.0) << month << " " << lat << " " << lon << " " << ut;
                        EXPECT_LT(m, 4.0) << month << " " << lat << " " << lon << " " << ut;
                    }
    // 40° N 0° E in March: noon above midnight; the peak lower by day.
    EXPECT_GT(model.M3000F2(40, 0, 2000, 2, 12, 50), model.M3000F2(40, 0, 2000, 2, 0, 50) + 0.2);
    const double noon = model.HmF2(40, 0, 2000, 2, 12, 50, 30), night = model.HmF2(40, 0, 2000, 2, 0, 50, 30);
    EXPECT_GT(noon, 220);
    EXPECT_LT(noon, 300);
    EXPECT_GT(night, noon + 30);
    // At the dip equator by day (75° W, 17 UT) the peak is high.
    EXPECT_GT(model.HmF2(-12, 285, 2000, 2, 17, 50, 30), 340);
    EXPECT_EQ(model.M3000F2(40, 0, 2000, 2, 12, 400), model.M3000F2(40, 0, 2000, 2, 12, kIg12Saturation));
    // The peak's formula saturates with the map: an R12 of 3000 (the chain's at 10 000 sfu) is 150's.
    EXPECT_EQ(model.HmF2(0, 285, 2000, 5, 17, 213, 3000), model.HmF2(0, 285, 2000, 5, 17, 213, kIg12Saturation));
    // Either foF2 map takes the same CCIR M(3000)F2.
    EXPECT_EQ(BundledModel(Maps::Ccir).M3000F2(40, 0, 2000, 2, 12, 50), model.M3000F2(40, 0, 2000, 2, 12, 50));
}

TEST(SolarDriver, R12OfIg12InvertsTheRelationOnItsRisingBranch)
{
    for (const double r12 : {0.0, 10.0, 80.0, 150.0, 273.0})
        EXPECT_NEAR(R12OfIg12(Ig12OfR12(r12)), r12, 1e-9) << r12;
    EXPECT_EQ(R12OfIg12(0), 0);
    EXPECT_EQ(R12OfIg12(-50), 0);
    EXPECT_NEAR(R12OfIg12(400), 1.468 / (2 * 0.00268), 1e-9);
}
