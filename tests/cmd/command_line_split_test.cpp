/*
 * Checks the two ways a command line is split into arguments. SplitCommandLine follows the
 * Microsoft runtime rules: backslashes escape only before a quote, and the program name takes
 * none. SplitBuiltinArguments, for built-in commands, groups quoted blanks and drops the quotes
 * while recording that an argument was quoted, and IsSwitch uses that flag to tell switches from
 * paths.
 */
#include "cmd/command_line_split.h"

#include <gtest/gtest.h>

namespace cadenzor::cmd {
namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> argv;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, FollowsTheMicrosoftRuntime) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().argv);
}

// The quoted first token ends at its second quote, so its trailing backslash stays. An
// unterminated quote runs to the end of the line, and an empty or all-blank line gives no
// arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    testing::Values(
        SplitCase{R"(lame -V2 a.wav)", {"lame", "-V2", "a.wav"}},
        SplitCase{R"("Z:\usr\bin\lame" -V2 "Z:\m\a b.wav" "Z:\o\a b.mp3")",
                  {R"(Z:\usr\bin\lame)", "-V2", R"(Z:\m\a b.wav)", R"(Z:\o\a b.mp3)"}},
        SplitCase{"  prog\t a   b  ", {"prog", "a", "b"}},
        // The program name knows no backslash escapes.
        SplitCase{R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},
        // 2n backslashes before a quote: n backslashes, the quote delimits.
        SplitCase{R"(p "a\\" b)", {"p", R"(a\)", "b"}},
        // 2n+1 backslashes: n backslashes and a literal quote.
        SplitCase{R"(p a\"b)", {"p", R"(a"b)"}},
        SplitCase{R"(p a\\\"b)", {"p", R"(a\"b)"}},
        // Backslashes not before a quote are plain.
        SplitCase{R"(p Z:\a\\b\)", {"p", R"(Z:\a\\b\)"}},
        // "" inside quotes is a literal quote.
        SplitCase{R"(p "x""y")", {"p", R"(x"y)"}},
        SplitCase{R"(p "" b)", {"p", "", "b"}},
        SplitCase{R"(p wave:"Z:\o\a b.wav")", {"p", R"(wave:Z:\o\a b.wav)"}},
        SplitCase{R"(p "unterminated arg)", {"p", "unterminated arg"}},
        SplitCase{"", {}},
        SplitCase{"   ", {}}));

TEST(SplitBuiltinArgumentsTest, GroupsQuotedBlanksAndDropsTheQuotes) {
    // Quotes only group and vanish: x"y z" joins into one argument "xy z", and "" still yields an
    // empty argument.
    const auto arguments = SplitBuiltinArguments(R"( /Y "Z:\a b\c.wav"  D:\ "" x"y z")");
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[0].text, "/Y");
    EXPECT_FALSE(arguments[0].quoted);
    EXPECT_EQ(arguments[1].text, R"(Z:\a b\c.wav)");
    EXPECT_TRUE(arguments[1].quoted);
    EXPECT_EQ(arguments[2].text, R"(D:\)");
    EXPECT_EQ(arguments[3].text, "");
    EXPECT_EQ(arguments[4].text, "xy z");
}

TEST(SplitBuiltinArgumentsTest, TellsSwitchesFromPosixPaths) {
    // A quoted argument is never a switch, even when it reads "/Y", and slash-led paths such as
    // /tmp are taken as paths.
    EXPECT_TRUE(IsSwitch({"/Y", false}));
    EXPECT_TRUE(IsSwitch({"/-Y", false}));
    EXPECT_FALSE(IsSwitch({"/Y", true}));
    EXPECT_FALSE(IsSwitch({"/tmp/a.wav", false}));
    EXPECT_FALSE(IsSwitch({"/tmp", false}));
    EXPECT_FALSE(IsSwitch({"a.wav", false}));
}

}  // namespace
}  // namespace cadenzor::cmd
