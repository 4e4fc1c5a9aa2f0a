// The cadenzor-cmd executable itself: how it takes its script argument, and
// batch files that start other batch files.

#include <algorithm>
#include <set>
#include <sstream>

#include "cmd/interpreter.h"
#include "executable_fixture.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {
namespace {

using testing_support::ExecutableTest;
using testing_support::Finished;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A program starts as if from a fresh shell: signals that whoever started
// cadenzor-cmd ignored (a terminal's job control, nohup) are handled by
// default again, and none is blocked. glibc's two internal signals (32 and
// 33) are left out: posix_spawn, which serves where a signal handler is
// installed (as the sanitizers install theirs), leaves them ignored.
TEST_F(ExecutableTest, ProgramsStartWithDefaultSignalsAndNoneBlocked) {
    Write("go.bat", "@echo off\r\n/bin/grep -E \"^Sig(Blk|Ign)\" /proc/self/status\r\n");
    const Finished run = Start({"-c", "trap '' INT QUIT PIPE; exec \"$0\" \"$1\"", CADENZOR_CMD_PATH,
                                (folder_ / "go.bat").string()},
                               {}, "/bin/sh");
    const std::vector<std::string> lines = LinesOf(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0], "SigBlk:\t0000000000000000");
    ASSERT_TRUE(lines[1].starts_with("SigIgn:\t")) << lines[1];
    constexpr unsigned long long kGlibcInternal = 3ULL << 31;
    EXPECT_EQ(std::stoull(lines[1].substr(8), nullptr, 16) & ~kGlibcInternal, 0u) << lines[1];
}

TEST_F(ExecutableTest, TakesTheScriptAsAPosixOrAWindowsPath) {
    Write("go.bat", "@echo off\r\necho ran %0\r\n/bin/false\r\n");
    const std::string posixPath = (folder_ / "go.bat").string();
    const std::string windowsPath = posix::ToWindowsPath(posixPath);
    const Finished posixRun = Start({posixPath});
    EXPECT_EQ(posixRun.output, "ran " + posixPath + "\n");
    EXPECT_EQ(posixRun.status, 1);  // the last errorlevel
    EXPECT_EQ(Start({windowsPath}).output, "ran " + windowsPath + "\n");
}

TEST_F(ExecutableTest, AMissingScriptIsReported) {
    const Finished run = Start({(folder_ / "missing.bat").string()});
    EXPECT_EQ(run.output, "The system cannot find the file specified.\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Start({}).status, 1);
}

// Without "call", cmd does not return to the first script.
TEST_F(ExecutableTest, ABatchFileHandsOverToAnotherOne) {
    Write("inner.bat", "@echo off\r\necho inner\r\nexit /b 4\r\n");
    Write("outer.bat", "@echo off\r\ncd \"" + WindowsFolder() + "\"\r\n.\\inner.bat\r\necho not reached\r\n");
    const Finished run = Start({(folder_ / "outer.bat").string()});
    EXPECT_EQ(run.output, "inner\n");
    EXPECT_EQ(run.status, 4);
}

// A script that names itself starts over in the same process, as often as
// it likes: no nesting, no new process each time.
TEST_F(ExecutableTest, AScriptThatNamesItselfStartsOverInTheSameProcess) {
    const int rounds = kMaxBatchNesting * 2;
    Write("self.bat", "@echo off\r\nset n=%n%x\r\nsh -c \"echo $PPID\" >>\"" + WindowsPath("pids.txt") +
                          "\"\r\nif not \"%n%\"==\"" + std::string(rounds, 'x') +
                          "\" %0 round\r\necho done %1\r\n");
    const Finished run = Start({(folder_ / "self.bat").string()});
    EXPECT_EQ(run.output, "done round\n");
    const std::vector<std::string> pids = LinesOf(Read("pids.txt"));
    EXPECT_EQ(pids.size(), static_cast<std::size_t>(rounds));
    EXPECT_EQ(std::set<std::string>(pids.begin(), pids.end()).size(), 1u) << Read("pids.txt");
}

// "call" comes back, with the errorlevel the called script left; a script
// that the called one hands over to ends the call. "call :label" runs a
// part of the script itself.
TEST_F(ExecutableTest, CallComesBackAndRunsLabels) {
    Write("last.bat", "@echo off\r\necho last\r\nexit /b 3\r\n");
    Write("inner.bat",
          "@echo off\r\necho inner %1 %2\r\n\"" + WindowsPath("last.bat") + "\"\r\necho not reached\r\n");
    Write("outer.bat", "@echo off\r\ncall \"" + WindowsPath("inner.bat") +
                           "\" one \"two words\"\r\necho back %errorlevel%\r\ncall :sub a >\"" +
                           WindowsPath("sub.txt") +
                           "\"\r\necho after sub\r\nexit /b\r\n:sub\r\necho in sub %0 %1\r\n"
                           "goto :eof\r\n");
    const Finished run = Start({(folder_ / "outer.bat").string()});
    EXPECT_EQ(run.output, "inner one \"two words\"\nlast\nback 3\nafter sub\n");
    EXPECT_EQ(Read("sub.txt"), "in sub :sub a\n");
    EXPECT_EQ(run.status, 3);
}

// Batch files that start themselves through "call" or through a pipe nest
// without end; the run stops at a fixed depth with a message.
TEST_F(ExecutableTest, EndlessNestingStopsWithAMessage) {
    const std::string message = "Batch files run inside one another more than " +
                                std::to_string(kMaxBatchNesting) + " deep; the run ends here.\n";
    Write("called.bat", "@echo off\r\ncall %0\r\necho not reached\r\n");
    const Finished called = Start({(folder_ / "called.bat").string()});
    EXPECT_EQ(called.output, message);
    EXPECT_EQ(called.status, 1);

    Write("piped.bat", "@echo off\r\n%0 | more\r\necho level\r\n");
    const Finished piped = Start({(folder_ / "piped.bat").string()});
    EXPECT_EQ(Occurrences(piped.output, message), 1u) << piped.output;
    // The first script and each nested one that was allowed to run.
    EXPECT_EQ(Occurrences(piped.output, "level\n"), static_cast<std::size_t>(kMaxBatchNesting + 1))
        << piped.output;
}

// The help script's form: a program's help piped into more.
TEST_F(ExecutableTest, RunsAHelpScriptPipedIntoMore) {
    Write("help.bat", "@echo off\r\nZ:\r\ncd \"" + WindowsFolder() +
                          "\"\r\n\"printf.exe\" \"usage: %%s\\n\" -h | more\r\necho.\r\npause\r\n");
    EXPECT_EQ(Start({(folder_ / "help.bat").string()}).output,
              "usage: -h\n\nPress any key to continue . . . \n");
}

}  // namespace
}  // namespace cadenzor::cmd
