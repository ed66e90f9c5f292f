// fof2db — GPL-3.0-or-later
// Golden outputs: the regression tables, report lines and exports of a fixed
// database, compared byte for byte with tests/golden/expected. Any change to the
// float arithmetic of the fits, the positions or the row formats changes them.
//
// How the expected files were made: the program wrote them once (a failing run
// leaves its output as <name>.actual in the build folder), and they were read and
// checked against a reference computed here from the raw files alone, without the
// program's code: ReferenceCells recomputes table lines, a report line and export
// rows with its own calendar walk and its own float sums, and must agree with the
// expected files. For example, GA101 in March at local hour 12 (UT 9) has n = 92
// pairs over 1975, 1976 and 1980 (1957 has no flux, one hour is missing). The
// reference's float sums are Sx = 9663.69922, Sxx = 1204680.38, Sy = 647.875,
// Sxy = 72387.2422; by hand, a = (n·Sxy − Sx·Sy) / (n·Sxx − Sx²) = 0.0228599 and
// b = (Sy − a·Sx) / n = 4.64091, as line 61 of GA101fof2_reg.txt says:
// " 2 12 0.022860 4.640910". The flux is the bundled observed record; a day it
// has no value for is no pair, in the reference as in the program.
#include "support/fixture.h"
#include "support/process.h"

#include "store/calendar.h"
#include "store/flux_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using namespace fof2;
using namespace fof2::test;
namespace fs = std::filesystem;

namespace {

const fs::path kExpected = FOF2DB_GOLDEN_DIR;

// Three stations; the first has a year before the flux record, two leap years and
// an unsorted year list. Values follow the real F10.7 with a scatter made from
// integers only, and every 17th hour is missing.
void WriteGoldenDatabase(const Database& db)
{
    db.WriteCatalogue(
        {{"GA101", "Alpha", 37.60f, 55.47f}, {"GB202", "Beta", -70.50f, -33.20f}, {"GC303", "Gamma", 140.25f, 57.00f}});
    fs::copy_file(FOF2DB_DATA_DIR "/f107.bin", "f107.bin");
    auto store = std::make_unique<Store>();
    LoadFlux(*store, [](const fof2::Message&) {});
    const auto model = [&store](int station) {
        return [&store, station](int y, int m, int d, int h) {
            uint32_t k = ((static_cast<uint32_t>(y * 12 + m) * 31 + d) * 24 + h) * 3 + station;
            k = (k ^ (k >> 13)) * 2654435761u;
            k ^= k >> 16;
            if (k % 17 == 0)
                return 0.0f;
            const float flux = HasFluxSlot(y) ? store->Flux[y - kFluxFirstYear][m][d] : 100.0f;
            return 3.0f + 0.02f * flux * (1.0f + 0.05f * static_cast<float>(h % 6)) +
                   static_cast<float>(k % 300) / 100.0f;
        };
    };
    db.WriteStation("GA101", {1975, 1957, 1976, 1980}, model(0));
    db.WriteStation("GB202", {1985, 1984}, model(1));
    db.WriteStation("GC303", {1979, 1980}, model(2));
}

// Compares with the expected file; a difference leaves the output beside the test for reading.
void ExpectGolden(const std::string& name, const std::string& actual)
{
    const std::string expected = ReadFile(kExpected / name);
    if (actual == expected)
        return;
    std::ofstream(name + ".actual", std::ios::binary) << actual;
    ADD_FAILURE() << name << " differs from " << (kExpected / name) << "; the output is in "
                  << (fs::current_path() / (name + ".actual")) << " (run from the build folder)";
}

// The outputs are data: the same bytes whatever the language of the messages.
struct Golden : testing::TestWithParam<const char*> {
    fs::path build = fs::current_path();
    Database db;
    Golden() { WriteGoldenDatabase(db); }
    ~Golden() override { fs::current_path(build); }
    std::string StationFile(const std::string& code, const std::string& name) const
    {
        return ReadFile(db.StationDir(code) / name);
    }
    static std::string Cli(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--lang", GetParam()});
        const ProcessResult result = RunProcess(FOF2DB_CLI, args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }
};

struct GoldenReference : Golden { };

} // namespace

INSTANTIATE_TEST_SUITE_P(InEitherLanguage, Golden, testing::Values("ru", "en"));

TEST_P(Golden, RegressionTables)
{
    Cli({"table", "GA101"});
    Cli({"table", "GA101", "--ne"});
    Cli({"table", "GB202"});
    const std::string ga = StationFile("GA101", "GA101fof2_reg.txt"), ne = StationFile("GA101", "GA101ne_reg.txt");
    const std::string gb = StationFile("GB202", "GB202fof2_reg.txt");
    const std::string stats = StationFile("GA101", "GA101fof2_reg_stats.txt");
    fs::current_path(build);
    ExpectGolden("GA101fof2_reg.txt", ga);
    ExpectGolden("GA101ne_reg.txt", ne);
    ExpectGolden("GB202fof2_reg.txt", gb);
    ExpectGolden("GA101fof2_reg_stats.txt", stats);
}

TEST_P(Golden, ReportLines)
{
    std::string reports;
    for (const char* code : {"GA101", "GB202", "GC303"})
        for (const char* month : {"1", "3", "7", "12"})
            for (const char* hour : {"0", "12", "18"}) {
                reports += Cli({"fit", code, "--month", month, "--hour", hour, "--stats"});
                reports += Cli({"fit", code, "--month", month, "--hour", hour, "--ne"});
            }
    for (const char* month : {"3", "9"})
        for (const char* hour : {"6", "14"}) {
            reports += Cli({"band", "--step", "5", "--band", "29", "--month", month, "--hour", hour, "--stats"});
            reports += Cli({"band", "--step", "10", "--band", "5", "--month", month, "--hour", hour, "--ne"});
        }
    fs::current_path(build);
    ExpectGolden("reports.txt", reports);
}

TEST_P(Golden, Exports)
{
    Cli({"export", "GA101", "--month", "3", "--hour", "12"});
    Cli({"export", "GA101", "--month", "2", "--all-hours"});
    Cli({"export", "GA101", "--all-months", "--hour", "12"});
    const std::string one = StationFile("GA101", "fof2_m03_t12.txt"), month = StationFile("GA101", "fof2_m02.txt");
    const std::string hour = StationFile("GA101", "fof2_t12.txt");
    fs::current_path(build);
    ExpectGolden("fof2_m03_t12.txt", one);
    ExpectGolden("fof2_m02.txt", month);
    ExpectGolden("fof2_t12.txt", hour);
}

// The reference: the raw files read with the C library and walked by hand.
TEST_F(GoldenReference, ReferenceCells)
{
    float flux[80][12][31] = {};
    {
        FILE* f = std::fopen("f107.bin", "rb");
        unsigned char record[8];
        while (std::fread(record, 1, 8, f) == 8) {
            int16_t year;
            std::memcpy(&year, record, 2);
            if (year >= 1958 && year < 2038)
                std::memcpy(&flux[year - 1958][record[2] - 1][record[3] - 1], record + 4, 4);
        }
        std::fclose(f);
    }
    // GA101: years 1975, 1957, 1976, 1980 in that order; longitude 37.6.
    const int years[] = {1975, 1957, 1976, 1980};
    std::vector<float> cube;
    {
        FILE* f = std::fopen((db.StationDir("GA101") / "fof2.dat").c_str(), "rb");
        float v;
        while (std::fread(&v, 4, 1, f) == 1)
            cube.push_back(v);
        std::fclose(f);
    }
    auto days = [](int y, int m) {
        const int lengths[] = {31, (y / 4) * 4 == y ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return lengths[m];
    };
    auto value = [&](int yi, int m, int d, int h) {
        size_t day = 0;
        for (int i = 0; i < yi; ++i)
            for (int mm = 0; mm < 12; ++mm)
                day += days(years[i], mm);
        for (int mm = 0; mm < m; ++mm)
            day += days(years[yi], mm);
        return cube[(day + d) * 24 + h];
    };
    const int shift = static_cast<int>(static_cast<long double>(37.60f) / 15 + 0.5L);
    ASSERT_EQ(shift, 3);
    auto cell = [&](int m, int lt, bool ne) {
        const int ut = (lt - shift + 24) % 24;
        float sx = 0, sxx = 0, sy = 0, sxy = 0, n = 0;
        for (int yi = 0; yi < 4; ++yi) {
            if (years[yi] < 1958)
                continue;
            for (int d = 0; d < days(years[yi], m); ++d) {
                const float v = value(yi, m, d, ut);
                if (!(v > 1.0f))
                    continue;
                const long double lv = v;
                const float q = ne ? static_cast<float>(lv * lv * (1.0L / 81) * 1000000) : v;
                const float x = flux[years[yi] - 1958][m][d];
                if (!(x > 0)) // a day without a measured flux is no pair
                    continue;
                sx = static_cast<float>(sx + static_cast<long double>(x));
                sxx = static_cast<float>(sxx + static_cast<long double>(x) * x);
                sy = static_cast<float>(sy + static_cast<long double>(q));
                sxy = static_cast<float>(sxy + static_cast<long double>(x) * q);
                n = static_cast<float>(n + 1.0L);
            }
        }
        const float slope = static_cast<float>((static_cast<long double>(n) * sxy - static_cast<long double>(sx) * sy) /
                                               (static_cast<long double>(n) * sxx - static_cast<long double>(sx) * sx));
        const float intercept = static_cast<float>((sy - static_cast<long double>(slope) * sx) / n);
        char line[128];
        std::snprintf(line, sizeof line, "%2d %2d %f %f", m, lt, slope, intercept);
        return std::make_pair(static_cast<int>(n), std::string(line));
    };
    const auto table = SplitLines(ReadFile(kExpected / "GA101fof2_reg.txt"));
    const auto neTable = SplitLines(ReadFile(kExpected / "GA101ne_reg.txt"));
    ASSERT_EQ(table.size(), 288u);
    EXPECT_EQ(cell(2, 12, false).first, 92);
    for (const auto& [m, lt] : {std::pair{2, 12}, {0, 0}, {6, 18}, {11, 23}, {5, 3}}) {
        EXPECT_EQ(table[m * 24 + lt], cell(m, lt, false).second);
        EXPECT_EQ(neTable[m * 24 + lt], cell(m, lt, true).second);
    }
    EXPECT_THAT(ReadFile(kExpected / "reports.txt"),
                testing::HasSubstr("GA101 M02 LT12 fof2=" + cell(2, 12, false).second.substr(6, 8) + "*F107+" +
                                   cell(2, 12, false).second.substr(15) + "\n"));

    // Export rows: the first March day with a value at UT 9, and the hours of 1 February 1975.
    const auto rows = SplitLines(ReadFile(kExpected / "fof2_m03_t12.txt"));
    int d = 0;
    while (!(value(0, 2, d, 9) > 1.0f))
        ++d;
    const float v = value(0, 2, d, 9);
    char row[128];
    std::snprintf(row, sizeof row, "%02d-03-1975 %.1f %.0f %.1f", d + 1, v,
                  static_cast<float>(static_cast<long double>(v) * v * (1.0L / 81) * 1000000), flux[1975 - 1958][2][d]);
    EXPECT_EQ(rows.at(0), row);
    const auto hours = SplitLines(ReadFile(kExpected / "fof2_m02.txt"));
    size_t at = 0;
    for (int h = 0; h < 24; ++h) {
        const float w = value(0, 1, 0, h);
        if (!(w > 1.0f))
            continue;
        std::snprintf(row, sizeof row, "01-02-1975 %02d %.1f %.0f %.1f", h, w,
                      static_cast<float>(static_cast<long double>(w) * w * (1.0L / 81) * 1000000),
                      flux[1975 - 1958][1][0]);
        EXPECT_EQ(hours.at(at++), row);
    }
}
