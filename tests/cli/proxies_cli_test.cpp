// fof2db — GPL-3.0-or-later
// The further solar proxies: the 30 cm flux and the Mg II index read from their
// tables into their own records, and every fit against them or their 81-day means.
#include "support/fixture.h"
#include "support/process.h"

#include "store/calendar.h"
#include "store/format.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2::test;
using testing::HasSubstr;

namespace {

// Whole numbers from 80 to 169, with month and day from 0: 1 January 1980 gives 13860 % 90 = 0 and
// so 80. The value follows from the date alone, so the flux record, the station and the tables
// agree on each day.
float Flux(int y, int m, int d) { return 80.0f + static_cast<float>((y * 7 + m * 5 + d * 3) % 90); }

struct ProxyRecords : testing::Test {
    Database db;
    void SetUp() override
    {
        std::vector<int> years;
        for (int y = 1975; y <= 1990; ++y)
            years.push_back(y);
        db.WriteCatalogue({{"AB123", "Somewhere", 0.0f, 50.0f}});
        db.WriteFluxYears(1958, 2037, Flux);
        // foF2 is a straight line in the day's flux, slope 0.02 and intercept 5, the same at every
        // hour.
        db.WriteStation("AB123", years, [](int y, int m, int d, int) { return 5.0f + 0.02f * Flux(y, m, d); });
    }
    // A table of the days 1974–1991 in a proxy's layout: its header, then "YYYY MM DD value …".
    static void WriteTable(const char* file, const char* header, float scale, const char* tail)
    {
        // The stream closes on return, so the table is complete before a command reads it.
        std::ofstream out(file);
        out << header;
        for (int y = 1974; y <= 1991; ++y)
            for (int m = 0; m < 12; ++m)
                for (int d = 0; d < fof2::DaysInMonth(y, m); ++d)
                    out << fof2::Format("%d %02d %02d %.6g%s\n", y, m + 1, d + 1, Flux(y, m, d) * scale, tail);
    }
};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, since find would match it at every
    // position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Fit(std::vector<std::string> more)
{
    std::vector<std::string> args{"fit", "AB123", "--month", "3", "--hour", "12"};
    args.insert(args.end(), more.begin(), more.end());
    const auto result = RunCli(args);
    // ASSERT_EQ needs a function returning void; with EXPECT_EQ a failure is recorded and the
    // output still returned.
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

} // namespace

// F30 of the same days as F10.7 fits as F10.7 does; Mg II at a thousandth of it has a thousand times the slope.
TEST_F(ProxyRecords, EachRecordFitsAsTheFluxItCopies)
{
    WriteTable("f30.txt", "# The daily 30 cm flux\n# YYYY MM DD F30\n", 1, "");
    WriteTable("mgii.txt", "Composite Mg II index\nyear month day index uncertainty source\n", 0.001f, " 0.0010 1");
    const auto f30 = RunCli({"flux", "import", "--proxy", "f30", "f30.txt"});
    ASSERT_EQ(f30.status, 0) << f30.err;
    // The 18 years hold four leap days: 18 · 365 + 4 = 6574, all added and none updated, as
    // nothing was imported before.
    EXPECT_THAT(f30.out, HasSubstr("f30.bin: обновлено дней 0, добавлено 6574; записи с 1974-01-01 по 1991-12-31"));
    ASSERT_EQ(RunCli({"flux", "import", "--proxy", "mgii", "mgii.txt"}).status, 0);
    EXPECT_THAT(RunCli({"flux", "info"}).out, HasSubstr("mgii.bin: с 1974-01-01 по 1991-12-31, записей 6574"));

    const std::string f107 = Fit({}), f107a = Fit({"--proxy", "f107a"});
    // The two reports must agree to the last character, coefficients included, once the proxy's
    // name is exchanged.
    EXPECT_EQ(Fit({"--proxy", "f30"}), Replaced(f107, "*F107+", "*F30+"));
    // March's 81-day windows lie within the table's years, so its mean is F10.7A's.
    EXPECT_EQ(Fit({"--proxy", "f30a"}), Replaced(f107a, "*F107A+", "*F30A+"));
    const std::string mgii = Fit({"--proxy", "mgii", "--json"});
    EXPECT_THAT(mgii, HasSubstr("\"proxy\":\"mgii\""));
    // The 8 here and the 5 below are the lengths of the searched keys; stod stops at the first
    // character that cannot belong to the number.
    const double slope = std::stod(mgii.substr(mgii.find("\"slope\":") + 8));
    const double f107Slope = std::stod(f107.substr(f107.find("fof2=") + 5));
    // The tolerance is relative, 0.1 %, or about 0.02 on a slope of 20. It leaves room for the
    // rounding of the printed F10.7 slope, which is multiplied by 1000 here.
    EXPECT_NEAR(slope, 1000 * f107Slope, 1e-3 * 1000 * f107Slope);
}

TEST_F(ProxyRecords, AMissingRecordOrABadTable)
{
    const auto none = RunCli({"fit", "AB123", "--month", "3", "--hour", "12", "--proxy", "mgii"});
    EXPECT_EQ(none.status, 1);
    EXPECT_THAT(none.err, HasSubstr("нет записи MgII (mgii.bin)"));
    std::ofstream("bad.txt") << "# F30\n1980 03 01 120\n1980 03 02 x\n1980 13 01 5\n1980 03 03 -1\n";
    const auto bad = RunCli({"flux", "import", "--proxy", "f30", "bad.txt"});
    ASSERT_EQ(bad.status, 0) << bad.err;
    EXPECT_THAT(bad.err, HasSubstr("bad.txt:3: значение индекса не число"));
    EXPECT_THAT(bad.err, HasSubstr("bad.txt:4: ожидается «YYYY MM DD значение»"));
    EXPECT_THAT(bad.out, HasSubstr("дней без значения (≤ 0) 1"));
    // The first list spells out its type so that the element type of the range can be deduced; the
    // others convert to it. Each has at least four arguments, as the failure message reads
    // args[3].
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"flux", "import", "--proxy", "f30a", "bad.txt"},
          {"flux", "import", "--proxy", "mgii", "--adjusted", "bad.txt"},
          {"flux", "info", "--proxy", "f30"}}) {
        const auto refused = RunCli(args);
        EXPECT_EQ(refused.status, 2) << args[2] << args[3];
    }
}

// The hysteresis model of one station's days, and what it cannot take.
TEST_F(ProxyRecords, TheHysteresisModelAndItsRefusals)
{
    const auto fit = RunCli({"fit", "AB123", "--month", "3", "--hour", "12", "--model", "hysteresis", "--json"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_THAT(fit.out, HasSubstr("\"hysteresis\":{\"a\":"));
    // The hysteresis model is refused for a band, a panel, medians and the bootstrap, and an
    // unknown model name is refused too. In each case the error must name --model, even where
    // another option causes the clash.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"band", "--month", "3", "--hour", "12", "--model", "hysteresis"},
          {"fit", "AB123", "--month", "3", "--hour", "12", "--model", "hysteresis", "--median"},
          {"fit", "AB123", "--month", "3", "--hour", "12", "--model", "hysteresis", "--bootstrap", "9"},
          {"trends", "--month", "3", "--hour", "12", "--model", "hysteresis", "--panel"},
          {"fit", "AB123", "--month", "3", "--hour", "12", "--model", "cubic"}}) {
        const auto refused = RunCli(args);
        EXPECT_EQ(refused.status, 2) << args[0] << " " << args.back();
        EXPECT_THAT(refused.err, HasSubstr("--model")) << args[0] << " " << args.back();
    }
}
