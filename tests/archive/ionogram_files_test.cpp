// fof2db — GPL-3.0-or-later
// The files of single soundings: SAO 4.x records of the Digisondes, written here
// in the layout of the SAO 4.3 format document, and NICT's automatically scaled
// factor files, in Japanese Standard Time.
#include "import_fixture.h"

#include "store/format.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;

namespace {

// One SAO group: its place in the index (from 1), its element count and its lines.
struct SaoGroup {
    int group;
    int count;
    std::string lines;
};

// A record: the index of 40I3 counts in two lines (version 5, 4.3, as the 80th), then the groups in order.
std::string Sao(std::initializer_list<SaoGroup> groups)
{
    std::array<int, 80> counts{};
    counts[79] = 5;
    std::string body;
    for (const SaoGroup& g : groups)
        counts[static_cast<size_t>(g.group - 1)] = g.count, body += g.lines;
    std::string index;
    for (size_t i = 0; i < 80; ++i)
        index += Format("%3d", counts[i]) + (i % 40 == 39 ? "\n" : "");
    return index + body;
}

// Fortran's fixed fields: `perLine` values of a format a line.
std::string Lines(const std::vector<std::string>& fields, size_t perLine)
{
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i)
        text += fields[i] + ((i + 1) % perLine == 0 || i + 1 == fields.size() ? "\n" : "");
    return text;
}

SaoGroup Constants(double lat, double lon)
{
    return {1, 4, Lines({Format("%7.3f", 1.2), Format("%7.3f", 55.0), Format("%7.3f", lat), Format("%7.3f", lon)}, 16)};
}

// The time stamp YYYYDDDMMDDHHMMSS of a day of 2020 and its sounder settings.
SaoGroup Time(int month, int day, int hour, int minute)
{
    const std::string text = Format("FF2020%03d%02d%02d%02d%02d00", 61, month, day, hour, minute) + "0000000";
    return {3, static_cast<int>(text.size()), text + "\n"};
}

// The 49 scaled characteristics, 9999.000 but those given by their place (from 0).
SaoGroup Scaled(const std::map<int, double>& given)
{
    std::vector<std::string> fields;
    for (int i = 0; i < 49; ++i)
        fields.push_back(Format("%8.3f", given.count(i) ? given.at(i) : 9999.0));
    return {4, 49, Lines(fields, 15)};
}

// A trace group of n F8.3 heights and one of n Doppler numbers (120I1): lines to pass over.
std::vector<SaoGroup> Trace(int n)
{
    std::vector<std::string> heights, doppler;
    for (int i = 0; i < n; ++i)
        heights.push_back(Format("%8.3f", 200.0 + i)), doppler.push_back("3");
    return {{7, n, Lines(heights, 15)}, {10, n, Lines(doppler, 120)}};
}

std::string Sao(const SaoGroup& constants, const SaoGroup& time, const SaoGroup& scaled, int traced = 130,
                const std::string& qualifiers = "")
{
    const std::vector<SaoGroup> trace = Trace(traced);
    std::string description = "DPS4D ATHENS";
    if (qualifiers.empty())
        return Sao({constants, {2, 12, description + "\n"}, time, scaled, trace[0], trace[1]});
    return Sao({constants,
                {2, 12, description + "\n"},
                time,
                scaled,
                trace[0],
                trace[1],
                {54, static_cast<int>(qualifiers.size()), qualifiers + "\n"}});
}

const size_t kMarch1 = 31 + 29; // day of 2020's cube

} // namespace

// One file of many records, its station from its name: each characteristic
// by the hour, 9999 no value, a qualified value left out.
TEST_F(FurtherCubes, SaoRecordsGiveEveryCharacteristicByTheHour)
{
    const SaoGroup athens = Constants(38.0, 23.5);
    std::string qualifiers(49, ' ');
    qualifiers[0] = 'D'; // foF2 of the third record a bound
    std::ofstream("AT138_2020061.SAO")
        << Sao(athens, Time(3, 1, 11, 55),
               Scaled({{0, 6.45}, {1, 4.2}, {2, 3.1}, {3, 20.0}, {4, 1.5}, {8, 9999.0}, {10, 242.5}, {31, 280.0}}))
        << Sao(athens, Time(3, 1, 12, 5), Scaled({{0, 6.6}, {8, 3.1}, {11, 250.0}}))
        << Sao(athens, Time(3, 1, 13, 0), Scaled({{0, 7.0}, {5, 4.5}}), 0, qualifiers);
    const auto result = RunCli({"import", "AT138_2020061.SAO"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("AT138 2020–2020 лет 1: часов импортировано 1,"));
    EXPECT_THAT(result.out, HasSubstr("значений с оговоркой (буква Q) 1"));
    EXPECT_THAT(result.out, HasSubstr("hmF2, km: часов импортировано 1,"));
    EXPECT_EQ(ReadLines("coord.txt").at(0), "AT138 AT138 23.5 38");
    ExpectHours(Station(), {{"fof2.dat", kMarch1, 12, 6.45f}, // 11:55, the earlier of two as near
                            {"fof1.dat", kMarch1, 12, 4.2f},
                            {"m3000f2.dat", kMarch1, 12, 3.1f},
                            {"mufd.dat", kMarch1, 12, 20.0f},
                            {"fmin.dat", kMarch1, 12, 1.5f},
                            {"hf.dat", kMarch1, 12, 242.5f},
                            {"hmf2.dat", kMarch1, 12, 280.0f}, // the 32nd element
                            {"foe.dat", kMarch1, 12, 3.1f},    // 9999 at 11:55: 12:05's
                            {"hf2.dat", kMarch1, 12, 250.0f},  // after a trace of 130 points
                            {"fof2.dat", kMarch1, 13, 0.0f},   // qualified, left out
                            {"foes.dat", kMarch1, 13, 4.5f}}); // its unqualified neighbour taken
    ASSERT_EQ(RunCli({"import", "AT138_2020061.SAO", "--keep-qualified"}).status, 0);
    EXPECT_EQ(At(Station() / "fof2.dat", kMarch1, 13), 7.0f);
}

// Many files of one record each, the station named by the sounder's description.
TEST_F(FurtherCubes, SingleSaoRecordsNameTheirStationInTheDescription)
{
    for (int h = 0; h < 3; ++h) {
        std::ofstream(Format("ionogram%d.sao", h))
            << Sao({Constants(38.0, 23.5), {2, 20, "DPS4D AT138 ATHENS\n"}, Time(3, 1, h, 0), Scaled({{0, 5.0 + h}})});
    }
    const auto result = RunCli({"import", "ionogram0.sao", "ionogram1.sao", "ionogram2.sao"});
    ASSERT_EQ(result.status, 0) << result.err;
    ExpectHours(Station(), {{"fof2.dat", kMarch1, 0, 5.0f}, {"fof2.dat", kMarch1, 2, 7.0f}});
}

// What cannot be read is refused with its line; where a record's end is unknown, the rest of the file.
TEST_F(FurtherCubes, SaoRecordsThatCannotBeRead)
{
    const SaoGroup athens = Constants(38.0, 23.5), noon = Time(3, 1, 12, 0), scaled = Scaled({{0, 6.0}});
    const std::string good = Sao(athens, noon, scaled, 20);
    std::string badIndex = good;
    badIndex[2] = 'x';
    // The second record's first line: after 12 lines of index, constants, time, 49 characteristics and a trace.
    ASSERT_EQ(std::count(good.begin(), good.end(), '\n'), 12);
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"an index that is not 40I3", good + badIndex, "AT138_1.SAO:13: оглавление записи SAO (40I3) не прочитано"},
        {"cut short", good + good.substr(0, 200), "AT138_1.SAO:13: запись SAO оборвана"},
        {"no time", good + Sao(athens, Time(2, 30, 12, 0), scaled, 20), "AT138_1.SAO:13: запись SAO без времени"},
        {"no place", good + Sao(Constants(95.0, 23.5), noon, scaled, 20), "AT138_1.SAO:13: запись SAO без широты"},
        {"a group of unknown layout", Sao({athens, noon, scaled, {65, 3, "1 2 3\n"}}) + good,
         "AT138_1.SAO:9: группа 65 записи SAO в неизвестном формате"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("AT138_1.SAO") << c.text;
        const auto result = RunCli({"import", "AT138_1.SAO", "--replace"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.err + result.out, HasSubstr(c.message));
        EXPECT_EQ(At(Station() / "fof2.dat", kMarch1, 12), 6.0f); // the good record taken
    }
    std::ofstream("AT138_2.SAO") << good;
    std::ofstream("XX999_2.SAO") << good;
    const auto two = RunCli({"import", "AT138_2.SAO", "XX999_2.SAO"});
    EXPECT_EQ(two.status, 1);
    EXPECT_THAT(two.err, HasSubstr("Файлы разных станций: AT138 и XX999"));
}

// Hundredths of a MHz, tenths of a km, qualifying letters, JST made UT across midnight.
TEST_F(FurtherCubes, NictFilesInJapaneseStandardTime)
{
    std::ofstream("TO202003.txt") << "# STA,YYYYMMDDhhmmss:foF2,foF1,foE,h'F,h'E,fmin\n"
                                     "TO,20200301210000:0645 ,0420A,0310 ,3060 ,1100 ,0150\n"
                                     "TO,20200302085500:0512 ,    /,     ,2985 ,     ,0160\n"
                                     "TO,20200302090500:0530 ,     ,     ,2990 ,     ,\n";
    const auto result =
        RunCli({"import", "AT138", "TO202003.txt", "--name", "Kokubunji", "--lat", "35.71", "--lon", "139.49"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("японское время (UT + 9 ч): переведены в UT"));
    EXPECT_THAT(result.out, HasSubstr("значений с оговоркой (буква Q) 1"));
    EXPECT_THAT(result.out, HasSubstr("значений характеристик, которых база не хранит 1")); // h'E
    ExpectHours(Station(), {{"fof2.dat", kMarch1, 12, 6.45f},                               // 21:00 JST
                            {"foe.dat", kMarch1, 12, 3.1f},
                            {"hf.dat", kMarch1, 12, 306.0f},
                            {"fmin.dat", kMarch1, 12, 1.5f},
                            {"fof2.dat", kMarch1 + 1, 0, 5.12f}, // 08:55 JST on 2 March: 23:55 UT on the 1st
                            {"hf.dat", kMarch1 + 1, 0, 298.5f}});
    EXPECT_FALSE(std::filesystem::exists(Station() / "fof1.dat")); // its one value qualified
}

TEST_F(FurtherCubes, NictLinesThatCannotBeRead)
{
    std::ofstream("bad.txt") << "TO,20200301210000:0645\n"
                                "# STA,YYYYMMDDhhmmss:foF2\n"
                                "TO,20200230210000:0645\n"
                                "TO,20200301220000:06x45\n"
                                "TO,20200301230000:0700\n";
    const auto result = RunCli(
        {"import", "AT138", "bad.txt", "--format", "nict", "--name", "Kokubunji", "--lat", "35.71", "--lon", "139.49"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err + result.out, HasSubstr("bad.txt:1: строка NICT до строки «#»"));
    EXPECT_THAT(result.err + result.out, HasSubstr("bad.txt:3: время строки NICT не прочитано"));
    EXPECT_THAT(result.out, HasSubstr("значений NICT не вида «цифры и буква» 1"));
    EXPECT_EQ(At(Station() / "fof2.dat", kMarch1, 14), 7.0f);
    std::ofstream("wk.txt") << "# STA,YYYYMMDDhhmmss:foF2\nWK,20200301230000:0700\n";
    const auto two = RunCli({"import", "AT138", "bad.txt", "wk.txt"});
    EXPECT_EQ(two.status, 1);
    EXPECT_THAT(two.err, HasSubstr("Файлы разных станций: TO и WK"));
}
