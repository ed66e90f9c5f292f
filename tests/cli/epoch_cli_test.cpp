// fof2db — GPL-3.0-or-later
// Superposed epochs about storms: a station whose foF2 falls by 30 % from 12 to
// 35 hours after each onset of a storm in its Ap record, and is otherwise quiet.
#include "support/fixture.h"
#include "support/process.h"

#include "store/calendar.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fof2::test;
using testing::HasSubstr;

namespace {

struct Day {
    int year, month, day; // month and day from 1
};
// The onsets; 1990-03-11 is stormy too but follows a storm, so it is none.
constexpr Day kOnsets[] = {{1990, 3, 10}, {1990, 9, 20}, {1991, 5, 5}};

// Hours since 1990-01-01 00 UT.
long HourOf(int y, int m, int d, int h)
{
    // Years before 1990 add nothing in this loop, so y must be 1990 or later. Callers pass the
    // month from 1 and the day from 0, and use only the difference of two results.
    long days = 0;
    for (int year = 1990; year < y; ++year)
        days += fof2::DaysInYear(year);
    return (days + fof2::DayOfYear(y, m, d)) * 24 + h;
}

struct Epochs : testing::Test {
    Database db;
    void SetUp() override
    {
        db.WriteCatalogue({{"ST001", "Station", 0.0f, 50.0f}});
        db.WriteFluxYears(1958, 2037, [](int, int, int) { return 100.0f; });
        std::vector<fof2::FluxDay> ap;
        for (int y = 1958; y <= 2037; ++y)
            for (int m = 0; m < 12; ++m)
                for (int d = 0; d < fof2::DaysInMonth(y, m); ++d) {
                    // Ap is 10 on quiet days, 80 on an onset day and 60 on 11 March 1990, the one
                    // day the second half of the condition matches.
                    float value = 10;
                    for (const Day& o : kOnsets)
                        if (o.year == y && o.month == m + 1 && (o.day == d + 1 || (o.day == 10 && d + 1 == 11)))
                            value = o.day == d + 1 ? 80.0f : 60.0f;
                    ap.push_back(
                        {static_cast<int16_t>(y), static_cast<uint8_t>(m + 1), static_cast<uint8_t>(d + 1), value});
                }
        // The vector's bytes go out as they stand, so the layout of FluxDay in memory is the
        // layout of the file.
        db.WriteFile("ap.bin",
                     std::string(reinterpret_cast<const char*>(ap.data()), ap.size() * sizeof(fof2::FluxDay)));
        db.WriteStation("ST001", {1990, 1991}, [](int y, int m, int d, int h) {
            // The quiet value depends on the hour alone, so a storm hour differs from a quiet one
            // at the same time of day by just the factor 0.7: at 13 UT 6.1 becomes 4.27, a
            // relative change of −0.3.
            const float quiet = 6.0f + 0.1f * static_cast<float>(h % 12);
            const long at = HourOf(y, m + 1, d, h);
            // Hours count from 00 UT of the onset day and both ends are included: the storm of 10
            // March 1990 lowers foF2 from 12 UT that day to 11 UT on the 11th.
            for (const Day& o : kOnsets)
                if (const long after = at - HourOf(o.year, o.month, o.day - 1, 0); after >= 12 && after <= 35)
                    return 0.7f * quiet;
            return quiet;
        });
    }
};

} // namespace

TEST_F(Epochs, TheImposedResponseAboutTheStormOnsetsOfAp)
{
    const auto result = RunCli({"epoch", "ST001", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["events"], nlohmann::json({"1990-03-10T00", "1990-09-20T00", "1991-05-05T00"}));
    ASSERT_EQ(json["hours"].size(), 24u * 6 + 1);
    for (const auto& h : json["hours"]) {
        const int offset = h["offset_h"];
        const double expected = offset >= 12 && offset <= 35 ? -0.3 : 0.0;
        EXPECT_EQ(h["n"], 3) << offset;
        // All three storms lower foF2 by the same fraction, so the mean, the median and both
        // quartiles coincide.
        for (const char* key : {"mean", "median", "q1", "q3"})
            EXPECT_NEAR(h[key].get<double>(), expected, 1e-6) << key << " " << offset;
    }
    // The same keys from a file, two hours later: the response two hours sooner.
    std::ofstream("events.txt") << "# storms\n1990-03-10T02\n1990-09-20 02:00\n1991-05-05T02\n";
    const auto file =
        RunCli({"epoch", "ST001", "--events", "events.txt", "--before", "1", "--after", "1", "--csv", "epochs.csv"});
    ASSERT_EQ(file.status, 0) << file.err;
    const std::vector<std::string> rows = ReadLines("epochs.csv");
    // A header, then offsets −24 to 24, so offset k stands at rows[1 + 24 + k]. With keys at 02 UT
    // the fall begins at offset 12 − 2 = 10.
    ASSERT_EQ(rows.size(), 1u + 49);
    EXPECT_EQ(rows[0], "offset_h,n,mean,median,q1,q3");
    EXPECT_THAT(rows[1 + 24 + 9], testing::StartsWith("9,3,0.000000")); // 11 h after the onset
    EXPECT_THAT(rows[1 + 24 + 10], testing::StartsWith("10,3,-0.3"));   // 12 h
    EXPECT_THAT(rows[1 + 24 + 24], testing::StartsWith("24,3,-0.3"));
}

TEST_F(Epochs, WhatCannotBeAnEpoch)
{
    std::ofstream("bad.txt") << "1990-03-10\n1990-03-10T12:30\n";
    // Status 2 marks options out of range or excluding each other, status 1 a bad events file or a
    // search that finds nothing. The third case names the same bad file yet expects 2, so the
    // clash of options must win over the file's contents. A threshold of 300 is accepted but lies
    // above the highest Ap here, 80.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"epoch", "ST001", "--events", "bad.txt"}, 1, "bad.txt, строка 2: ожидается"},
        {{"epoch", "ST001", "--ap-storms", "500"}, 2, "--ap-storms"},
        {{"epoch", "ST001", "--events", "bad.txt", "--ap-storms", "50"}, 2, "не оба"},
        {{"epoch", "ST001", "--json", "--csv", "x.csv"}, 2, "не оба"},
        {{"epoch", "ST001", "--ap-storms", "300"}, 1, "нет событий"},
        {{"epoch", "ST001", "--after", "31"}, 2, "--after"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.args.back();
    }
}
