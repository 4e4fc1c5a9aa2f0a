// cadenzor-cmd --jobs N: the file blocks of a job script, N at a time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "cmd/interpreter.h"
#include "cmd/job_run.h"
#include "executable_fixture.h"
#include "jobscript/job_script_parts.h"
#include "test_terminal.h"

namespace cadenzor::cmd {
namespace {

using testing_support::ExecutableTest;
using testing_support::Finished;
using testing_support::kRule;
using testing_support::kSeparator;
using testing_support::TestTerminal;


class JobRunTest : public ExecutableTest {
protected:
    // A job script: the header that makes the folder current, the blocks
    // (each followed by the separator when there is more than one), and
    // the footer lines.
    std::string Script(const std::vector<std::vector<std::string>>& blocks,
                       const std::vector<std::string>& footer = {}) const {
        std::string text = "@echo off\r\ntitle Test\r\nZ:\r\ncd \"" + WindowsFolder() + "\"\r\n";
        for (const std::vector<std::string>& block : blocks) {
            for (const std::string& line : block) text += line + "\r\n";
            if (blocks.size() > 1) text += kSeparator + "\r\n";
        }
        for (const std::string& line : footer) text += line + "\r\n";
        return text + "\r\n";
    }

    Finished RunJob(const std::string& script, int filesAtATime) {
        Write("go.bat", script);
        return Start({"--jobs", std::to_string(filesAtATime), WindowsPath("go.bat")});
    }

    Finished RunPlainly(const std::string& script) {
        Write("go.bat", script);
        return Start({WindowsPath("go.bat")});
    }
};

// Each block arrives, notes how many blocks run at that moment, and waits
// (polling, for a minute at most) until as many blocks as its group needs
// have arrived: the job can only end when N blocks run together.
const char* const kMeet =
    "id=$1; target=$2\n"
    "mkdir -p running arrived seen\n"
    ": > running/$id; : > arrived/$id\n"
    "ls running | wc -l > seen/$id.arrive\n"
    "i=0\n"
    "while [ $(ls arrived | wc -l) -lt $target ]; do\n"
    "  i=$((i+1)); if [ $i -gt 6000 ]; then echo \"block $id timed out\"; exit 1; fi\n"
    "  sleep 0.01\n"
    "done\n"
    "ls running | wc -l > seen/$id.leave\n"
    "rm running/$id\n"
    "echo block $id\n";

class MeetingTest : public JobRunTest, public testing::WithParamInterface<int> {};

TEST_P(MeetingTest, NBlocksRunTogetherAndNeverMore) {
    const int n = GetParam();
    const int count = 7;
    Write("meet.sh", kMeet);
    std::vector<std::vector<std::string>> blocks;
    std::string expected;
    for (int i = 1; i <= count; ++i) {
        const int target = std::min(count, (i + n - 1) / n * n);
        blocks.push_back({"sh meet.sh " + std::to_string(i) + " " + std::to_string(target)});
        expected += "block " + std::to_string(i) + "\n" + kRule + "\n";
    }
    const Finished run = RunJob(Script(blocks), n);
    EXPECT_EQ(run.output, expected + "Test: 7 of 7 done\n");
    EXPECT_EQ(run.status, 0);
    int most = 0;
    for (int i = 1; i <= count; ++i) {
        for (const char* when : {".arrive", ".leave"}) {
            const int seen = std::stoi(Read("seen/" + std::to_string(i) + when));
            EXPECT_LE(seen, n) << "block " << i << when;
            most = std::max(most, seen);
        }
    }
    EXPECT_EQ(most, n);
}

INSTANTIATE_TEST_SUITE_P(FilesAtATime, MeetingTest, testing::Values(2, 3));

// The second block ends first; the console still reads in list order, each
// block's standard output and error interleaved as they were written.
TEST_F(JobRunTest, OutputIsShownWholeInListOrder) {
    const std::string script = Script({{"echo one starts", "sh -c \"i=0; while [ ! -e two.done ] && [ $i -lt 6000 ]; "
                                        "do i=$((i+1)); sleep 0.01; done; echo one ends\""},
                                       {"sh -c \"echo two out; echo two err >&2; echo two out again\"",
                                        "sh -c \": > two.done\""}});
    const Finished run = RunJob(script, 2);
    EXPECT_EQ(run.output, "one starts\none ends\n" + kRule + "\ntwo out\ntwo err\ntwo out again\n" +
                              kRule + "\nTest: 2 of 2 done\n");
}

// A block keeps its errorlevel, its labels, its current folder and its
// environment to itself: the third block's goto finds no label of the
// first, and the second sees neither the first's level, folder nor variable.
TEST_F(JobRunTest, ErrorlevelGotoFolderAndEnvironmentStayInTheirBlock) {
    Write("sub/x", "");
    const std::string script =
        Script({{"set MINE=1", "cd sub", "sh -c \"exit 3\"", "if errorlevel 3 goto error", "echo skipped", ":error",
                 "echo one %errorlevel% %cd%"},
                {"echo two %errorlevel% %cd% [%MINE%]"},
                {"goto error", "echo three skipped"}});
    for (int n : {1, 2}) {
        const Finished run = RunJob(script, n);
        EXPECT_EQ(run.output, "one 3 " + WindowsPath("sub") + "\n" + kRule + "\ntwo 0 " + WindowsFolder() +
                                  " []\n" + kRule + "\nThe system cannot find the batch label specified - error\n" +
                                  "Test: 1 of 3 done, 2 failed\n" +
                                  "Block 1 failed (errorlevel 3): sh -c \"exit 3\"\n"
                                  "Block 3 failed (errorlevel 1): goto error\n"
                                  "Press any key to continue . . . \n")
            << "--jobs " << n;
        EXPECT_EQ(run.status, 3);
    }
}

// A program that cannot be started names its line even when a later line
// leaves the errorlevel at 0; the window waits for a key before a cls.
TEST_F(JobRunTest, AFailedStartIsNamedAndTheWindowStaysOpen) {
    const Finished run = RunJob(Script({{"nosuchprogram \"a b.wav\"", "sh -c \"exit 0\""}, {"echo fine"}}, {"cls"}), 2);
    EXPECT_EQ(run.output, "'nosuchprogram' is not recognized as an internal or external command,\n"
                          "operable program or batch file.\n" + kRule + "\nfine\n" + kRule +
                              "\nTest: 1 of 2 done, 1 failed\n"
                              "Block 1 failed (a program could not be started): nosuchprogram \"a b.wav\"\n"
                              "Press any key to continue . . . \n");
    EXPECT_EQ(run.status, 1);
}

// With one file at a time each block writes straight to the console, as a
// plain run does; the summary comes before the footer.
TEST_F(JobRunTest, OneAtATimePrintsAsAPlainRun) {
    const std::string block = "sh -c \"echo out; echo err >&2; echo out again\"";
    for (int files : {1, 3}) {
        const std::vector<std::vector<std::string>> blocks(files, {"echo a block", block});
        const std::string script = Script(blocks, {"pause"});
        const std::string plain = RunPlainly(script).output;
        const std::string pause = "Press any key to continue . . . \n";
        ASSERT_TRUE(plain.ends_with(pause)) << plain;
        const std::string counts = "Test: " + std::to_string(files) + " of " + std::to_string(files) + " done\n";
        EXPECT_EQ(RunJob(script, 1).output, plain.substr(0, plain.size() - pause.size()) + counts + pause);
    }
}

// A block's programs write their error output through a relay that keeps
// its last line; a reader that quits still breaks the pipe for the writer,
// which ends by SIGPIPE as without the relay rather than write for ever.
TEST_F(JobRunTest, AReaderThatQuitsStillBreaksTheWritersPipe) {
    const std::string block = "timeout 30 sh -c \"yes >&2; echo $? > yes.status\" 2>&1 | sh -c \"exit 0\"";
    for (int n : {1, 2}) {
        const Finished run = RunJob(Script({{block}}), n);
        EXPECT_EQ(run.output, "Test: 1 of 1 done\n") << "--jobs " << n;
        EXPECT_EQ(Read("yes.status"), "141\n") << "--jobs " << n;
    }
}

// Scripts of another shape run as they would without --jobs.
TEST_F(JobRunTest, AScriptOfAnotherShapeRunsPlainly) {
    for (const std::string& script :
         {std::string("@echo off\r\necho no cd line\r\nsh -c \"exit 2\"\r\n"),
          "@echo off\r\ncd \"" + WindowsFolder() + "\"\r\necho a\r\n" + kSeparator + "\r\necho after the last\r\n"}) {
        const Finished plain = RunPlainly(script);
        const Finished jobs = RunJob(script, 2);
        EXPECT_EQ(jobs.output, plain.output);
        EXPECT_EQ(jobs.status, plain.status);
    }
}

TEST_F(JobRunTest, TheNumberOfFilesMustBeOneToSixtyFour) {
    Write("go.bat", Script({{"echo ran"}}));
    for (const char* bad : {"0", "65", "two", "2x"}) {
        const Finished run = Start({"--jobs", bad, WindowsPath("go.bat")});
        EXPECT_EQ(run.status, 1) << bad;
        EXPECT_NE(run.output.find("Usage: cadenzor-cmd"), std::string::npos) << bad;
    }
    EXPECT_EQ(Start({"--jobs", "64", WindowsPath("go.bat")}).output, "ran\nTest: 1 of 1 done\n");
}

// On a terminal the title shows the codec and the counts as they change.
TEST(JobRunTerminalTest, TheTitleCounts) {
    TestTerminal terminal;
    ASSERT_TRUE(OpenTestTerminal(terminal, "k"));  // the key the failure's pause waits for
    Interpreter interpreter(Environment::FromPosix(environ),
                            StdHandles{terminal.terminal, terminal.terminal, terminal.terminal});
    const std::string script = "@echo off\r\ntitle LAME\r\ncd \"Z:\\\"\r\necho one\r\n" + kSeparator +
                               "\r\nsh -c \"exit 1\"\r\n" + kSeparator + "\r\n";
    RunJob(interpreter, script, {"go.bat"}, 1);
    EXPECT_EQ(CloseAndReadShown(terminal), "\033]0;LAME\007\033]0;LAME: 0 of 2 done\007one\r\n" + kRule +
                         "\r\n\033]0;LAME: 1 of 2 done\007" + kRule +
                         "\r\n\033]0;LAME: 1 of 2 done, 1 failed\007LAME: 1 of 2 done, 1 failed\r\n"
                         "Block 2 failed (errorlevel 1): sh -c \"exit 1\"\r\n"
                         "Press any key to continue . . . \r\n");
}

}  // namespace
}  // namespace cadenzor::cmd
