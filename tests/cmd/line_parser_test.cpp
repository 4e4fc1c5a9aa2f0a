/*
 * Checks ParseLine and LabelName on cmd-style batch lines. Describe turns a ParsedLine into a
 * one-line picture, and one parameterised test compares that picture with the expected one. Four
 * suites feed it: ordinary script lines, special characters, redirections and syntax errors. Two
 * plain tests cover a NUL byte ending the line and the extraction of label names.
 */
#include "cmd/line_parser.h"

#include <gtest/gtest.h>

namespace cadenzor::cmd {
namespace {

// A compact picture of a parsed line: pipelines joined by their connector,
// commands by " | ", each command as [text] followed by its redirections.
std::string Describe(const ParsedLine& parsed) {
    // An error hides everything else, so an error case's picture is only its message.
    if (!parsed.error.empty()) return "error: " + parsed.error;
    // Label lines, including "::" comments, carry no commands and are pictured only as "label".
    if (parsed.label) return "label";
    std::string out = parsed.quiet ? "@" : "";
    for (const Pipeline& pipeline : parsed.pipelines) {
        for (std::size_t i = 0; i < pipeline.commands.size(); ++i) {
            if (i > 0) out += " | ";
            // Text is kept as parsed, including the spaces left where redirections were taken out:
            // "prog >out.txt 2>&1" pictures as "[prog  ]" with two spaces.
            out += "[" + pipeline.commands[i].text + "]";
            for (const Redirection& r : pipeline.commands[i].redirections) {
                // The handle is always written, so a bare ">nul" shows as "1>nul".
                out += " " + std::to_string(r.handle);
                switch (r.kind) {
                    case RedirectKind::Read: out += "<" + r.target; break;
                    case RedirectKind::Write: out += ">" + r.target; break;
                    case RedirectKind::Append: out += ">>" + r.target; break;
                    // A duplication names the handle it copies instead of a target, as in "2>&1".
                    case RedirectKind::Duplicate: out += ">&" + std::to_string(r.duplicateOf); break;
                }
            }
        }
        // Each pipeline's connector follows it; a trailing "&" is expected to leave None, so "a &"
        // pictures as "[a ]".
        switch (pipeline.next) {
            case Connector::None: break;
            case Connector::Always: out += " & "; break;
            case Connector::OnSuccess: out += " && "; break;
            case Connector::OnFailure: out += " || "; break;
        }
    }
    return out;
}

struct ParseCase {
    const char* line;
    const char* picture;
};

class ParseLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLineTest, FindsCommandsPipesAndRedirections) {
    // The source line is printed on failure to tell the cases apart.
    EXPECT_EQ(Describe(ParseLine(GetParam().line)), GetParam().picture) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ParseLineTest,
    testing::Values(
        ParseCase{"@echo off", "@[echo off]"},
        ParseCase{"chcp 1252 >nul", "[chcp 1252 ] 1>nul"},
        ParseCase{R"("oggdec" -o "Z:\m\a.ogg" | "lame" -V2 - "Z:\o\a.mp3")",
                  R"(["oggdec" -o "Z:\m\a.ogg" ] | ["lame" -V2 - "Z:\o\a.mp3"])"},
        ParseCase{R"("lame.exe" -? | more)", R"(["lame.exe" -? ] | [more])"},
        ParseCase{"if errorlevel 1 goto error", "[if errorlevel 1 goto error]"},
        ParseCase{":error", "label"},
        ParseCase{"  :: a comment | not a pipe", "label"},
        ParseCase{"", ""},
        ParseCase{"   ", ""}));

// A caret makes the next character plain and is itself dropped; "^^" leaves one caret, and a caret
// at the end disappears.
INSTANTIATE_TEST_SUITE_P(
    SpecialCharacters, ParseLineTest,
    testing::Values(
        // Inside quotes every operator is plain.
        ParseCase{R"(prog "a & b | c > d < e ^ f")", R"([prog "a & b | c > d < e ^ f"])"},
        ParseCase{"echo a^&b ^| c^^", "[echo a&b | c^]"},
        ParseCase{"a & b", "[a ] & [b]"},
        ParseCase{"a && b || c", "[a ] && [b ] || [c]"},
        ParseCase{"a &", "[a ]"},
        ParseCase{"d&@", "[d]"},
        ParseCase{"a | b | c", "[a ] | [b ] | [c]"},
        ParseCase{"! is plain!", "[! is plain!]"},
        ParseCase{"a ^", "[a ]"}));

// A digit right before ">" becomes the handle ("a2>x" redirects handle 2), but an escaped digit
// stays in the text and handle 1 is redirected.
INSTANTIATE_TEST_SUITE_P(
    Redirections, ParseLineTest,
    testing::Values(
        ParseCase{"del x 2>nul", "[del x ] 2>nul"},
        ParseCase{"prog >out.txt 2>&1", "[prog  ] 1>out.txt 2>&1"},
        ParseCase{"prog>>log.txt", "[prog] 1>>log.txt"},
        ParseCase{R"(prog > "Z:\a b\o.txt" arg)", R"([prog  arg] 1>Z:\a b\o.txt)"},
        ParseCase{"prog < in.txt", "[prog ] 0<in.txt"},
        ParseCase{"echo a2>x", "[echo a] 2>x"},
        ParseCase{"echo a^2>x", "[echo a2] 1>x"},
        ParseCase{">nul", "[] 1>nul"}));

// An operator with nothing before it is "unexpected"; a dangling operator or a missing or
// non-numeric target gives the general syntax message.
INSTANTIATE_TEST_SUITE_P(
    Errors, ParseLineTest,
    testing::Values(
        ParseCase{"& b", "error: & was unexpected at this time."},
        ParseCase{"| b", "error: | was unexpected at this time."},
        ParseCase{"a | | b", "error: | was unexpected at this time."},
        ParseCase{"a |", "error: The syntax of the command is incorrect."},
        ParseCase{"a &&", "error: The syntax of the command is incorrect."},
        ParseCase{"a && @", "error: The syntax of the command is incorrect."},
        ParseCase{"prog >", "error: The syntax of the command is incorrect."},
        ParseCase{"prog > | b", "error: The syntax of the command is incorrect."},
        ParseCase{"prog >&x", "error: The syntax of the command is incorrect."}));

TEST(ParseLineTest, StopsAtANulByte) {
    // The length argument keeps the embedded NUL in the string, and the pipe after it is still
    // ignored.
    EXPECT_EQ(Describe(ParseLine(std::string("echo a\0| b", 10))), "[echo a]");
}

// Leading blanks and one colon are skipped, and the name ends at the first space; a lone colon
// gives an empty name.
TEST(LabelNameTest, TakesTheWordAfterTheColon) {
    EXPECT_EQ(LabelName(":error"), "error");
    EXPECT_EQ(LabelName("  :error trailing words"), "error");
    EXPECT_EQ(LabelName(" error"), "error");
    EXPECT_EQ(LabelName(":"), "");
}

}  // namespace
}  // namespace cadenzor::cmd
