// fof2db — GPL-3.0-or-later
// Every analysis of the command line on another characteristic than foF2: the
// cubes read, the report lines and files named after it, hmF2 derived from
// M(3000)F2, and the options refused where they mean nothing.
#include "support/fixture.h"
#include "support/process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fof2::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The flux of a day, and values exactly linear in it: the fits' coefficients are known.
float Flux(int y, int m, int d) { return 80.0f + static_cast<float>((y * 7 + m * 5 + d * 3) % 90); }

// Runs the analyses on characteristics other than foF2, with cubes built so that the right answers
// are known beforehand. SetUp writes foF2, hmF2, M(3000)F2 and foE for 1975–1990 as functions of
// Flux, so a fit has to give back the slope and intercept that went in, and hmF2 carries a known
// drift besides. The tests run the program as a user would and read its report with Line, its
// JSON, or the files it leaves in the station's folder. Some of them replace or remove a cube
// first, which works because the fixture is built anew for each test.
struct Characteristics : testing::Test {
    Database db;
    std::vector<int> years;
    void SetUp() override
    {
        for (int y = 1975; y <= 1990; ++y)
            years.push_back(y);
        db.WriteCatalogue({{"AB123", "Somewhere", 0.0f, 50.0f}}); // longitude 0: the local hour is UT
        db.WriteFluxYears(1958, 2037, Flux);
        db.WriteStation("AB123", years, [](int y, int m, int d, int) { return 5.0f + 0.02f * Flux(y, m, d); });
        // hmF2 falls by 10 km a decade about its line in the flux.
        db.WriteCube("AB123", "hmf2.dat", years, [](int y, int m, int d, int) {
            // The drift term is zero in 1975, so a fit of that year alone gives exactly 0.5 and
            // 250; over all the years it would disturb the line.
            return 250.0f + 0.5f * Flux(y, m, d) - 1.0f * static_cast<float>(y - 1975);
        });
        // M(3000)F2 such that Shimazaki's hmF2 is 300 + 0.4·F10.7.
        db.WriteCube("AB123", "m3000f2.dat", years,
                     [](int y, int m, int d, int) { return 1490.0f / (476.0f + 0.4f * Flux(y, m, d)); });
        // foE by day only, on even days of the month.
        db.WriteCube("AB123", "foe.dat", years,
                     [](int, int, int d, int h) { return d % 2 == 0 && h >= 8 && h <= 16 ? 3.0f : 0.0f; });
    }
};

// slope and intercept of a report line "… NAME=a*F107+b"; NaN where it has none.
std::pair<double, double> Line(const std::string& report, const std::string& name)
{
    // The space before the name keeps hmF2 from matching inside dhmF2. When the name is not found
    // the second search starts at npos and finds nothing either, so the check below covers both.
    const size_t at = report.find(" " + name + "="), times = report.find("*F107+", at);
    if (at == std::string::npos || times == std::string::npos)
        return {NAN, NAN};
    // For " fof2=0.02*F107+5" the slope starts 6 characters on, past the space, the four letters
    // and the equals sign; the intercept starts after the 6 characters of "*F107+". std::stod
    // stops at the first character that is no part of a number.
    return {std::stod(report.substr(at + name.size() + 2)), std::stod(report.substr(times + 6))};
}

} // namespace

TEST_F(Characteristics, EachCharacteristicIsFittedFromItsCube)
{
    // In the last row 1490/M is 476 + 0.4·F10.7, and Shimazaki's formula takes 176 from it, which
    // leaves 300 + 0.4·F10.7. The first two rows show that foF2 is the default, and HMF2 that the
    // case of the name does not matter.
    const struct {
        std::vector<std::string> options;
        const char* name;
        double slope, intercept;
    } cases[] = {
        {{}, "fof2", 0.02, 5.0},
        {{"--char", "foF2"}, "fof2", 0.02, 5.0},
        {{"--char", "HMF2", "--years", "1975:1975"}, "hmF2", 0.5, 250.0},
        {{"--char", "hmF2-m3000", "--hm-formula", "shimazaki"}, "hmF2", 0.4, 300.0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"fit", "AB123", "--month", "3", "--hour", "12"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = RunCli(args);
        ASSERT_EQ(result.status, 0) << result.err;
        // The report counts months from 0, so --month 3 appears as M02, while the hour is printed
        // as given.
        EXPECT_THAT(result.out, HasSubstr(std::string("AB123 M02 LT12 ") + c.name + "="));
        const auto [slope, intercept] = Line(result.out, c.name);
        // A line that could not be read gives NaN, and EXPECT_NEAR fails on NaN, so a missing
        // report cannot pass.
        EXPECT_NEAR(slope, c.slope, 1e-4) << result.out;
        EXPECT_NEAR(intercept, c.intercept, 1e-2) << result.out;
    }
    // M(3000)F2 is a ratio, hence the empty unit, and it is read from its own cube, hence the null
    // in place of a derivation.
    const auto m = RunCli({"fit", "AB123", "--month", "3", "--hour", "12", "--char", "m(3000)f2", "--json"});
    ASSERT_EQ(m.status, 0) << m.err;
    const auto j = nlohmann::json::parse(m.out);
    EXPECT_EQ(j["quantity"], "M3000F2");
    EXPECT_EQ(j["unit"], "");
    EXPECT_TRUE(j["derived"].is_null());
}

// Bilitza's formula needs foE: an hour without it is left out and counted, unless the model gives it.
TEST_F(Characteristics, ADerivedHeightTakesFoEMeasuredOrFromTheModel)
{
    // The formula is left out on purpose: the first run shows that bilitza is the default, and the
    // later ones change a single option against it.
    const auto fit = [](std::vector<std::string> more) {
        std::vector<std::string> args{"fit", "AB123", "--month", "3", "--hour", "12", "--char", "hmF2-m3000", "--json"};
        args.insert(args.end(), more.begin(), more.end());
        return RunCli(args);
    };
    const auto measured = fit({});
    ASSERT_EQ(measured.status, 0) << measured.err;
    EXPECT_THAT(measured.err, HasSubstr("по формуле bilitza — часов без foF2, foE или R12 пропущено"));
    const auto j = nlohmann::json::parse(measured.out);
    EXPECT_EQ(j["derived"]["hm_formula"], "bilitza");
    EXPECT_EQ(j["derived"]["foe"], "measured");
    // Days count from 0 in the cube, so the even ones in March are 0, 2, … 30: sixteen a year, 256
    // in all. Noon lies within the hours 8 to 16 that have foE.
    EXPECT_EQ(j["n"], 16 * 16); // the even days of 31 March, 16 years
    const auto modelled = fit({"--foe", "model"});
    ASSERT_EQ(modelled.status, 0) << modelled.err;
    // With foE from the model no day is left out: 16 years × 31 days = 496.
    EXPECT_EQ(nlohmann::json::parse(modelled.out)["n"], 16 * 31);
    const auto dudeney = fit({"--hm-formula", "dudeney"});
    ASSERT_EQ(dudeney.status, 0) << dudeney.err;
    EXPECT_EQ(nlohmann::json::parse(dudeney.out)["derived"]["hm_formula"], "dudeney");
    // The name in the JSON could be right while the old formula is still used; a different slope
    // shows that the option reaches the calculation.
    EXPECT_NE(nlohmann::json::parse(dudeney.out)["slope"], j["slope"]);
}

TEST_F(Characteristics, TablesExportsAndTrendsAreNamedAfterTheCharacteristic)
{
    const auto table = RunCli({"table", "AB123", "--char", "hmF2"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(fs::exists(db.StationDir("AB123") / "AB123hmf2_reg.txt"));
    // The other name must not appear: an hmF2 table written under foF2's name would replace the
    // station's own.
    EXPECT_FALSE(fs::exists(db.StationDir("AB123") / "AB123fof2_reg.txt"));
    // One line for each cell, 12 months × 24 hours.
    EXPECT_EQ(SplitLines(ReadFile(db.StationDir("AB123") / "AB123hmf2_reg.txt")).size(), 288u);

    const auto exported = RunCli({"export", "AB123", "--month", "3", "--hour", "12", "--char", "M3000F2"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto lines = SplitLines(ReadFile(db.StationDir("AB123") / "m3000f2_m03_t12.txt"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "# DD-MM-YYYY M3000F2 F10.7");
    // M(3000)F2 is of the order of 3, so it is printed with two decimals; one would lose most of
    // its variation.
    EXPECT_THAT(lines[1], testing::MatchesRegex("01-03-1975 [0-9]\\.[0-9][0-9] [0-9]+\\.[0-9]"));

    const auto trends = RunCli({"trends", "--month", "3", "--hour", "12", "--char", "hmF2", "--json"});
    ASSERT_EQ(trends.status, 0) << trends.err;
    const auto t = nlohmann::json::parse(trends.out);
    EXPECT_EQ(t["quantity"], "hmF2");
    // The drift of −1 km a year is −10 a decade. The values have no scatter about the flux line,
    // so the tolerance can be this narrow.
    EXPECT_NEAR(t["stations"][0]["per_decade"].get<double>(), -10.0, 0.05);
}

TEST_F(Characteristics, WhatACharacteristicCannotDoIsRefused)
{
    // Status 2 is for options that make no sense together, such as --foe with Shimazaki's formula,
    // which takes no foE. The foF1 row has valid options and a station without that cube, so it
    // ends with status 1.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--char", "hmF1"}, 2, "--char: ожидается foF2"},
        {{"--char", "foE", "--ne"}, 2, "Величина ne есть только у foF2"},
        {{"--char", "foE", "--quantity", "dfof2"}, 2, "Величина dfof2 есть только у foF2"},
        {{"--hm-formula", "dudeney"}, 2, "--hm-formula действует только с --char hmF2-m3000"},
        {{"--char", "hmF2", "--hm-formula", "dudeney"}, 2, "--hm-formula действует только"},
        {{"--char", "hmF2-m3000", "--hm-formula", "shimazaki", "--foe", "model"}, 2, "--foe действует только"},
        {{"--char", "foF1"}, 1, "У станции AB123 нет значений foF1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"fit", "AB123", "--month", "3", "--hour", "12"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = RunCli(args);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // m3000f2.dat stays, so the height can still be derived; the message has to name both the file
    // that is missing and the characteristic to ask for in its place.
    fs::remove(db.StationDir("AB123") / "hmf2.dat");
    const auto noHeight = RunCli({"fit", "AB123", "--month", "3", "--hour", "12", "--char", "hmF2", "--lang", "en"});
    EXPECT_EQ(noHeight.status, 1);
    EXPECT_THAT(noHeight.err, HasSubstr("no measured hmF2 (no file hmf2.dat); derived from M(3000)F2 it is "
                                        "hmF2-m3000"));
}

// Over the catalogue, a station without the characteristic is counted, not a failure;
// an infinite value in a cube is no value.
TEST_F(Characteristics, StationsWithoutTheCharacteristicAreCountedAndInfinityIsNoValue)
{
    db.WriteCatalogue({{"AB123", "Somewhere", 0.0f, 50.0f}, {"CD456", "Elsewhere", 10.0f, 40.0f}});
    // CD456 gets an foF2 cube and no hmF2, so it is in the catalogue and has years of data but
    // lacks the characteristic asked for.
    db.WriteStation("CD456", years, [](int y, int m, int d, int) { return 6.0f + 0.01f * Flux(y, m, d); });
    // This replaces the cube from SetUp. The infinity stands on the first day of each month; a
    // check for values above zero alone would let it through and spoil the sums of the fit.
    db.WriteCube("AB123", "hmf2.dat", years, [](int y, int m, int d, int) {
        return d == 0 ? INFINITY : 250.0f + 0.5f * Flux(y, m, d) - 1.0f * static_cast<float>(y - 1975);
    });
    const auto table = RunCli({"table", "--all", "--char", "hmF2"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_THAT(table.err, HasSubstr("Станций без hmF2 (не таблиц): 1 из 2"));
    EXPECT_TRUE(fs::exists(db.StationDir("AB123") / "AB123hmf2_reg.txt"));
    EXPECT_FALSE(fs::exists(db.StationDir("CD456") / "CD456hmf2_reg.txt"));
    // One station without the characteristic is a note, but when no station has it the run fails.
    EXPECT_EQ(RunCli({"table", "--all", "--char", "foF1"}).status, 1);

    const auto trends = RunCli({"trends", "--month", "3", "--hour", "12", "--char", "hmF2", "--json"});
    ASSERT_EQ(trends.status, 0) << trends.err;
    const auto t = nlohmann::json::parse(trends.out);
    // The station is counted here and has no entry among the stations, so the list holds AB123
    // alone.
    EXPECT_EQ(t["stations_without_characteristic"], 1);
    EXPECT_EQ(t["stations"].size(), 1u);
    EXPECT_EQ(t["stations"][0]["n"], 16 * 30); // 1 March of each year held +inf
}

// dM3000F2 and dhmF2: each row's model is the model's value at the station, month
// and UT as `model` gives it, and the departure the value less it; a
// characteristic that is not the quantity's is refused.
TEST_F(Characteristics, DeparturesOfM3000F2AndHmF2FromTheModel)
{
    // The third file name carries the formula, so heights derived by another formula do not
    // overwrite the measured ones or each other. modelKey is the name under which the model
    // command gives the same quantity in its JSON.
    const struct {
        std::vector<std::string> options;
        const char* file;
        const char* modelKey;
    } cases[] = {
        {{"--quantity", "dM3000F2"}, "dm3000f2_m03_t12.txt", "m3000f2"},
        {{"--quantity", "dhmF2"}, "dhmf2_m03_t12.txt", "hmf2"},
        {{"--quantity", "dhmF2", "--char", "hmF2-m3000", "--hm-formula", "shimazaki"},
         "dhmf2-shimazaki_m03_t12.txt",
         "hmf2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args{"export", "AB123", "--month", "3", "--hour", "12"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto exported = RunCli(args);
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::vector<std::string> rows = ReadLines(db.StationDir("AB123") / c.file);
        // 16 years of 31 days would give 496 rows; the loose bound only makes sure that the file
        // is not nearly empty before rows are looked up.
        ASSERT_GT(rows.size(), 100u);
        EXPECT_THAT(rows[0], HasSubstr(" model d"));
        // The first and last year have different drivers, so a model value taken once and used for
        // all the years would fail on one of them.
        for (const int year : {1975, 1990}) {
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) {
                // rfind with position 0 tests the beginning of the row alone.
                return r.rfind("01-03-" + std::to_string(year), 0) == 0;
            });
            ASSERT_NE(row, rows.end());
            double value = 0, modelled = 0, departure = 0;
            // The date is 10 characters and a space follows, so the numbers start at 11: value,
            // model, departure.
            ASSERT_EQ(std::sscanf(row->c_str() + 11, "%lf %lf %lf", &value, &modelled, &departure), 3) << *row;
            const auto model =
                RunCli({"model", "AB123", "--month", "3", "--hour", "12", "--year", std::to_string(year), "--json"});
            ASSERT_EQ(model.status, 0) << model.err;
            EXPECT_NEAR(modelled, nlohmann::json::parse(model.out)[c.modelKey].get<double>(), 0.0005) << *row;
            // Rounding to 0.1 moves the printed value by up to 0.05, and the remaining 0.01 leaves
            // room for the rounding of the other two columns.
            EXPECT_NEAR(departure, value - modelled, 0.06) << *row; // the value is printed to 0.1 (M(3000)F2 0.01)
        }
        std::vector<std::string> fit{"fit", "AB123", "--month", "3", "--hour", "12", "--json"};
        fit.insert(fit.end(), c.options.begin(), c.options.end());
        const auto fitted = RunCli(fit);
        ASSERT_EQ(fitted.status, 0) << fitted.err;
        // options[1] is the word after --quantity in each row, so the JSON must repeat the
        // quantity as it was asked for.
        EXPECT_EQ(nlohmann::json::parse(fitted.out)["quantity"], c.options[1]);
    }
    // dM3000F2 already says which characteristic it is the departure of, so another --char
    // contradicts it, and that is a usage error.
    const auto refused =
        RunCli({"fit", "AB123", "--month", "3", "--hour", "12", "--quantity", "dM3000F2", "--char", "foE"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("Величина dM3000F2 — отклонение M3000F2 от модели"));
}

// --trend=sen: hmF2's 10 km a decade, and the options it cannot take refused.
TEST_F(Characteristics, TheSenTrendOfOneStation)
{
    const auto fit = RunCli({"fit", "AB123", "--month", "3", "--hour", "12", "--char", "hmF2", "--trend=sen"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    // The newline ties the match to the start of a line; with it the searched text is 7
    // characters, which the offset below skips.
    const size_t at = fit.out.find("\ntrend=");
    ASSERT_NE(at, std::string::npos) << fit.out;
    EXPECT_NEAR(std::stod(fit.out.substr(at + 7)), -10.0, 1.0);
    EXPECT_THAT(fit.out, HasSubstr(" years=16 t=1975:1990 lags="));
    // Three reasons to refuse: a command that does not offer this trend, an option that does not
    // go with it, and a value of --trend that is not known.
    const std::vector<std::string> refused[] = {
        {"band", "--month", "3", "--hour", "12", "--trend=sen"},
        {"trends", "--month", "3", "--hour", "12", "--trend=sen"},
        {"fit", "AB123", "--month", "3", "--hour", "12", "--trend=sen", "--median"},
        {"fit", "AB123", "--month", "3", "--hour", "12", "--trend=sen", "--bootstrap", "10"},
        {"fit", "AB123", "--month", "3", "--hour", "12", "--trend=sen", "--hac-lags", "2"},
        {"fit", "AB123", "--month", "3", "--hour", "12", "--trend=theil"},
    };
    for (const auto& args : refused) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_THAT(result.err, HasSubstr("--trend")) << args.back();
    }
}
