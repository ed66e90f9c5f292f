// fof2db — GPL-3.0-or-later
// The Australian Space Weather Forecasting Centre's yearly files of hourly foF2,
// imported through fof2db-cli: small synthetic files in their fixed columns.
#include "import_fixture.h"

#include "store/calendar.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The station's values written as ASWFC yearly files: one per year, station 3763.
std::vector<std::string> WriteAswfc(const std::vector<int>& years, const fs::path& folder)
{
    std::vector<std::string> files;
    for (int year : years) {
        std::string text;
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(year, m); ++d) {
                if (m == 1 && d == 28 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)))
                    continue;
                char head[40];
                std::snprintf(head, sizeof head, "376300%02d%02d%02d", year % 100, m + 1, d + 1);
                std::string line = head;
                for (int h = 0; h < 24; ++h) {
                    const float v = Tenths(year, m, d, h);
                    char field[24];
                    if (v > 1.0f)
                        std::snprintf(field, sizeof field, "%c%3d%c", Qualified(year, m, d, h) ? 'D' : ' ',
                                      static_cast<int>(std::lround(v * 10)), h % 5 == 0 ? 'A' : ' ');
                    else
                        std::snprintf(field, sizeof field, "     ");
                    line += field;
                }
                text += line + "\n";
            }
        files.push_back((folder / ("376300." + std::to_string(year % 100))).string());
        std::ofstream(files.back()) << text;
    }
    return files;
}

struct Aswfc : ImportDb { };

} // namespace

TEST_F(Aswfc, FilesGiveBackTheCubeAndTheFits)
{
    const auto files = WriteAswfc(years, db.Root());
    std::vector<std::string> args{"import", "NEW01"};
    args.insert(args.end(), files.begin(), files.end());
    args.push_back("--keep-qualified");
    const auto kept = Cli(args);
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_THAT(kept.out, HasSubstr("NEW01 1975–1978 лет 3: часов импортировано"));
    EXPECT_THAT(kept.out, HasSubstr("станция добавлена в каталог"));
    EXPECT_EQ(Cube("NEW01"), Cube("ORIG1"));
    EXPECT_EQ(ReadLines("coord.txt").at(1), "NEW01 Canberra 149 -35.32"); // from the centre's station table
    for (const char* hour : {"0", "12"}) {
        const auto a = Cli({"fit", "ORIG1", "--month", "3", "--hour", hour, "--stats"});
        const auto b = Cli({"fit", "NEW01", "--month", "3", "--hour", hour, "--stats"});
        ASSERT_EQ(a.status, 0);
        EXPECT_EQ(b.out.substr(5), a.out.substr(5)); // all but the code
    }

    // Without --keep-qualified the bounds stay out, and say how many.
    args.pop_back();
    args[1] = "NEW02";
    const auto bounds = Cli(args);
    ASSERT_EQ(bounds.status, 0) << bounds.err;
    EXPECT_THAT(bounds.out, HasSubstr("значений с оговоркой (буква Q) "));
    std::string expected = Cube("ORIG1");
    size_t at = 0;
    for (int year : years)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(year, m); ++d)
                for (int h = 0; h < 24; ++h, at += 4)
                    if (Qualified(year, m, d, h))
                        std::memset(expected.data() + at, 0, 4);
    EXPECT_EQ(Cube("NEW02"), expected);
}

TEST_F(Aswfc, BadRecordsAreToldLineByLine)
{
    const std::string fields(120, ' ');
    struct Record {
        std::string line;
        const char* told; // on stderr as bad.75:N: …, or nothing for a record taken or counted
    };
    const Record records[] = {
        {"376300750231" + fields, "нет такой даты: 1975-02-31"},
        {"37630075030" + fields, "запись короче 132 знаков"},
        {"376301750301" + fields, nullptr}, // foF1: another parameter, counted
        {"376600750301" + fields, "запись другой станции (3766, а не 3763)"},
        {"376300750302 123 " + fields.substr(5), nullptr}, // 12.3 MHz at 0 UT
    };
    std::string text;
    for (const Record& r : records)
        text += r.line + "\n";
    std::ofstream("bad.75") << text;
    const auto result = Cli({"import", "NEW04", "bad.75"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (size_t i = 0; i < std::size(records); ++i) {
        if (records[i].told) {
            EXPECT_THAT(result.err, HasSubstr("bad.75:" + std::to_string(i + 1) + ": " + records[i].told));
        }
    }
    EXPECT_THAT(result.out, HasSubstr("часов импортировано 1,"));
    EXPECT_THAT(result.out, HasSubstr("записей параметров, которых база не хранит 1"));
}
