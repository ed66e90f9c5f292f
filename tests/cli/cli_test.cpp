// fof2db — GPL-3.0-or-later
#include "support/fixture.h"
#include "support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using fof2::test::RunProcess;
using fof2::test::SplitLines;
using testing::HasSubstr;

namespace {
fof2::test::ProcessResult Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), {"-C", FOF2DB_SMALL_DB});
    return RunProcess(FOF2DB_CLI, args);
}
} // namespace

TEST(Cli, StationsListsTheCatalogue)
{
    const auto result = Cli({"stations"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 208u);
    EXPECT_THAT(lines[187], testing::MatchesRegex("187\t[A-Z]{2}[0-9]{3}\t[A-Za-z]+\t37.3\t55.5"));
}

TEST(Cli, InfoByCodeEqualsInfoByIndex)
{
    const auto byIndex = Cli({"info", "--index", "187"});
    ASSERT_EQ(byIndex.status, 0) << byIndex.err;
    const auto lines = SplitLines(byIndex.out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "Долгота 37.3");
    EXPECT_EQ(lines[2], "Широта 55.5");
    EXPECT_EQ(lines[3], "LT=UT+ 02:29");
    const std::string code = lines[4].substr(13, 5); // ../../base58/CODE/fof2.log
    EXPECT_EQ(Cli({"info", code}).out, byIndex.out);
}

TEST(Cli, ExitStatus)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"info"}, 2, "требует станцию"},
        {{"frobnicate"}, 2, "неизвестная команда"},
        {{"info", "--index", "x"}, 2, "ожидается целое число"},
        {{"info", "NOSUCH"}, 1, "нет станции с кодом «NOSUCH»"},
        {{"info", "--index", "208"}, 1, "нет станции с номером 208"},
    };
    for (const Case& c : cases) {
        const auto result = Cli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0];
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_TRUE(result.out.empty());
    }
    const auto missing = RunProcess(FOF2DB_CLI, {"-C", "/nonexistent-dir", "stations"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("«/nonexistent-dir»"));
}
