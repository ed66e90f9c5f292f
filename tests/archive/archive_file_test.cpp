// fof2db — GPL-3.0-or-later
// The number fields of the archive files: the plain decimals read by hand must be
// the very floats from_chars gives.
#include "archive/archive_file.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace fof2;

namespace {

// The float from_chars makes of text, and whether it takes all of it.
bool Reference(const std::string& text, float& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void ExpectSameAsFromChars(const std::string& text)
{
    float expected = 0, read = 0;
    ASSERT_TRUE(Reference(text, expected)) << text;
    ASSERT_EQ(ReadNumberField(text, false, read), NumberField::Value) << text;
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << ": " << read << " against " << expected;
}

} // namespace

TEST(NumberField, PlainDecimalsAreTheFloatsOfFromChars)
{
    char text[32];
    for (int i = 0; i < 100000; ++i) { // every value of a listing's "dd.ddd", and its negative
        std::snprintf(text, sizeof text, "%d.%03d", i / 1000, i % 1000);
        ExpectSameAsFromChars(text);
        std::snprintf(text, sizeof text, "-%d.%03d", i / 1000, i % 1000);
        ExpectSameAsFromChars(text);
    }
    for (const char* edge : {"0", "-0", "12.", ".5", "9999999", "0.0000001", "1.234567", "999999.9", "16777217",
                             "12345678", "0.00000001234", "3.4028235e38", "1e-45", "007.5"})
        ExpectSameAsFromChars(edge);
}

TEST(NumberField, MissingBadAndDecimalCommas)
{
    float value = 0;
    const struct {
        const char* text;
        bool comma;
        NumberField expected;
        float value;
    } cases[] = {
        {"", false, NumberField::Missing, 0},      {"---", false, NumberField::Missing, 0},
        {"5,5", true, NumberField::Value, 5.5f},   {"5.5", true, NumberField::Value, 5.5f},
        {"+5.5", false, NumberField::Value, 5.5f}, {"5,5", false, NumberField::Bad, 0},
        {".", false, NumberField::Bad, 0},         {"-", false, NumberField::Bad, 0},
        {"4e38", false, NumberField::Bad, 0},      {"inf", false, NumberField::Bad, 0},
        {"nan", false, NumberField::Bad, 0},       {"1.2.3", false, NumberField::Bad, 0},
        {"12a", false, NumberField::Bad, 0},
    };
    for (const auto& c : cases) {
        value = 0;
        EXPECT_EQ(ReadNumberField(c.text, c.comma, value), c.expected) << c.text;
        if (c.expected == NumberField::Value) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
