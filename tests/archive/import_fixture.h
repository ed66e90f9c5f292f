// fof2db — GPL-3.0-or-later
// A database with one station of known values, and fof2db-cli run in it, for the
// tests that import archive files as a user does.
#pragma once
#include "support/fixture.h"
#include "support/process.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fof2::test {

inline ProcessResult Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), {"-C", std::filesystem::current_path().string()});
    return RunProcess(FOF2DB_CLI, args);
}

// Values in tenths of a MHz, as the archives hold them; every 11th hour missing,
// every 29th a bound that the archive marks with a qualifying letter.
inline float Tenths(int year, int m, int d, int h)
{
    const int k = ((year * 12 + m) * 31 + d) * 24 + h;
    return k % 11 == 0 ? 0.0f : static_cast<float>(20 + (k * 37) % 120) / 10.0f;
}
inline bool Qualified(int year, int m, int d, int h) { return ((year * 12 + m) * 31 + d) * 24 % 29 == h; }

// Station ORIG1 with the values of Tenths in three years, and flux for every day.
struct ImportDb : testing::Test {
    Database db;
    std::vector<int> years{1975, 1976, 1978}; // a leap year and a gap year
    void SetUp() override
    {
        db.WriteCatalogue({{"ORIG1", "Original", 149.0f, -35.32f}});
        db.WriteFluxYears(1958, 2037, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1958); });
        db.WriteStation("ORIG1", years, Tenths);
    }
    std::string Cube(const std::string& code) const { return ReadFile(db.StationDir(code) / "fof2.dat"); }
};

// The value of UT hour h of day d (from the cube's first) in a cube file; NaN past its end.
inline float At(const std::filesystem::path& cube, size_t day, int hour)
{
    const std::string bytes = ReadFile(cube);
    const size_t at = (day * 24 + static_cast<size_t>(hour)) * 4;
    float v = NAN;
    if (at + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// An hour's value expected in a cube: its file, day from the cube's first, UT hour and value.
struct HourValue {
    const char* file;
    size_t day;
    int hour;
    float expected;
};

inline void ExpectHours(const std::filesystem::path& station, std::initializer_list<HourValue> cases)
{
    for (const HourValue& c : cases)
        EXPECT_EQ(At(station / c.file, c.day, c.hour), c.expected) << c.file << " " << c.day << " " << c.hour;
}

// An empty database, into which files of station AT138 (Athens) are imported.
struct FurtherCubes : testing::Test {
    Database db;
    std::filesystem::path Station() const { return db.StationDir("AT138"); }
};

} // namespace fof2::test
