/*
 * Tests of the batch interpreter, run in process through the ScriptTest fixture: each test builds
 * script text, mostly with Crlf, runs it, and checks the captured stdout, stderr, final errorlevel
 * and the files left in folder_. One parameterized suite covers the forms of "if".
 * RecordingMachine replaces the Machine so that program starts, child processes and file changes
 * are only recorded; its tests check both the order of those calls and that the folder stays
 * untouched. The last test builds an Interpreter by hand on a test terminal.
 */
#include "cmd/interpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "script_fixture.h"
#include "test_terminal.h"

// POSIX leaves declaring environ to the program; the terminal test hands it to
// Environment::FromPosix so the interpreter starts from the test's own variables.
extern char** environ;

namespace cadenzor::cmd {
namespace {

using testing_support::ScriptResult;
using testing_support::ScriptTest;
using testing_support::TestTerminal;

// Every line gets "\r\n", the last one too: {"a", "b"} gives "a\r\nb\r\n", and an empty list gives
// an empty script.
std::string Crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Adds nothing to ScriptTest; it only gives these tests a suite name of their own.
class InterpreterTest : public ScriptTest {};

TEST_F(InterpreterTest, EchoesAsCmdDoes) {
    // Expected trace: the double blank survives, "echo." prints an empty line, a bare "echo"
    // reports the state, "echo on" is silent, "@echo" then reports "on", and the pipe into the
    // unknown "x" writes only to stderr.
    const ScriptResult r = Run(Crlf({"@echo off", "echo hello  world", "echo.", "echo", "echo on",
                                     "@echo", "@echo off", "echo ---- | x"}));
    EXPECT_EQ(r.out, "hello  world\n\nECHO is off.\nECHO is on.\n");
    EXPECT_NE(r.err.find("'x' is not recognized"), std::string::npos);
}

TEST_F(InterpreterTest, EchoOnShowsEachCommandWithThePrompt) {
    const ScriptResult r = Run(Crlf({"echo hi", "@echo off", "echo quiet"}));
    // With echo on, the prompt is the current folder (WindowsPath("") without its last character)
    // followed by ">", after an empty line; "@echo off" itself is hidden by its "@".
    EXPECT_EQ(r.out, "\n" + WindowsPath("") .substr(0, WindowsPath("").size() - 1) + ">echo hi\nhi\nquiet\n");
}

TEST_F(InterpreterTest, LfScriptsRunLikeCrLfScripts) {
    const std::string lf = "@echo off\necho one\necho two\n";
    const std::string crlf = "@echo off\r\necho one\r\necho two\r\n";
    EXPECT_EQ(Run(lf).out, "one\ntwo\n");
    EXPECT_EQ(Run(crlf).out, "one\ntwo\n");
    EXPECT_EQ(Run("@echo off\necho no final line end").out, "no final line end\n");
    // A lone CR inside a line is dropped, so "a\rb" prints "ab"; a missing final line end still
    // runs the last line.
    EXPECT_EQ(Run("@echo off\r\necho a\rb\r\r\n").out, "ab\n");
}

TEST_F(InterpreterTest, ProgramsSetTheErrorlevel) {
    EXPECT_EQ(Run(Crlf({"@echo off", "/bin/true"})).errorLevel, 0);
    EXPECT_EQ(Run(Crlf({"@echo off", "/bin/false"})).errorLevel, 1);
    // A failing program only sets errorlevel 1; the script goes on to the next line.
    EXPECT_EQ(Run(Crlf({"@echo off", "/bin/false", "echo still running"})).out, "still running\n");
}

TEST_F(InterpreterTest, UnknownProgramsGive9009AndTheMessageOfCmd) {
    const ScriptResult r = Run(Crlf({"@echo off", "\"no such program.exe\" a b", "echo %errorlevel%"}));
    EXPECT_EQ(r.err,
              "'no such program.exe' is not recognized as an internal or external command,\n"
              "operable program or batch file.\n");
    // The quotes around the name are dropped in the message, and the errorlevel is 9009.
    EXPECT_EQ(r.out, "9009\n");
}

// One row: a setup line, an "if" condition, and whether the "echo ran" after that condition should
// run.
struct IfCase {
    const char* setup;  // a program that sets the errorlevel
    const char* test;
    bool runs;
};

class IfErrorlevelTest : public ScriptTest, public testing::WithParamInterface<IfCase> {};

TEST_P(IfErrorlevelTest, MeansAtLeast) {
    // Each case is three lines: echo off, the setup, then the condition followed by "echo ran".
    const ScriptResult r = Run(Crlf({"@echo off", GetParam().setup, std::string(GetParam().test) + " echo ran"}));
    EXPECT_EQ(r.out, GetParam().runs ? "ran\n" : "") << GetParam().setup << " / " << GetParam().test;
}

// "errorlevel N" holds when the level is at least N, so after /bin/false (1) "errorlevel 1" holds
// and "2" does not; "not" inverts it; the keyword ignores case; "==" compares with case unless
// "/i" is given.
INSTANTIATE_TEST_SUITE_P(Cases, IfErrorlevelTest,
                         testing::Values(IfCase{"/bin/true", "if errorlevel 0", true},
                                         IfCase{"/bin/true", "if errorlevel 1", false},
                                         IfCase{"/bin/false", "if errorlevel 1", true},
                                         IfCase{"/bin/false", "if errorlevel 2", false},
                                         IfCase{"/bin/false", "if not errorlevel 1", false},
                                         IfCase{"/bin/true", "if not errorlevel 1", true},
                                         IfCase{"nonexistent", "if errorlevel 9009", true},
                                         IfCase{"/bin/true", "IF ERRORLEVEL 0", true},
                                         IfCase{"/bin/true", "if a==a", true},
                                         IfCase{"/bin/true", "if a==A", false},
                                         IfCase{"/bin/true", "if /i a==A", true},
                                         IfCase{"/bin/true", "if exist test_missing.txt", false}));

TEST_F(InterpreterTest, AFalseIfSkipsTheRestOfItsLine) {
    // The "&" and the command after it belong to the false "if" body, so neither "a" nor "b" is
    // printed.
    const ScriptResult r = Run(Crlf({"@echo off", "/bin/true", "if errorlevel 1 echo a & echo b", "echo c"}));
    EXPECT_EQ(r.out, "c\n");
}

TEST_F(InterpreterTest, IfWithoutCommandIsASyntaxError) {
    // Both the missing command and the non-numeric level print the syntax message, and neither
    // line stops the script.
    const ScriptResult r = Run(Crlf({"@echo off", "if errorlevel 1", "if errorlevel x echo y", "echo next"}));
    EXPECT_EQ(r.out, "next\n");
    EXPECT_EQ(r.err, "The syntax of the command is incorrect.\nThe syntax of the command is incorrect.\n");
}

// The delete lines of the job script: each block's goto must reach the
// ":error" of the same block, the first one after the jump.
TEST_F(InterpreterTest, GotoSearchesForwardFromTheJumpFirst) {
    // Trace: /bin/false makes the first goto jump to the first ":error", skipping "deleted 1";
    // after /bin/true the second goto is not taken, so "deleted 2" prints, then "after 2".
    const ScriptResult r = Run(Crlf({"@echo off",
                                     "/bin/false",
                                     "if errorlevel 1 goto error",
                                     "echo deleted 1",
                                     ":error",
                                     "echo after 1",
                                     "/bin/true",
                                     "if errorlevel 1 goto error",
                                     "echo deleted 2",
                                     ":error",
                                     "echo after 2"}));
    EXPECT_EQ(r.out, "after 1\ndeleted 2\nafter 2\n");
}

TEST_F(InterpreterTest, GotoWrapsToTheTopWhenNothingFollows) {
    // "goto second" finds its label below; "goto FIRST" finds nothing below, wraps to the top and
    // matches ":first" regardless of case; "goto :EOF" then ends the script.
    const ScriptResult r = Run(Crlf({"@echo off", "goto second", ":first", "echo first", "goto :EOF",
                                     ":second", "echo second", "goto FIRST"}));
    EXPECT_EQ(r.out, "second\nfirst\n");
}

TEST_F(InterpreterTest, GotoToAMissingLabelEndsTheScript) {
    // Nothing after the failed goto runs; the message names the label as written.
    const ScriptResult r = Run(Crlf({"@echo off", "goto nowhere", "echo not reached"}));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "The system cannot find the batch label specified - nowhere\n");
}

TEST_F(InterpreterTest, PercentsFromFileNamesReachTheProgramHalved) {
    // Each "%%" reaches printf as one "%", and "%%PATH%%" is not expanded; "!x!", "&" and "^" pass
    // unchanged.
    const ScriptResult r = Run(Crlf({"@echo off", R"(printf "[%%s]" "50%% off.wav" a%%PATH%%b "!x!" "a & b" "^")"}));
    EXPECT_EQ(r.out, "[50% off.wav][a%PATH%b][!x!][a & b][^]");
}

TEST_F(InterpreterTest, ArgumentsAreSplitAndMappedLikeAWindowsProgramsCommandLine) {
    WriteFile("in.txt", "");
    const std::string inFolder = WindowsPath("in.txt");
    // Trace: the Windows path after "wave:" and after "@" becomes the POSIX path, a\"b gives a"b,
    // "x""y" gives x"y, and \tmp\x becomes /tmp/x.
    const ScriptResult r = Run(Crlf({"@echo off", R"(printf "[%%s]" -o wave:")" + inFolder + R"(" @)" + inFolder +
                                                      R"( a\"b "x""y" \tmp\x)"}));
    const std::string posix = (folder_ / "in.txt").string();
    EXPECT_EQ(r.out, "[-o][wave:" + posix + "][@" + posix + "][a\"b][x\"y][/tmp/x]");
}

TEST_F(InterpreterTest, WildcardsExpandToMatchingFilesOrStayWhenNothingMatches) {
    WriteFile("b.MP3", "");
    WriteFile("a.mp3", "");
    WriteFile("c.wav", "");
    // "*.mp3" matches b.MP3 too, regardless of case, with results sorted; "*.ogg" matches nothing
    // and is passed as written; "-?" and "/?" stay as they are; a Windows path with a wildcard
    // expands to full POSIX paths.
    const ScriptResult r = Run(Crlf({"@echo off", R"(printf "[%%s]" *.mp3 "*.ogg" -? /?)",
                                     R"(printf "[%%s]" ")" + WindowsPath("*.Mp3") + "\""}));
    const std::string prefix = folder_.string() + "/";
    EXPECT_EQ(r.out, "[a.mp3][b.MP3][*.ogg][-?][/?][" + prefix + "a.mp3][" + prefix + "b.MP3]");
}

// POSIX allows "?" and "*" in names; such a file stands for itself, so a
// job on "Why?.wav" neither reads nor deletes "Why!.wav".
TEST_F(InterpreterTest, ANameThatReallyHoldsAWildcardIsNotExpanded) {
    WriteFile("Why?.wav", "");
    WriteFile("Why!.wav", "");
    // The quoted exact name is passed as its own POSIX path, while "Why*.wav" lists both files;
    // del then removes only the literal "Why?.wav".
    const ScriptResult r = Run(Crlf({"@echo off", R"(printf "[%%s]" ")" + WindowsPath("Why?.wav") + R"(" Why*.wav)",
                                     "del \"" + WindowsPath("Why?.wav") + "\""}));
    EXPECT_EQ(r.out, "[" + (folder_ / "Why?.wav").string() + "][Why!.wav][Why?.wav]");
    EXPECT_FALSE(Exists("Why?.wav"));
    EXPECT_TRUE(Exists("Why!.wav"));
}

TEST_F(InterpreterTest, PipelinesRunAtOnceAndTakeTheLastErrorlevel) {
    // Trace: "ABC" has no line end, so "1" from true|false follows it directly; false|true gives
    // 0, showing that only the last stage sets the errorlevel.
    const ScriptResult r = Run(Crlf({"@echo off", "printf abc | tr a-z A-Z", "/bin/true | /bin/false",
                                     "echo %errorlevel%", "/bin/false | /bin/true", "echo %errorlevel%",
                                     "echo piped words | tr a-z A-Z", "printf 'x\\n' | more"}));
    // echo keeps the blank before the bar; single quotes are plain characters.
    EXPECT_EQ(r.out, "ABC1\n0\nPIPED WORDS \n'x\n'");
}

TEST_F(InterpreterTest, ABigPipelineDoesNotDeadlock) {
    // More than a pipe buffer flows through; a leaked write end would hang.
    const ScriptResult r =
        Run(Crlf({"@echo off", "head -c 300000 /dev/zero | tr '\\0' a | wc -c", "echo x | head -c 300000 /dev/zero | wc -c"}));
    EXPECT_EQ(r.out, "300000\n300000\n");
}

TEST_F(InterpreterTest, RedirectionsToFilesAndNul) {
    // "echo two >> out.txt" keeps the blank before ">>", hence "two \n" in the file; "chcp" and a
    // del of a missing file are silenced by their redirections.
    const ScriptResult r = Run(Crlf({"@echo off", "echo one>out.txt", "echo two >> out.txt", "chcp 1252 >nul",
                                     "del missing.txt 2>nul", "printf abc > \"a b.txt\"", "wc -c < \"a b.txt\"",
                                     "nonexistent 2>err.txt", "printf err 1>&2 2>nul", "printf gone 2>nul 1>&2",
                                     "echo x > nodir\\y.txt"}));
    EXPECT_EQ(ReadFile("out.txt"), "one\ntwo \n");
    EXPECT_EQ(ReadFile("a b.txt"), "abc");
    EXPECT_NE(ReadFile("err.txt").find("'nonexistent' is not recognized"), std::string::npos);
    // Redirections apply from left to right, as in cmd.
    EXPECT_EQ(r.out, "3\n");
    // "printf err 1>&2 2>nul" points stdout at the old stderr before stderr goes to nul, so "err"
    // is seen; in "2>nul 1>&2" both end at nul, so "gone" is not. The path message comes from the
    // missing "nodir".
    EXPECT_EQ(r.err, "errThe system cannot find the path specified.\n");
}

TEST_F(InterpreterTest, MoveReportsLikeCmdAndFollowsFolders) {
    WriteFile("a.wav", "A");
    std::filesystem::create_directories(folder_ / "out dir");
    const ScriptResult r = Run(Crlf({"@echo off", "move \"" + WindowsPath("a.wav") + "\" \"" + WindowsPath("out dir") + "\"",
                                     "move \"" + WindowsPath("missing.wav") + "\" x.wav", "echo %errorlevel%",
                                     "move \"" + (folder_ / "out dir/a.wav").string() + "\" b.wav"}));
    // Each successful move prints the padded count line; the missing source prints to stderr and
    // sets errorlevel 1; a POSIX source path is accepted too.
    EXPECT_EQ(r.out, "        1 file(s) moved.\n1\n        1 file(s) moved.\n");
    EXPECT_EQ(r.err, "The system cannot find the file specified.\n");
    EXPECT_EQ(ReadFile("b.wav"), "A");
    EXPECT_FALSE(Exists("a.wav"));
}

TEST_F(InterpreterTest, DelIsSilentKeepsTheErrorlevelAndReportsMissingFiles) {
    WriteFile("x & y.wav", "");
    WriteFile("one.tmp", "");
    WriteFile("two.TMP", "");
    // Trace: a successful del leaves the 1 from /bin/false; after /bin/true a missing file is
    // reported and the echo shows 1. "*.tmp" also takes two.TMP, and a bare "del" is a syntax
    // error.
    const ScriptResult r = Run(Crlf({"@echo off", "/bin/false", "del \"" + WindowsPath("x & y.wav") + "\"",
                                     "echo %errorlevel%", "/bin/true", "del \"" + WindowsPath("gone.wav") + "\"",
                                     "echo %errorlevel%", "del /q *.tmp", "del"}));
    EXPECT_EQ(r.out, "1\n1\n");
    EXPECT_EQ(r.err, "Could Not Find " + WindowsPath("gone.wav") + "\nThe syntax of the command is incorrect.\n");
    EXPECT_FALSE(Exists("x & y.wav"));
    EXPECT_FALSE(Exists("one.tmp"));
    EXPECT_FALSE(Exists("two.TMP"));
}

// The delete lines of a job script with a failing and a working back-end.
TEST_F(InterpreterTest, DeleteLinesDeleteOnlyAfterSuccess) {
    WriteFile("ok.wav", "");
    WriteFile("bad.wav", "");
    // One job-script block: run the program, jump to the next ":error" on failure, else delete the
    // source.
    auto block = [&](const std::string& program, const std::string& source) {
        return program + "\r\nif errorlevel 1 goto error\r\nif errorlevel 0 del \"" + WindowsPath(source) +
               "\"\r\n:error\r\n";
    };
    // The first block's goto lands on its own ":error", so only the working block's source is
    // deleted.
    Run("@echo off\r\n" + block("/bin/false", "bad.wav") + block("/bin/true", "ok.wav"));
    EXPECT_TRUE(Exists("bad.wav"));
    EXPECT_FALSE(Exists("ok.wav"));
}

TEST_F(InterpreterTest, DriveCdAndPathMakeProgramsBesideTheScriptReachable) {
    std::filesystem::create_directories(folder_ / "app dir");
    WriteFile("app dir/tool", "#!/bin/sh\necho tool ran\n");
    std::filesystem::permissions(folder_ / "app dir/tool", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder_ / "music");
    // Trace: "Z:" is accepted, "cd" prints the current folder, the extended path lets "tool.exe"
    // find "tool" in "app dir", "%cd%" shows the music folder, and "D:", "cd D:\x" and "cd
    // nowhere" each print one error.
    const ScriptResult r = Run(Crlf({"@echo off", "Z:", "cd \"" + WindowsPath("app dir") + "\"", "cd",
                                     "path=%path%;" + WindowsPath("app dir"), "cd " + WindowsPath("music"),
                                     "tool.exe", "echo %cd%", "D:", "cd \"D:\\x\"", "cd nowhere"}));
    EXPECT_EQ(r.out, WindowsPath("app dir") + "\ntool ran\n" + WindowsPath("music") + "\n");
    EXPECT_EQ(r.err,
              "The system cannot find the drive specified.\nThe system cannot find the drive specified.\n"
              "The system cannot find the path specified.\n");
}

// Programs are found and given the environment once and remembered, which
// must never outlive a change: each line sees the PATH and the variables as
// the lines before it left them, and a program that went away is reported.
TEST_F(InterpreterTest, ProgramsFollowEveryChangeOfPathAndEnvironment) {
    // Each tool prints its folder and CADENZOR_X, so the output shows which program ran and with
    // which environment.
    for (const std::string folder : {"a", "b"}) {
        std::filesystem::create_directories(folder_ / folder);
        WriteFile(folder + "/tool", "#!/bin/sh\necho " + folder + " \"$CADENZOR_X\"\n");
        std::filesystem::permissions(folder_ / folder / "tool", std::filesystem::perms::owner_all);
    }
    // Executable bits on non-program text: starting it must fail with its own message.
    WriteFile("a/garbage", "not a program");
    std::filesystem::permissions(folder_ / "a/garbage", std::filesystem::perms::owner_all);
    const ScriptResult r =
        Run(Crlf({"@echo off", "path=" + WindowsPath("a"), "tool", "set CADENZOR_X=1", "tool.exe",
                  "path=" + WindowsPath("b"), "tool", "set CADENZOR_X=", "tool", "path=" + WindowsPath("a"),
                  "del " + WindowsPath("a\\tool"), "tool", "echo %errorlevel%", "garbage", "echo %errorlevel%"}));
    EXPECT_EQ(r.out, "a \na 1\nb 1\nb \n9009\n1\n");
    EXPECT_EQ(r.err,
              "'tool' is not recognized as an internal or external command,\n"
              "operable program or batch file.\n"
              "The system cannot execute the specified program.\n");
}

TEST_F(InterpreterTest, PathKeepsAWindowsViewAndHandsProgramsThePosixOne) {
    // "path" echoes the Windows text unchanged, quotes and D: included, while programs get Z:
    // entries as POSIX folders without quotes and the D:\x entry left out.
    const ScriptResult r = Run(Crlf({"@echo off", "path=Z:\\usr\\bin;\"Z:\\bin\";D:\\x;Z:\\tmp\\a b", "path",
                                     "printenv PATH"}));
    EXPECT_EQ(r.out, "PATH=Z:\\usr\\bin;\"Z:\\bin\";D:\\x;Z:\\tmp\\a b\n/usr/bin:/bin:/tmp/a b\n");
}

TEST_F(InterpreterTest, PauseDoesNotWaitWithoutATerminalAndClsTitleAreQuiet) {
    // With no terminal, pause prints its prompt and a line end and goes on; title and cls print
    // nothing.
    const ScriptResult r = Run(Crlf({"@echo off", "title Cadenzor", "cls", "pause", "echo done"}));
    EXPECT_EQ(r.out, "Press any key to continue . . . \ndone\n");
}

TEST_F(InterpreterTest, RemAndLabelsAreNotRun) {
    // A "|" on a rem or label line is never parsed, so "nonexistent" is not started and stderr
    // stays empty.
    const ScriptResult r = Run(Crlf({"@echo off", "rem | nonexistent", ":label | nonexistent", "REM", "echo ok"}));
    EXPECT_EQ(r.out, "ok\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(InterpreterTest, BadLinesGiveAnErrorAndTheScriptGoesOn) {
    // Each bad line, an embedded NUL included, prints an error and is skipped; only the first two
    // messages are checked exactly.
    const ScriptResult r = Run(Crlf({"@echo off", "| x", "& y", "echo >", "prog |", std::string("a\0b", 3),
                                     "\"unterminated quote", "echo end"}));
    EXPECT_EQ(r.out, "end\n");
    EXPECT_NE(r.err.find("| was unexpected at this time.\n& was unexpected at this time.\n"), std::string::npos);
}

TEST_F(InterpreterTest, ExitEndsTheScriptWithItsLevel) {
    // "exit /b 3" stops the script at once and its level becomes the run's errorlevel.
    const ScriptResult r = Run(Crlf({"@echo off", "exit /b 3", "echo not reached"}));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errorLevel, 3);
}

// A value of up to 32,767 characters (not bytes) is taken by "set" and
// "path"; one more fails the line and leaves the variable as it was.
TEST_F(InterpreterTest, AVariableHoldsAtMost32767Characters) {
    // 32767 copies of the two-byte UTF-8 "é": 65534 bytes but 32767 characters, so it must still
    // be taken, showing the limit counts characters.
    std::string accented;
    for (int i = 0; i < 32767; ++i) accented += "\xc3\xa9";
    struct Case {
        std::string value;
        bool taken;
    };
    const Case values[] = {{std::string(32767, 'v'), true},
                           {std::string(32768, 'v'), false},
                           {accented, true},
                           {accented + "\xc3\xa9", false}};
    struct Command {
        std::string assign, show, name;
    };
    const Command commands[] = {{"set CADENZOR_V=", "echo %CADENZOR_V%", "CADENZOR_V"},
                                {"path=", "echo %PATH%", "PATH"}};
    for (const Command& command : commands) {
        for (const Case& c : values) {
            SCOPED_TRACE(command.assign + " with " + std::to_string(c.value.size()) + " bytes");
            const ScriptResult r =
                Run(Crlf({"@echo off", command.assign + "old", command.assign + c.value, command.show}));
            EXPECT_EQ(r.out, (c.taken ? c.value : "old") + "\n");
            EXPECT_EQ(r.err, c.taken ? "" : "The value of " + command.name +
                                                " is too long: a variable holds at most 32767 characters.\n");
            EXPECT_EQ(r.errorLevel, c.taken ? 0 : 1);
        }
    }
}

// A script that keeps adding variables fails at 1 MiB of environment; the
// variable it tried to grow keeps its value, and removing one makes room.
TEST_F(InterpreterTest, TheWholeEnvironmentHoldsAtMostOneMebibyte) {
    // Each "set" adds at least 30014 bytes of name and value, so the 40 values total over 1.2 MB
    // against 1048576.
    const std::string big(30000, 'b');
    const std::string last = "last" + std::string(29996, 'x');
    std::string script = "@echo off\r\nset CADENZOR_LAST=old\r\n";
    for (int i = 1; i <= 40; ++i) script += "set CADENZOR_" + std::to_string(i) + "=" + big + "\r\n";
    script += "set CADENZOR_LAST=" + last + "\r\necho %CADENZOR_LAST%\r\n";
    script += "set CADENZOR_1=\r\nset CADENZOR_LAST=" + last + "\r\necho %CADENZOR_LAST%\r\n";
    const ScriptResult r = Run(script);
    // The first grown CADENZOR_LAST fails and keeps "old"; once CADENZOR_1 is removed the same
    // value fits.
    EXPECT_EQ(r.out, "old\n" + last + "\n");
    const std::string message = "Out of environment space.\n";
    // Counts how many copies of the message stand at the start of stderr; the size check below
    // then shows nothing else was written.
    std::size_t failures = 0;
    while (r.err.compare(failures * message.size(), message.size(), message) == 0) ++failures;
    // 40 values of 30,000 bytes overflow 1 MiB by six at least; the first
    // grown CADENZOR_LAST fails too.
    EXPECT_GE(failures, 7u);
    EXPECT_EQ(r.err.size(), failures * message.size()) << r.err.substr(0, 300);
    EXPECT_EQ(r.errorLevel, 1);
}

// Every program start, child process and file change goes through the
// machine, so that a stubbed one leaves everything as it was.
class RecordingMachine : public Machine {
public:
    pid_t Start(const std::string& path, const std::vector<std::string>&, const std::vector<std::string>&,
                StdHandles, const std::string&) override {
        // Records only the program's file name and returns a made-up pid without starting
        // anything.
        actions.push_back("start " + path.substr(path.rfind('/') + 1));
        return 4242;
    }
    // Records that a child was asked for; the given function is never called.
    pid_t StartChild(StdHandles, const std::vector<int>&, const std::function<int(StdHandles)>&) override {
        actions.push_back("child");
        return 4243;
    }
    // Every stubbed program waits out as status 0.
    int Wait(pid_t) override { return 0; }
    int OpenFile(const std::string& path, int) override {
        actions.push_back("open " + path);
        // Writes through the redirection land in /dev/null; O_CLOEXEC keeps this descriptor out of
        // started programs.
        return open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    // Reports success and touches no file, so the tests can check the folder is unchanged.
    bool RemoveFile(const std::string& path) override {
        actions.push_back("remove " + path.substr(path.rfind('/') + 1));
        return true;
    }
    bool MoveFile(const std::string& from, const std::string& to) override {
        actions.push_back("move " + from.substr(from.rfind('/') + 1) + " " + to);
        return true;
    }
    // Records the copy but makes none.
    std::optional<std::string> CopyWhole(const std::string& from, const std::string& to) override {
        actions.push_back("copy " + from.substr(from.rfind('/') + 1) + " " + to.substr(to.rfind('/') + 1));
        return std::nullopt;
    }

    // The calls in the order the interpreter made them.
    std::vector<std::string> actions;
};

TEST_F(InterpreterTest, AStubbedMachineSeesEveryProgramAndFileChange) {
    WriteFile("a.wav", "A");
    RecordingMachine machine;
    // Expected order: each redirection is opened before its program starts; echo is a builtin, so
    // "log.txt" is opened but nothing starts; "echo z" runs as a child before tr starts; ">nul"
    // opens nothing.
    const ScriptResult r = Run(Crlf({"@echo off", "printf x >out.txt", "echo y>>log.txt", "move a.wav b.wav",
                                     "del /q a.wav", "echo z | tr z Z", "echo gone>nul"}),
                               {}, machine);
    // The file commands name their files from the script's current folder.
    const std::string folder = std::filesystem::canonical(folder_).string() + "/";
    EXPECT_EQ(machine.actions,
              (std::vector<std::string>{"open " + folder + "out.txt", "start printf", "open " + folder + "log.txt",
                                        "move a.wav " + folder + "b.wav", "remove a.wav", "child", "start tr"}));
    EXPECT_EQ(ReadFile("a.wav"), "A");
    EXPECT_FALSE(Exists("out.txt"));
    EXPECT_FALSE(Exists("log.txt"));
    EXPECT_FALSE(Exists("b.wav"));
}

// A program that edits its files in place gets their originals kept, and
// let go, through the machine too.
TEST_F(InterpreterTest, AStubbedMachineKeepsTheOriginalsOfFilesEditedInPlace) {
    WriteFile("a.mp3", "A");
    WriteFile("loudgain", "#!/bin/sh\n");
    std::filesystem::permissions(folder_ / "loudgain", std::filesystem::perms::owner_all);
    RecordingMachine machine;
    const ScriptResult r = Run(Crlf({"@echo off", "\"" + WindowsPath("loudgain") + "\" a.mp3"}), {}, machine);
    EXPECT_EQ(r.errorLevel, 0);
    // The copy sits beside a.mp3 as a hidden file named with the pid of the test process, since
    // the interpreter runs inside it.
    const std::string kept = ".a.mp3.cadenzor-kept-" + std::to_string(getpid());
    EXPECT_EQ(machine.actions,
              (std::vector<std::string>{"copy a.mp3 " + kept, "start loudgain", "remove " + kept}));
    EXPECT_EQ(ReadFile("a.mp3"), "A");
}

// With a terminal, title and cls send their escape sequences and pause waits
// for one key.
TEST(InterpreterTerminalTest, TitleClsAndPauseUseTheTerminal) {
    TestTerminal terminal;
    // OpenTestTerminal returns false if the terminal could not be set up.
    ASSERT_TRUE(OpenTestTerminal(terminal, "k"));  // the key pause waits for
    Interpreter interpreter(Environment::FromPosix(environ),
                            StdHandles{terminal.terminal, terminal.terminal, terminal.terminal});
    interpreter.RunScript("@echo off\r\ntitle  Cadenzor LAME\r\ncls\r\npause\r\necho done\r\n");
    // Title uses the OSC 0 sequence without the leading blanks; cls homes the cursor and clears
    // the screen and scrollback; line ends show as "\r\n" on the terminal.
    EXPECT_EQ(CloseAndReadShown(terminal), "\033]0;Cadenzor LAME\007\033[H\033[2J\033[3JPress any key to continue . . . \r\ndone\r\n");
}

}  // namespace
}  // namespace cadenzor::cmd
