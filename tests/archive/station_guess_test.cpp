// fof2db — GPL-3.0-or-later
// The station proposed for the files of an import, from small files in the
// archives' layouts and a catalogue of two stations.
#include "archive/station_guess.h"

#include "store/error.h"

#include "support/fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

using namespace fof2;
namespace fs = std::filesystem;

namespace {

struct Expected {
    const char* code;
    const char* name;
    float latitude, longitude;
    int aswfcNumber; // 0: not an ASWFC file
};

} // namespace

TEST(StationGuess, FromTheLocationLineOrTheCentresNumber)
{
    auto catalogue = std::make_unique<Store>();
    catalogue->StationCount = 2;
    catalogue->StationCode[0] = "CB53N", catalogue->Latitude[0] = -35.3f, catalogue->Longitude[0] = 149.1f;
    catalogue->StationCode[1] = "NI135", catalogue->Latitude[1] = -19.1f, catalogue->Longitude[1] = -169.9f;
    const std::string record = "376300750301" + std::string(120, ' '); // Canberra, 1 March 1975
    struct Case {
        const char* file;
        std::string text;
        std::optional<Expected> expected;
    };
    const Case cases[] = {
        {"ramey.txt",
         "# Location: GEO 18.5N 292.9E, URSI-Code PRJ18 RAMEY PR\n#Time CS foF2\n2019-12-01T00:00Z 90 5.5\n",
         Expected{"PRJ18", "RAMEY_PR", 18.5f, 292.9f, 0}},
        // The centre's Canberra, at the catalogue's CB53N within half a degree.
        {"any.75", "\n" + record + "\n", Expected{"CB53N", "Canberra", -35.32f, 149.0f, 3763}},
        // Niue at 190.07° east is the catalogue's −169.9°.
        {"niue.80", "475500800301" + std::string(120, ' ') + "\n", Expected{"NI135", "Niue", -19.07f, 190.07f, 4755}},
        // An empty file of Darwin, told by its name; not in the catalogue: the code is the user's.
        {"335100.80", "", Expected{"", "Darwin", -12.45f, 130.95f, 3351}},
        {"999900.80", "", std::nullopt}, // a number the table lacks
        {"plain.csv", "time,foF2\n2019-12-01T00:00Z,5.5\n", std::nullopt},
        {"376300.75", "time,foF2\n2019-12-01T00:00Z,5.5\n", std::nullopt}, // the content says it is no ASWFC file
    };
    const fs::path folder = test::MakeTemporaryFolder("fof2db-guess");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder / c.file;
        std::ofstream(file) << c.text;
        const std::optional<StationGuess> guess = GuessStation(file, *catalogue);
        ASSERT_EQ(guess.has_value(), c.expected.has_value());
        if (!guess)
            continue;
        EXPECT_EQ(guess->code, c.expected->code);
        EXPECT_EQ(guess->record.name, c.expected->name);
        EXPECT_FLOAT_EQ(guess->record.latitude, c.expected->latitude);
        EXPECT_FLOAT_EQ(guess->record.longitude, c.expected->longitude);
        EXPECT_EQ(guess->aswfcNumber.value_or(0), c.expected->aswfcNumber);
    }
    EXPECT_THROW(GuessStation(folder / "missing.75", *catalogue), Fof2Error);
    fs::remove_all(folder);
}
