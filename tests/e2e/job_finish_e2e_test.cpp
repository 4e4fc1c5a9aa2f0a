// A finished block is never undone, and no two jobs write one output: real
// interpreters, real signals and Debian's lame, with stand-in programs that
// say through files and FIFOs how far they got.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "guarded_job_fixture.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;

using e2e::AwaitFile;
using e2e::Contents;
using e2e::GuardedJobTest;
using e2e::WriteWav;

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The first line a stand-in writes into the FIFO; empty when none comes
// within a minute. The FIFO is held open for writing too, so that it never
// reads as ended before the stand-in opens it.
std::string AwaitLine(const fs::path& fifo) {
    const int fd = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    std::string line;
    pollfd ready{fd, POLLIN, 0};
    char c = 0;
    while (fd >= 0 && poll(&ready, 1, 60000) == 1 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    if (fd >= 0) close(fd);
    return line;
}

class FinishedBlockTest : public GuardedJobTest {
protected:
    // A stand-in program in the data folder.
    fs::path StandIn(const std::string& name, const std::string& body) const {
        const fs::path path = root_ / "app" / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // The length of an MP3's audio, decoded by lame.
    double Mp3Seconds(const fs::path& mp3) const {
        const fs::path wav = root_ / "tmp" / "decoded.wav";
        if (e2e::RunProgram({"lame", "--quiet", "--decode", mp3.string(), wav.string()}, root_ / "tool.log") != 0)
            return -1;
        return e2e::WavSeconds(wav);
    }
};

// Ctrl+C after the block deleted its source, before the interpreter saw
// the block end: the block had recorded itself as finished before the
// delete, so its output stays, the console says so, and the journal (which
// the window reads) keeps it finished.
TEST_F(FinishedBlockTest, AnInterruptAfterTheSourceWasDeletedKeepsTheOutput) {
    REQUIRE_PROGRAMS("lame");
    const fs::path fifo = root_ / "tmp" / "deleted";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A line after the delete: says that it runs, then works on.
    const fs::path after = StandIn("after-delete", "echo deleted > '" + fifo.string() + "'\nexec sleep 60\n");
    WriteWav(Music("a.wav"), 44100, 2, 2);
    JobRecord record = Record("LAME", "", {"a.wav"});
    record.deleteSources = true;
    WriteJob(record, [&after](std::string& text) {
        const std::size_t del = text.find("if errorlevel 0 del ");
        ASSERT_NE(del, std::string::npos) << text;
        text.insert(text.find("\r\n", del) + 2, "\"" + posix::ToWindowsPath(after.string()) + "\"\r\n");
    });
    const pid_t pid = StartCmd(CmdArguments(), root_ / "go.log");
    ASSERT_EQ(AwaitLine(fifo), "deleted") << Log();
    kill(pid, SIGINT);
    EXPECT_EQ(cmd::WaitForExit(pid), 128 + SIGINT);
    EXPECT_FALSE(fs::exists(Music("a.wav"))) << "deleted, as asked";
    ASSERT_TRUE(fs::exists(Out("a.mp3"))) << "source and output both gone\n" << Log();
    EXPECT_NEAR(Mp3Seconds(Out("a.mp3")), 2, 0.1);
    const std::string source = (root_ / "music" / "a.wav").string();
    EXPECT_NE(Log().find("Block 1 was finished; its output is kept, its source deleted: " + source),
              std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("was not finished"), std::string::npos) << Log();
    const auto journal = Journal();
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->States(), std::vector<journal::BlockState>{journal::BlockState::Finished});
    ASSERT_EQ(journal->FinishedOutputs().size(), 1u);
    EXPECT_EQ(journal->FinishedOutputs()[0].path, e2e::WindowsFolder(root_ / "out") + "a.mp3");
    EXPECT_EQ(FilesIn(root_ / "out"), std::set<std::string>{"a.mp3"});
}

// Two copies of Cadenzor with their own data folders, and so their own job
// locks, write Track01.mp3 into one folder with Delete ticked. The second
// must neither set the first's half-written file aside nor delete its own
// source; the first must end with its own whole output.
TEST_F(FinishedBlockTest, ASecondJobLeavesAnOutputBeingWrittenAlone) {
    REQUIRE_PROGRAMS("lame");
    const fs::path started = root_ / "tmp" / "started";
    const fs::path gate = root_ / "tmp" / "gate";
    // The first job's encoder writes part of its output, says so, waits
    // for the gate, then encodes.
    const fs::path slow = StandIn("slow-lame", "printf half > \"$2\"\ntouch '" + started.string() +
                                                   "'\nwhile [ ! -e '" + gate.string() +
                                                   "' ]; do sleep 0.05; done\nexec lame --quiet \"$1\" \"$2\"\n");
    fs::create_directories(root_ / "music" / "a");
    fs::create_directories(root_ / "music" / "b");
    WriteWav(root_ / "music" / "a" / "Track01.wav", 44100, 2, 3);
    WriteWav(root_ / "music" / "b" / "Track01.wav", 44100, 2, 1);
    const std::string secondSource = Contents(root_ / "music" / "b" / "Track01.wav");
    auto job = [this](const std::string& album, const std::string& app) {
        JobRecord record = Record("LAME", "", {});
        record.items.push_back({e2e::WindowsFolder(root_ / "music" / album), "Track01.wav"});
        record.deleteSources = true;
        return InDataFolder(record, app);
    };
    JobRecord first = job("a", "app");
    first.programPaths["lame"] = posix::ToWindowsPath(slow.string());
    WriteJob(first);
    WriteJob(job("b", "portable"));
    const pid_t pid = StartCmd(CmdArguments(), root_ / "go.log");
    ASSERT_TRUE(AwaitFile(started));

    EXPECT_NE(e2e::RunProgram(CmdArguments({}, "portable"), root_ / "second.log"), 0);
    const std::string second = Contents(root_ / "second.log");
    EXPECT_NE(second.find((root_ / "out" / "Track01.mp3").string() + " is being written by another job"),
              std::string::npos)
        << second;
    EXPECT_TRUE(Contents(root_ / "music" / "b" / "Track01.wav") == secondSource) << "its source was deleted";
    EXPECT_EQ(Contents(Out("Track01.mp3")), "half") << "the second job touched the first's output";
    const auto journal = Journal("portable");
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->States(), std::vector<journal::BlockState>{journal::BlockState::Failed});

    std::ofstream(gate) << "go";
    EXPECT_EQ(cmd::WaitForExit(pid), 0) << Log();
    EXPECT_NEAR(Mp3Seconds(Out("Track01.mp3")), 3, 0.1);
    EXPECT_FALSE(fs::exists(root_ / "music" / "a" / "Track01.wav")) << "deleted, as asked";
    EXPECT_TRUE(Contents(root_ / "music" / "b" / "Track01.wav") == secondSource);
    EXPECT_EQ(FilesIn(root_ / "out"), std::set<std::string>{"Track01.mp3"}) << "claims or asides left behind";
}

}  // namespace
}  // namespace cadenzor
