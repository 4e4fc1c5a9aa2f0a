/*
 * Checks that ExpandPercents rewrites percent signs in a line as a batch file would. Each doubled
 * sign becomes one sign. A %NAME% pair takes its value from Lookup. %0 and the numbered forms take
 * the script name and its arguments, and %* takes all the arguments. A lone sign or an unknown
 * name leaves nothing behind. Signs in the other special characters of the last line pass through
 * untouched.
 */
#include "cmd/percent_expansion.h"

#include <gtest/gtest.h>
#include <strings.h>

namespace cadenzor::cmd {
namespace {

// Only "path" is matched without regard to case. "X" and "EMPTY_LOOKING" must match exactly, and
// any other name has no value, so "%UNDEFINED%" expands to nothing.
std::optional<std::string> Lookup(std::string_view name) {
    if (name.size() == 4 && strncasecmp(name.data(), "path", 4) == 0) return R"(Z:\usr\bin;Z:\bin)";
    if (name == "X") return "ex";
    if (name == "EMPTY_LOOKING") return "";
    return std::nullopt;
}

struct ExpansionCase {
    const char* line;
    const char* expanded;
};

class ExpandPercentsTest : public testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpandPercentsTest, ExpandsAsInABatchFile) {
    // The arguments are "go.bat", "one" and "two", so %0 to %2 have values while %3 has none and
    // expands to nothing.
    EXPECT_EQ(ExpandPercents(GetParam().line, Lookup, {"go.bat", "one", "two"}), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandPercentsTest,
    testing::Values(
        ExpansionCase{R"("Z:\m\50%% off.wav")", R"("Z:\m\50% off.wav")"},
        ExpansionCase{"%%%%", "%%"},
        ExpansionCase{"a%%PATH%%b", "a%PATH%b"},
        ExpansionCase{R"(path=%path%;Z:\x)", R"(path=Z:\usr\bin;Z:\bin;Z:\x)"},
        ExpansionCase{"[%X%]", "[ex]"},
        ExpansionCase{"[%UNDEFINED%]", "[]"},
        ExpansionCase{"50% off", "50 off"},
        ExpansionCase{"trailing %", "trailing "},
        ExpansionCase{"a % b % c", "a  c"},
        ExpansionCase{"%0 %1 %2 %3", "go.bat one two "},
        ExpansionCase{"[%*]", "[one two]"},
        ExpansionCase{"!x! ^ & |", "!x! ^ & |"},
        ExpansionCase{"", ""}));

}  // namespace
}  // namespace cadenzor::cmd
