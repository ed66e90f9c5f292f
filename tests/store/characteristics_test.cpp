// fof2db — GPL-3.0-or-later
// The characteristics beside foF2: their names, their rule of a value, and their
// cubes in fof2.dat's layout, read only when asked for.
#include "store/calendar.h"
#include "store/catalogue.h"
#include "store/characteristics.h"
#include "store/station_files.h"
#include "support/fixture.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using namespace fof2;

TEST(Characteristics, NamesInAnyCaseAndTheArchivesSpellings)
{
    const std::pair<const char*, std::optional<Characteristic>> cases[] = {
        {"foF2", Characteristic::FoF2},
        {"FOE", Characteristic::FoE},
        {"hmF2", Characteristic::HmF2},
        {"MUF(3000)F2", Characteristic::MufD},
        {"M(D)", Characteristic::M3000F2},
        {"MD", Characteristic::M3000F2},
        {"MUFD", Characteristic::MufD},
        {"M3F2", Characteristic::M3000F2},
        {"m3000f2", Characteristic::M3000F2},
        {"h'F", Characteristic::HF},
        {"foF3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(CharacteristicNamed(name), expected) << name;
    EXPECT_STREQ(InfoOf(Characteristic::M3000F2).file, "m3000f2.dat");
    EXPECT_STREQ(InfoOf(Characteristic::HmF2).unit, "km");
}

// foF2 keeps its rule of a value above 1.0 MHz; the others take any positive value.
TEST(Characteristics, AValueIsPresentByItsOwnRule)
{
    EXPECT_FALSE(IsPresentValue(Characteristic::FoF2, 0.9f));
    EXPECT_TRUE(IsPresentValue(Characteristic::FoE, 0.9f));
    EXPECT_TRUE(IsPresentValue(Characteristic::M3000F2, 2.9f));
    for (const float none : {0.0f, -1.0f, NAN})
        EXPECT_FALSE(IsPresentValue(Characteristic::HmF2, none)) << none;
}

// A station's foE cube over its year list: read when asked, counted by year and hour.
TEST(Characteristics, AStationsFurtherCubesAreReadAndCounted)
{
    test::Database db;
    db.WriteCatalogue({{"AB123", "Somewhere", 10.0f, 50.0f}});
    db.WriteFluxYears(1975, 1976, [](int, int, int) { return 100.0f; });
    db.WriteStation("AB123", {1976, 1975}, [](int, int, int, int h) { return 5.0f + h * 0.1f; });
    // foE at noon of 1976 only (0.9 MHz is a value of foE), and a height file of no values.
    const size_t days1976 = static_cast<size_t>(DaysInYear(1976)), days1975 = static_cast<size_t>(DaysInYear(1975));
    std::vector<float> foe((days1976 + days1975) * 24, 0.0f);
    for (size_t d = 0; d < days1976; ++d)
        foe[d * 24 + 12] = 0.9f;
    std::ofstream(db.StationDir("AB123") / "foe.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(foe.data()), static_cast<std::streamsize>(foe.size() * sizeof(float)));
    std::ofstream(db.StationDir("AB123") / "hmf2.dat", std::ios::binary) << std::string(24 * sizeof(float), '\0');

    auto store = std::make_unique<Store>();
    LoadCatalogue(*store, [](const Message&) {});
    ReadYearList(*store, 0, YearListEcho::Quiet, [](const Message&) {});
    const auto cube = ReadCharacteristicCube(*store, 0, Characteristic::FoE);
    ASSERT_TRUE(cube);
    ASSERT_EQ(cube->size(), foe.size());
    EXPECT_EQ((*cube)[12], 0.9f);
    EXPECT_FALSE(ReadCharacteristicCube(*store, 0, Characteristic::FoF1)); // no file, no cube
    const auto hm = ReadCharacteristicCube(*store, 0, Characteristic::HmF2);
    ASSERT_TRUE(hm);
    EXPECT_EQ(hm->size(), foe.size()); // a short file reads as no value past its end
    const std::vector<HeldCharacteristic> held = HeldCharacteristics(*store, 0);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].id, Characteristic::FoE);
    EXPECT_EQ(held[0].years, 1);
    EXPECT_EQ(held[0].hours, static_cast<long>(days1976));
    EXPECT_EQ(held[1].id, Characteristic::HmF2);
    EXPECT_EQ(held[1].hours, 0);
}
