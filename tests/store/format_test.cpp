// fof2db — GPL-3.0-or-later
// The row formatter gives printf's bytes for every float, ties and extremes included.
#include "store/format.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Printf(const char* pattern, double value)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

void ExpectSixAsPrintf(double v)
{
    std::string six;
    fof2::AppendFixed6(six, v);
    ASSERT_EQ(six, Printf("%f", v)) << std::hexfloat << v;
}

void ExpectAsPrintf(float v)
{
    std::string one, zero;
    fof2::AppendFixed1(one, v);
    fof2::AppendFixed0(zero, v);
    ASSERT_EQ(one, Printf("%.1f", v)) << std::hexfloat << v;
    ASSERT_EQ(zero, Printf("%.0f", v)) << std::hexfloat << v;
    ExpectSixAsPrintf(v);
}

} // namespace

TEST(RowFormat, FixedDecimalsAreThoseOfPrintf)
{
    // Exact ties (x.x5 and x.5 are exact in binary only for some), their neighbours,
    // signed zeros, the edges of the integer path and the specials.
    const float edges[] = {0.25f,
                           0.75f,
                           2.25f,
                           0.05f,
                           0.15f,
                           0.35f,
                           0.45f,
                           0.5f,
                           1.5f,
                           2.5f,
                           -0.25f,
                           -2.5f,
                           -0.04f,
                           0.0f,
                           -0.0f,
                           5.9f,
                           429753.1f,
                           9.9999e13f,
                           1e14f,
                           1e15f,
                           1e16f,
                           -1e16f,
                           3.4028235e38f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float v : edges) {
        ExpectAsPrintf(v);
        ExpectAsPrintf(std::nextafter(v, 0.0f));
        ExpectAsPrintf(std::nextafter(v, 1e30f));
    }
    // Every float a station or a flux file can hold, by bit pattern.
    std::mt19937 random(20261221);
    for (int i = 0; i < 300000; ++i)
        ExpectAsPrintf(std::bit_cast<float>(static_cast<uint32_t>(random())));
    // The values stations hold: foF2 and flux with one decimal and their Ne.
    for (int tenths = 0; tenths < 40000; ++tenths) {
        const float v = static_cast<float>(tenths) / 10;
        ExpectAsPrintf(v);
        ExpectAsPrintf(v * v * (1.0f / 81) * 1e6f);
    }
    // Doubles (a fit's r and deviation): by bit pattern, in [−1, 1], the exact
    // ties of the sixth decimal (k/128 ends in …5 at the seventh) and the largest.
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = static_cast<uint64_t>(random()) << 32 | random();
        ExpectSixAsPrintf(std::bit_cast<double>(bits));
        ExpectSixAsPrintf(std::uniform_real_distribution<double>(-1, 1)(random));
    }
    for (int k = -2000; k <= 2000; ++k)
        ExpectSixAsPrintf(k / 128.0);
    ExpectSixAsPrintf(std::numeric_limits<double>::max());
    ExpectSixAsPrintf(-std::numeric_limits<double>::max());
}

TEST(RowFormat, IntegersArePaddedAsPrintf)
{
    for (int v : {0, 5, 9, 10, 31, 99}) {
        std::string text;
        fof2::AppendTwoDigits(text, v);
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02d", v);
        EXPECT_EQ(text, expected);
    }
    for (int width : {0, 2, 4})
        for (int v : {0, 7, 23, 1958, 2025, 9999, -1, -999, -9999, 12345, -2147483647 - 1}) {
            std::string text;
            fof2::AppendInt(text, v, static_cast<size_t>(width));
            char expected[16];
            std::snprintf(expected, sizeof expected, "%*d", width, v);
            EXPECT_EQ(text, expected) << width << ' ' << v;
        }
}

TEST(RowFormat, CsvFieldsAreQuotedAsRfc4180)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Roro", "Roro"},
        {"", ""},
        {"Roro, Moscow", "\"Roro, Moscow\""},
        {"the \"Hill\"", "\"the \"\"Hill\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(fof2::CsvField(text), field) << text;
}
