// fof2db — GPL-3.0-or-later
// The characteristics beside foF2 from the files that carry them: a GIRO listing
// of several columns, ASWFC records of other parameter codes, and the writer
// that keeps every cube of a station over one year list.
#include "import_fixture.h"

#include "store/calendar.h"
#include "store/format.h"

#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

// Version 1.1's header, its location form and its "---"; each column sampled on its own.
TEST_F(FurtherCubes, AListingOfSeveralColumnsFillsACubeEach)
{
    std::ofstream("athens.txt")
        << "# Global Ionospheric Radio Observatory\n"
           "# Tabulated Rapid Access Ionospheric Characteristics, Version 1.1\n"
           "# Location: GEO ( 38.0 N 23.5 E ), URSI-Code AT138 ATHENS\n"
           "#Time                     CS   foF2 QD  foF1 QD  foE QD   MD QD  MUFD QD  hmF2 QD  h'F QD  B0 QD\n"
           "2020-01-01T23:55:00.000Z  90  6.100 //  ---  //  --- //  3.10 //  18.9 //  ---  //  231 //  99 //\n"
           "2020-01-02T00:05:00.000Z  90  6.300 //  ---  //  --- //  3.20 //  20.2 //  280 //  233 //  98 //\n"
           "2020-01-02T12:00:00.000Z  90  9.000 //  4.50 //  3.1 //  3.00 //  27.0 //  300 //  220 //  95 //\n";
    const auto result = RunCli({"import", "athens.txt"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("AT138 2020–2020 лет 1: часов импортировано 2,"));
    EXPECT_THAT(result.out, HasSubstr("станция добавлена в каталог"));
    EXPECT_THAT(result.out, HasSubstr("hmF2, km: часов импортировано 2, заменено 0"));
    EXPECT_THAT(result.out, HasSubstr("M3000F2: часов импортировано 2,"));
    EXPECT_THAT(result.err + result.out, HasSubstr("не прочитаны: B0"));
    EXPECT_EQ(ReadLines("coord.txt").at(0), "AT138 ATHENS 23.5 38");
    // Hour 00 of 2 January: foF2 from 23:55 (the earlier of two as near), hmF2 from 00:05 (23:55 has none).
    ExpectHours(Station(), {{"fof2.dat", 1, 0, 6.1f},
                            {"hmf2.dat", 1, 0, 280.0f},
                            {"m3000f2.dat", 1, 0, 3.1f},
                            {"mufd.dat", 1, 0, 18.9f},
                            {"hf.dat", 1, 0, 231.0f},
                            {"fof1.dat", 1, 12, 4.5f},
                            {"foe.dat", 1, 12, 3.1f},
                            {"hmf2.dat", 1, 12, 300.0f},
                            {"foe.dat", 1, 0, 0.0f}});
    EXPECT_EQ(fs::file_size(Station() / "foe.dat"), fs::file_size(Station() / "fof2.dat"));
    const auto info = RunCli({"info", "AT138"});
    EXPECT_THAT(info.out, HasSubstr("hmF2, km: лет 1, часов 2"));
}

// Codes 03 (0.01), 20 (0.01 MHz) and 04 (km) to their cubes; an unknown code skipped and counted.
TEST_F(FurtherCubes, AswfcRecordsOfOtherCodesGoToTheirCubes)
{
    db.WriteCatalogue({{"AT138", "Athens", 23.5f, 38.0f}});
    const auto record = [](const char* code, const char* field) {
        std::string line = std::string("3763") + code + "200101";
        for (int h = 0; h < 24; ++h)
            line += h == 12 ? field : "     ";
        return line + "\n";
    };
    std::ofstream("376320.20") << record("00", " 090 ") << record("03", " 295 ") << record("20", " 312 ")
                               << record("04", " 250 ") << record("99", " 111 ");
    const auto result = RunCli({"import", "AT138", "376320.20"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("записей параметров, которых база не хранит 1"));
    EXPECT_EQ(At(Station() / "fof2.dat", 0, 12), 9.0f);
    EXPECT_EQ(At(Station() / "m3000f2.dat", 0, 12), 2.95f);
    EXPECT_EQ(At(Station() / "foe.dat", 0, 12), 3.12f);
    EXPECT_EQ(At(Station() / "hf2.dat", 0, 12), 250.0f);
}

// A year only foE brings joins the list with zero foF2 counts; foF2 reads as before.
// --replace drops the old years of every cube.
TEST_F(FurtherCubes, TheYearListSpansEveryCharacteristic)
{
    db.WriteCatalogue({{"AT138", "Athens", 23.5f, 38.0f}});
    db.WriteStation("AT138", {1990}, [](int, int, int d, int h) { return 4.0f + 0.1f * d + 0.01f * h; });
    const std::string fof2Before = ReadFile(Station() / "fof2.dat");
    const std::string logBefore = ReadFile(Station() / "fof2.log");
    std::ofstream("foe.csv") << "time,foE\n1989-06-01T12:00,3.2\n1990-06-01T12:00,3.4\n";
    const auto result = RunCli({"import", "AT138", "foe.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(Station() / "fof2.log"), logBefore + "1989 0 0\n");
    const std::string fof2After = ReadFile(Station() / "fof2.dat");
    EXPECT_EQ(fof2After.substr(0, fof2Before.size()), fof2Before);
    EXPECT_EQ(fof2After.substr(fof2Before.size()), std::string(365 * 96, '\0'));
    EXPECT_EQ(At(Station() / "foe.dat", 151, 12), 3.4f);       // 1990, the list's first year
    EXPECT_EQ(At(Station() / "foe.dat", 365 + 151, 12), 3.2f); // 1989 after it
    const auto fit = RunCli({"info", "AT138"});
    EXPECT_THAT(fit.out, HasSubstr("foE, MHz: лет 2, часов 2"));

    std::ofstream("fof2.csv") << "time,foF2\n2001-01-01T00:00,5\n";
    ASSERT_EQ(RunCli({"import", "AT138", "fof2.csv", "--replace"}).status, 0);
    EXPECT_EQ(ReadFile(Station() / "fof2.log"), "2001 1 1\n");
    EXPECT_EQ(fs::file_size(Station() / "foe.dat"), 0u);
}

// Every cube is written before the year list: a further cube that cannot be written changes nothing.
TEST_F(FurtherCubes, AFailedWriteOfAFurtherCubeKeepsTheStation)
{
    db.WriteCatalogue({{"AT138", "Athens", 23.5f, 38.0f}});
    db.WriteStation("AT138", {1975, 1976, 1978}, [](int, int, int d, int h) { return 4.0f + 0.1f * d + h; });
    const std::string log = ReadFile(Station() / "fof2.log"), cube = ReadFile(Station() / "fof2.dat");
    std::ofstream("foe.csv") << "time,foE\n1975-06-01T12:00,3.2\n";
    // A limit of 32 KiB a file: the foE cube of three years can't be written.
    const auto result = RunProcess("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", FOF2DB_CLI, "-C",
                                               fs::current_path().string(), "import", "AT138", "foe.csv"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("foe.dat"));
    EXPECT_EQ(ReadFile(Station() / "fof2.log"), log);
    EXPECT_EQ(ReadFile(Station() / "fof2.dat"), cube);
    EXPECT_FALSE(fs::exists(Station() / "foe.dat"));
}

namespace {

// An IIWG station-month in its fixed columns: March 2020 at Athens, whose times
// are the mean time of the meridian 30° E (UT + 2 h); foF2 and hmF2 on 1 and 2 March.
std::string IiwgRecord(const char* code = "AT138", const char* counts = nullptr)
{
    std::string text = Format("%-30s%-5s%4d%5.1f%5.1f%-10s%-10s%-30s\n", "ATHENS", code, 30, 38.0, 23.5, "Manual",
                              "Edited", "Digisonde");
    std::string ints = Format("%4d%4d%4d%4d%4d", 2020, 3, 31, 2, 4);
    for (int d = 1; d <= 31; ++d)
        ints += Format("%4d", d == 1 ? 3 : d == 2 ? 1 : 0);
    text += counts ? std::string(counts) + "\n" : ints.substr(0, 120) + "\n" + ints.substr(120) + "\n";
    text += Format("%-10s%-10s\n%-10s%-10s\n%-2s%-2s\n", "foF2", "hmF2", "0.1 MHz", "KM", "00", "");
    text += "015500020500120000140000\n"; // 23:55 and 00:05 UT about midnight, 10:00 UT, then 12:00 UT on day 2
    const auto characteristic = [&](const char* day1, const char* day2) {
        text += std::string(day1) + "\n" + day2 + "\n";
        for (int i = 0; i < 6; ++i)
            text += " 99  \n"; // medians, counts, quartiles, deciles: not read
    };
    characteristic(" 61   63   90UF", " 75  ");
    characteristic("280  290  300  ", "310  ");
    return text;
}

} // namespace

TEST_F(FurtherCubes, AnIiwgRecordGivesEveryCharacteristicByTheHourInUt)
{
    std::ofstream("athens.iiwg") << IiwgRecord();
    const auto result = RunCli({"import", "athens.iiwg"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("AT138 2020–2020 лет 1: часов импортировано 2,"));
    EXPECT_THAT(result.out, HasSubstr("hmF2, km: часов импортировано 3,"));
    EXPECT_THAT(result.out, HasSubstr("значений с оговоркой (буква Q) 1"));
    EXPECT_THAT(result.err, HasSubstr("среднее время меридиана 30°, переведены во всемирное"));
    EXPECT_EQ(ReadLines("coord.txt").at(0), "AT138 ATHENS 23.5 38");
    const size_t march1 = 31 + 29;                         // 2020 is a leap year
    ExpectHours(Station(), {{"fof2.dat", march1, 0, 6.1f}, // the earlier of two as near
                            {"hmf2.dat", march1, 0, 280.0f},
                            {"fof2.dat", march1, 10, 0.0f}, // foF2 qualified, left out
                            {"hmf2.dat", march1, 10, 300.0f},
                            {"fof2.dat", march1 + 1, 12, 7.5f}, // 14:00 at 30° E
                            {"hmf2.dat", march1 + 1, 12, 310.0f},
                            {"fof2.dat", march1 - 1, 23, 0.0f}}); // nothing on 29 February
    ASSERT_EQ(RunCli({"import", "athens.iiwg", "--keep-qualified"}).status, 0);
    EXPECT_EQ(At(Station() / "fof2.dat", march1, 10), 9.0f);
}

TEST_F(FurtherCubes, AnIiwgRecordThatCannotBeReadIsRefusedWithItsLine)
{
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"a month of 30 days", IiwgRecord("AT138", "2020   3  30   2   4"), "нет такого месяца: 2020-3 из 30 дней"},
        {"no counts", IiwgRecord("AT138", "year"), "нет года, месяца и чисел"},
        {"cut short", IiwgRecord().substr(0, 400), "запись IIWG оборвана до конца"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("bad.iiwg") << c.text;
        const auto result = RunCli(
            {"import", "AT138", "bad.iiwg", "--format", "iiwg", "--name", "Athens", "--lon", "23.5", "--lat", "38"});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr("bad.iiwg:1: "));
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    std::ofstream("two.iiwg") << IiwgRecord() << IiwgRecord("XX999");
    const auto two = RunCli({"import", "two.iiwg"});
    EXPECT_EQ(two.status, 1);
    EXPECT_THAT(two.err, HasSubstr("Файлы разных станций: AT138 и XX999"));
}

namespace {
// An SAO-XML record in the layout of the SAOXML 5.0 format document.
std::string SaoRecord(const char* time, const char* characteristics, const char* code = "AT138")
{
    return Format("<SAORecord FormatVersion=\"5.0\" StartTimeUTC=\"%s\" URSICode=\"%s\" StationName=\"Athens\" "
                  "GeoLatitude=\"38.0\" GeoLongitude=\"23.5\" Source=\"Ionosonde\">\n"
                  "<CharacteristicList Num=\"3\">\n%s</CharacteristicList>\n</SAORecord>\n",
                  time, code, characteristics);
}

} // namespace

TEST_F(FurtherCubes, SaoXmlRecordsGiveTheirCharacteristicsByTheHour)
{
    std::ofstream("athens.xml")
        << "<?xml version=\"1.0\"?>\n<SAORecordList>\n"
        << SaoRecord("2020-03-01 -061 11:55:00.000",
                     "<URSI ID=\"00\" Val=\"6.450\" Name=\"foF2\" Units=\"MHz\" QL=\"/\" DL=\"/\" />\n"
                     "<URSI ID=\"03\" Val=\"3.100\" Name=\"M(D)\" QL=\"/\" DL=\"/\" />\n"
                     "<URSI ID=\"16\" Val=\"242.500\" Name=\"h`F\" Units=\"km\" QL=\"/\" DL=\"/\" />\n")
        << SaoRecord("2020-03-01 -061 12:05:00.000",
                     "<URSI ID=\"00\" Val=\"6.600\" Name=\"foF2\" Units=\"MHz\" QL=\"/\" DL=\"/\" />\n"
                     "<URSI ID=\"99\" Val=\"280.0\" Name=\"hmF2\" Units=\"km\" QL=\"/\" DL=\"/\" />\n"
                     "<URSI ID=\"90\" Val=\"110.000\" Name=\"hmE\" Units=\"km\" QL=\"/\" DL=\"/\" />\n")
        << SaoRecord("2020-03-01 -061 13:00:00.000",
                     "<URSI ID=\"00\" Val=\"7.000\" Name=\"foF2\" Units=\"MHz\" QL=\"D\" DL=\"/\" />\n")
        << SaoRecord("2020-03-01T14:00:00Z", // the ISO form some stations write
                     "<URSI ID=\"00\" Val=\"8.000\" Name=\"foF2\" Units=\"MHz\" QL=\"/\" DL=\"/\" />\n")
        << "</SAORecordList>\n";
    const auto result = RunCli({"import", "athens.xml"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("AT138 2020–2020 лет 1: часов импортировано 2,"));
    EXPECT_THAT(result.out, HasSubstr("значений с оговоркой (буква Q) 1"));
    EXPECT_THAT(result.out, HasSubstr("значений характеристик, которых база не хранит 1")); // hmE
    const size_t march1 = 31 + 29;
    EXPECT_EQ(At(Station() / "fof2.dat", march1, 12), 6.45f); // the earlier of two as near
    EXPECT_EQ(At(Station() / "m3000f2.dat", march1, 12), 3.1f);
    EXPECT_EQ(At(Station() / "hf.dat", march1, 12), 242.5f);   // h`F is h'F
    EXPECT_EQ(At(Station() / "hmf2.dat", march1, 12), 280.0f); // by its name
    EXPECT_EQ(At(Station() / "fof2.dat", march1, 13), 0.0f);   // qualified: a bound, left out
    EXPECT_EQ(At(Station() / "fof2.dat", march1, 14), 8.0f);
}

// A bare SAORecord root in Latin-1 without a declaration is read; XML that is not well formed is refused.
TEST_F(FurtherCubes, SaoXmlInLatin1AndBrokenXml)
{
    std::string latin1 = SaoRecord("2020-03-02 -062 00:00:00.000",
                                   "<URSI ID=\"00\" Val=\"5.0\" Name=\"foF2\" Units=\"MHz\" QL=\"/\" DL=\"/\" />\n");
    latin1.replace(latin1.find("Athens"), 6, "Ath\xE9nes"); // é in Latin-1
    std::ofstream("bare.xml") << latin1;
    const auto bare = RunCli({"import", "bare.xml"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(At(Station() / "fof2.dat", 31 + 29 + 1, 0), 5.0f);             // 2 March 2020
    EXPECT_EQ(ReadLines("coord.txt").at(0), "AT138 Ath\xC3\xA9nes 23.5 38"); // written as UTF-8

    std::ofstream("broken.xml") << "<?xml version=\"1.0\"?>\n<SAORecordList>\n<SAORecord StartTimeUTC=\"x\"\n";
    const auto broken = RunCli({"import", "AT138", "broken.xml"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.err, HasSubstr("broken.xml:3: XML не прочитан: unclosed token"));
    std::ofstream("two.xml") << "<SAORecordList>\n"
                             << SaoRecord("2020-03-02 -062 00:00:00.000", "")
                             << SaoRecord("2020-03-02 -062 01:00:00.000", "", "XX999") << "</SAORecordList>\n";
    const auto two = RunCli({"import", "two.xml", "--format", "saoxml"});
    EXPECT_EQ(two.status, 1);
    EXPECT_THAT(two.err, HasSubstr("Файлы разных станций: AT138 и XX999"));
}
