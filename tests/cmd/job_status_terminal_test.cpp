// The live status of a job on a terminal, and its absence everywhere else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>

#include "cmd/process_launch.h"
#include "cmd/status_area.h"
#include "executable_fixture.h"
#include "jobscript/job_script_parts.h"
#include "journal/journal.h"
#include "test_terminal.h"

extern char** environ;

namespace cadenzor::cmd {
namespace {

using testing_support::ExecutableTest;
using testing_support::Finished;
using testing_support::kRule;
using testing_support::kSeparator;
using testing_support::TestTerminal;

const std::string kDot = " \xC2\xB7 ";

constexpr std::string_view kSaveCursor = "\0337";
constexpr std::string_view kRestoreCursor = "\0338";

// What the status drew: the text between each saved and restored cursor.
std::vector<std::string> Draws(const std::string& shown) {
    std::vector<std::string> draws;
    for (std::size_t at = shown.find(kSaveCursor); at != std::string::npos; at = shown.find(kSaveCursor, at)) {
        const std::size_t end = shown.find(kRestoreCursor, at);
        if (end == std::string::npos) break;
        draws.push_back(shown.substr(at + 2, end - at - 2));
        at = end + 2;
    }
    return draws;
}

// What scrolled as the log: the draws and every escape sequence left out,
// and the terminal's "\r\n" read as "\n".
std::string LogText(const std::string& shown) {
    std::string log;
    for (std::size_t at = 0; at < shown.size();) {
        if (shown.compare(at, 2, kSaveCursor) == 0) {
            at = shown.find(kRestoreCursor, at) + 2;
        } else if (shown.compare(at, 2, "\033]") == 0) {
            at = shown.find('\007', at) + 1;
        } else if (shown.compare(at, 2, "\033[") == 0) {
            at += 2;
            while (at < shown.size() && !(shown[at] >= 0x40 && shown[at] <= 0x7E)) ++at;
            ++at;
        } else if (shown[at] == '\033') {
            at += 2;
        } else if (shown.compare(at, 2, "\r\n") == 0) {
            log += '\n';
            at += 2;
        } else {
            log += shown[at++];
        }
    }
    return log;
}

bool HasTitle(const std::string& shown, const std::function<bool(const std::string&)>& wanted) {
    for (std::size_t at = shown.find("\033]0;"); at != std::string::npos; at = shown.find("\033]0;", at + 1)) {
        if (wanted(shown.substr(at, shown.find('\007', at) - at))) return true;
    }
    return false;
}

bool Holds(const std::string& text, std::initializer_list<std::string> parts) {
    for (const std::string& part : parts) {
        if (text.find(part) == std::string::npos) return false;
    }
    return true;
}

// cadenzor-cmd running with its standard output and error on a terminal.
class TerminalRun {
public:
    // setUp: called on the terminal before the program starts.
    TerminalRun(const std::vector<std::string>& arguments, unsigned short rows, unsigned short columns,
                const std::vector<std::string>& startedBy = {}, const std::function<bool(int)>& setUp = {}) {
        std::vector<std::string> argv = startedBy;
        argv.push_back(CADENZOR_CMD_PATH);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        if (!OpenTestTerminal(terminal_, "") || !SetTerminalSize(terminal_, rows, columns)) return;
        if (setUp && !setUp(terminal_.terminal)) return;
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
        // A program that starts the interpreter gets the terminal as its input too.
        const int input = startedBy.empty() ? nothing : terminal_.terminal;
        pid_ = StartProgram(argv[0], argv, environment, {input, terminal_.terminal, terminal_.terminal});
        close(nothing);
        // The program's end alone closes the terminal, so that reading it ends.
        close(terminal_.terminal);
    }
    ~TerminalRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            WaitForExit(pid_);
        }
        if (terminal_.master >= 0) close(terminal_.master);
    }

    bool Started() const { return pid_ > 0; }
    const TestTerminal& Terminal() const { return terminal_; }
    pid_t Pid() const { return pid_; }
    const std::string& Shown() const { return shown_; }

    // Reads what the program shows until the new part satisfies wanted, or
    // the program ends (false), or a minute passes (false) so that a broken
    // build fails instead of hanging.
    bool ReadUntil(const std::function<bool(const std::string&)>& wanted) {
        const std::size_t from = shown_.size();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!wanted(shown_.substr(from))) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{terminal_.master, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t got = read(terminal_.master, buffer, sizeof buffer);
            if (got <= 0) return false;  // EIO: the program has ended
            shown_.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    int Finish() {
        ReadUntil([](const std::string&) { return false; });
        const int status = WaitForExit(pid_);
        pid_ = -1;
        return status;
    }

private:
    TestTerminal terminal_;
    pid_t pid_ = -1;
    std::string shown_;
};

class JobStatusTest : public ExecutableTest {
protected:
    // Three blocks converting a.wav, b.wav and c.wav, and the more blocks
    // given; the first ends at once, the others when the test lets them.
    void WriteJob(const std::vector<std::string>& moreBlocks = {}) {
        Write("a.wav", std::string(1000, 'a'));
        Write("b.wav", std::string(2000, 'b'));
        Write("c.wav", std::string(3000, 'c'));
        Write("block.sh",
              "echo \"$1 starts\"\n"
              "if [ \"$2\" = wait ]; then\n"
              "  i=0; while [ ! -e released ] && [ $i -lt 6000 ]; do i=$((i+1)); sleep 0.01; done\n"
              "fi\n"
              "echo \"$1 ends\" >&2\n");
        std::string script = "@echo off\r\ntitle LAME\r\nZ:\r\ncd \"" + WindowsFolder() + "\"\r\n";
        std::vector<std::string> blocks{"sh block.sh \"a.wav\" go", "sh block.sh \"b.wav\" wait",
                                        "sh block.sh \"c.wav\" wait"};
        blocks.insert(blocks.end(), moreBlocks.begin(), moreBlocks.end());
        for (const std::string& block : blocks) script += block + "\r\n" + kSeparator + "\r\n";
        Write("go.bat", script + "\r\n");
    }
    std::vector<std::string> Arguments(int filesAtATime) const {
        return {"--jobs", std::to_string(filesAtATime), WindowsPath("go.bat")};
    }
};

class JobStatusOnATerminal : public JobStatusTest, public testing::WithParamInterface<int> {};

// Once the first block is done, the status shows the rest running with
// their sources, the counts and a time left, and the title its percentage;
// it follows a resized terminal; the log above it reads exactly as where
// there is no terminal, and the terminal is given back whole at the end.
TEST_P(JobStatusOnATerminal, ShowsTheRunningTheDoneAndTheTimeLeftAboveAnUnchangedLog) {
    const int n = GetParam();
    WriteJob();
    TerminalRun run(Arguments(n), 24, 80);
    ASSERT_TRUE(run.Started());
    const std::string running = "1 of 3 done" + kDot + std::to_string(n) + " running" + kDot;
    const bool shown = run.ReadUntil([&](const std::string& text) {
        for (const std::string& draw : Draws(text)) {
            if (Holds(draw, {"2" + kDot + "b.wav" + kDot, running, " elapsed" + kDot + "about ", " left"}))
                return true;
        }
        return false;
    });
    ASSERT_TRUE(shown) << run.Shown();
    EXPECT_TRUE(HasTitle(run.Shown(), [](const std::string& title) {
        return Holds(title, {"LAME: ", "%" + kDot + "1 of 3 done" + kDot + "about ", " left"});
    })) << run.Shown();
    EXPECT_NE(run.Shown().find("\0337\033[1;" + std::to_string(24 - BlockLines(n, 24) - 1) + "r\0338"),
              std::string::npos);

    ASSERT_TRUE(SetTerminalSize(run.Terminal(), 40, 100));
    kill(run.Pid(), SIGWINCH);
    const std::string region = "\033[1;" + std::to_string(40 - BlockLines(n, 40) - 1) + "r";
    EXPECT_TRUE(run.ReadUntil([&](const std::string& text) { return text.find(region) != std::string::npos; }))
        << run.Shown();

    Write("released", "");
    EXPECT_EQ(run.Finish(), 0);
    const std::vector<std::string> draws = Draws(run.Shown());
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().find("done"), std::string::npos) << "the area is cleared";
    EXPECT_TRUE(draws.back().ends_with("\033[r")) << "the whole screen scrolls again";

    const Finished plain = Start(Arguments(n));
    EXPECT_EQ(plain.output, "a.wav starts\na.wav ends\n" + kRule + "\nb.wav starts\nb.wav ends\n" + kRule +
                                "\nc.wav starts\nc.wav ends\n" + kRule + "\nLAME: 3 of 3 done\n");
    EXPECT_EQ(LogText(run.Shown()), plain.output);
}

INSTANTIATE_TEST_SUITE_P(FilesAtATime, JobStatusOnATerminal, testing::Values(1, 2));

// With one file at a time a program's own progress line, redrawn with
// carriage returns on its standard error, reaches the terminal while the
// program runs, with the status below it; the log reads as without a
// terminal.
TEST_F(JobStatusTest, OneFileAtATimeShowsAProgramsOwnProgressLive) {
    Write("progress.sh",
          "printf 'frame 1 of 2\\r' >&2\n"
          "i=0; while [ ! -e released ] && [ $i -lt 6000 ]; do i=$((i+1)); sleep 0.01; done\n"
          "printf 'frame 2 of 2\\n' >&2\n");
    Write("go.bat", "@echo off\r\ntitle LAME\r\nZ:\r\ncd \"" + WindowsFolder() +
                        "\"\r\nsh progress.sh \"a.wav\"\r\n" + kSeparator + "\r\necho second\r\n" +
                        kSeparator + "\r\n\r\n");
    TerminalRun run(Arguments(1), 24, 80);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil([](const std::string& text) {
        return text.find("frame 1 of 2\r") != std::string::npos;
    })) << run.Shown();
    const std::size_t progressAt = run.Shown().find("frame 1 of 2\r");
    // The status is drawn again below the program's line while it runs.
    ASSERT_TRUE(run.ReadUntil([&](const std::string&) {
        for (const std::string& draw : Draws(run.Shown().substr(progressAt)))
            if (Holds(draw, {"1" + kDot + "a.wav" + kDot, "0 of 2 done" + kDot + "1 running"})) return true;
        return false;
    })) << run.Shown();
    EXPECT_EQ(run.Shown().find("frame 2 of 2"), std::string::npos) << "the program had not ended";

    Write("released", "");
    EXPECT_EQ(run.Finish(), 0);
    const Finished plain = Start(Arguments(1));
    EXPECT_EQ(plain.output,
              "frame 1 of 2\rframe 2 of 2\n" + kRule + "\nsecond\n" + kRule + "\nLAME: 2 of 2 done\n");
    EXPECT_EQ(LogText(run.Shown()), plain.output);
}

// Under the journal Go writes, a running file is named by its path below
// the folder it was dropped with: a library's "09 Track 9.flac" is in
// every album.
TEST_F(JobStatusTest, NamesARunningFileByItsPathBelowTheDroppedFolder) {
    WriteJob();
    const std::string source = "Library/Artist 02/Album 04/09 Track 9.flac";
    Write(source, std::string(1000, 'x'));
    const std::string script = "@echo off\r\ntitle LAME\r\nZ:\r\ncd \"" + WindowsFolder() +
                               "\"\r\nsh block.sh \"09 Track 9.flac\" wait\r\n" + kSeparator + "\r\n\r\n";
    Write("go.bat", script);
    journal::JobPlan plan;
    plan.id = "0123456789abcdef";
    plan.scriptDigest = journal::ScriptDigest(script);
    plan.blocks = {{0, WindowsPath(source), {}, {}, false, "Artist 02\\Album 04\\09 Track 9.flac"}};
    Write(journal::JournalPathFor("go.bat"), journal::PlanText(plan));
    TerminalRun run(Arguments(1), 24, 80);
    ASSERT_TRUE(run.Started());
    EXPECT_TRUE(run.ReadUntil([](const std::string& text) {
        for (const std::string& draw : Draws(text)) {
            if (Holds(draw, {"1" + kDot + "Artist 02/Album 04/09 Track 9.flac" + kDot})) return true;
        }
        return false;
    })) << run.Shown();
    Write("released", "");
    EXPECT_EQ(run.Finish(), 0);
}

// A terminal that stops whatever writes to it from outside its foreground
// (stty tostop), as cadenzor-cmd's own terminal: the blocks run in process
// groups of their own and still write to it, so the job neither hangs nor
// leaves the console blank.
TEST_F(JobStatusTest, ATerminalThatStopsBackgroundWritersStillShowsTheBlocks) {
    if (access("/usr/bin/setsid", X_OK) != 0) GTEST_SKIP() << "setsid (util-linux) is not installed";
    Write("go.bat", "@echo off\r\ntitle LAME\r\nZ:\r\ncd \"" + WindowsFolder() +
                        "\"\r\nsh -c \"echo first\"\r\n" + kSeparator + "\r\nsh -c \"echo second >&2\"\r\n" +
                        kSeparator + "\r\n\r\n");
    const auto stopBackgroundWriters = [](int terminal) {
        termios settings{};
        if (tcgetattr(terminal, &settings) != 0) return false;
        settings.c_lflag |= TOSTOP;
        return tcsetattr(terminal, TCSANOW, &settings) == 0;
    };
    // Its own session, with the terminal as its controlling one, as in a
    // terminal window: setsid takes it from its standard input, which the
    // shell then points at nothing again.
    TerminalRun run(Arguments(1), 24, 80,
                    {"/usr/bin/setsid", "--ctty", "sh", "-c", "exec \"$0\" \"$@\" < /dev/null"},
                    stopBackgroundWriters);
    ASSERT_TRUE(run.Started());
    EXPECT_TRUE(run.ReadUntil([](const std::string& text) {
        return text.find("LAME: 2 of 2 done") != std::string::npos;
    })) << run.Shown();
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_EQ(LogText(run.Shown()), "first\n" + kRule + "\nsecond\n" + kRule + "\nLAME: 2 of 2 done\n");
}

// Two blocks converting two at a time while the terminal is made too low
// for the area, then 0 x 0, then large again: the console keeps running
// with plain output, takes the area up again, and finishes the job.
TEST_F(JobStatusTest, ATerminalResizedTooSmallKeepsTheJobRunning) {
    WriteJob();
    Write("go.bat", "@echo off\r\ntitle LAME\r\nZ:\r\ncd \"" + WindowsFolder() +
                        "\"\r\nsh block.sh \"b.wav\" wait\r\n" + kSeparator +
                        "\r\nsh block.sh \"c.wav\" wait\r\n" + kSeparator + "\r\n\r\n");
    TerminalRun run(Arguments(2), 24, 80);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil([&](const std::string& text) {
        return text.find("0 of 2 done" + kDot + "2 running") != std::string::npos;
    })) << run.Shown();
    // The old area goes (the whole screen scrolls again) and no new one is
    // laid out; each size is taken before the next comes.
    const std::string areaGone = "\0337\033[r\0338\033[J";
    const auto gone = [&](const std::string& text) { return text.find(areaGone) != std::string::npos; };
    const std::pair<unsigned short, unsigned short> sizes[] = {{3, 80}, {0, 0}, {1, 1}, {24, 1}};
    for (const auto& [rows, columns] : sizes) {
        ASSERT_TRUE(SetTerminalSize(run.Terminal(), rows, columns));
        kill(run.Pid(), SIGWINCH);
        ASSERT_TRUE(run.ReadUntil(gone)) << rows << " x " << columns << ": " << run.Shown();
    }
    ASSERT_TRUE(SetTerminalSize(run.Terminal(), 24, 80));
    kill(run.Pid(), SIGWINCH);
    ASSERT_TRUE(run.ReadUntil([&](const std::string& text) {
        return text.find("0 of 2 done" + kDot + "2 running") != std::string::npos;
    })) << run.Shown();

    Write("released", "");
    EXPECT_EQ(run.Finish(), 0);
    const Finished plain = Start(Arguments(2));
    EXPECT_EQ(plain.output, "b.wav starts\nb.wav ends\n" + kRule + "\nc.wav starts\nc.wav ends\n" + kRule +
                                "\nLAME: 2 of 2 done\n");
    EXPECT_EQ(LogText(run.Shown()), plain.output);
}

// Ctrl+C gives the terminal back whole before the job names what it did
// not finish.
TEST_F(JobStatusTest, AnInterruptRestoresTheTerminal) {
    WriteJob();
    TerminalRun run(Arguments(2), 24, 80);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil([&](const std::string& text) {
        return text.find("1 of 3 done" + kDot + "2 running") != std::string::npos;
    })) << run.Shown();
    kill(run.Pid(), SIGINT);
    EXPECT_EQ(run.Finish(), 128 + SIGINT);
    const std::vector<std::string> draws = Draws(run.Shown());
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws.back().ends_with("\033[r")) << run.Shown();
    EXPECT_TRUE(LogText(run.Shown()).ends_with("The job was interrupted.\nBlock 2 was not finished\n"
                                               "Block 3 was not finished\n"))
        << LogText(run.Shown());
}

// Where no one watches (a log file, a pipe, CI) the output is the job's
// own, without a byte of status, for any number of files at a time.
TEST_F(JobStatusTest, ALogGetsNoStatus) {
    WriteJob({"sh -c \"exit 2\""});
    Write("released", "");
    for (int n : {1, 2, 4}) {
        const Finished run = Start(Arguments(n));
        EXPECT_EQ(run.output, "a.wav starts\na.wav ends\n" + kRule + "\nb.wav starts\nb.wav ends\n" + kRule +
                                  "\nc.wav starts\nc.wav ends\n" + kRule + "\n" + kRule +
                                  "\nLAME: 3 of 4 done, 1 failed\n"
                                  "Block 4 failed (errorlevel 2): sh -c \"exit 2\"\n"
                                  "Press any key to continue . . . \n")
            << "--jobs " << n;
        EXPECT_EQ(run.status, 2);
    }
}

}  // namespace
}  // namespace cadenzor::cmd
