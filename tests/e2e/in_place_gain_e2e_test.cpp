// Gain tools write their tags or gains into the files themselves. On a full
// disk loudgain cuts an MP3's end so and exits 0; the originals kept while
// such a tool runs come back, and the job fails with the reason.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "audiolength/audio_length.h"
#include "cmd/process_launch.h"
#include "e2e_fixture.h"
#include "job_folders.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::e2e {
namespace {

constexpr std::uintmax_t kPage = 4096;
constexpr char kLoudGain[] = "Loudness gain (ReplayGain 2.0)";
constexpr char kLoudGainOptions[] = "-a -k -s e -I 3";

std::uintmax_t WholePages(std::uintmax_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

class InPlaceGainTest : public JobFoldersTest {
protected:
    // An MP3 of a tone, made in the tmp folder.
    fs::path MakeMp3(double seconds, const std::vector<std::string>& switches = {}) {
        const fs::path tone = Tmp("tone.wav"), mp3 = Tmp("made.mp3");
        WriteWav(tone, 44100, 2, seconds);
        std::vector<std::string> argv{"lame", "--quiet"};
        argv.insert(argv.end(), switches.begin(), switches.end());
        argv.insert(argv.end(), {tone.string(), mp3.string()});
        EXPECT_EQ(RunProgram(argv, Tmp("lame.log")), 0);
        return mp3;
    }

    // One whose last page on a tmpfs has too little room for the tags
    // loudgain puts before the audio (about 1.3 KB): a full disk cuts
    // frames off its end, small ones (32 kbit/s) and so several.
    fs::path MakeMp3EndingNearAPageEnd() {
        for (int step = 0; step < 40; ++step) {
            const fs::path mp3 = MakeMp3(3 + 0.036 * step, {"-b", "32"});
            if (fs::file_size(mp3) % kPage >= 3700) return mp3;
        }
        ADD_FAILURE() << "no length gave an MP3 that ends near a page's end";
        return Tmp("made.mp3");
    }

    // What must hold whatever the tool did: the file as it was, no kept
    // original left beside it.
    void ExpectUntouched(const std::string& before) const {
        EXPECT_TRUE(Contents(Music("a.mp3")) == before) << "the file was changed";
        EXPECT_EQ(HiddenNames(Music("")), std::vector<std::string>{});
    }
};

TEST_F(InPlaceGainTest, AFileCutOnAFullDiskIsPutBackAndTheJobFails) {
    REQUIRE_PROGRAMS("loudgain", "lame");
    if (!MountSmallMusicDisk(512)) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    const fs::path made = MakeMp3EndingNearAPageEnd();
    fs::copy_file(made, Music("a.mp3"));
    const std::string before = Contents(made);
    // Room for the kept original, and not a byte more.
    FillMusicDisk(WholePages(before.size()));
    EXPECT_NE(Run(Record(kLoudGain, kLoudGainOptions, {"a.mp3"})), 0) << Log();
    ExpectUntouched(before);
    EXPECT_NE(Log().find("Block 1 failed (loudgain cut " + posix::ToWindowsPath(Music("a.mp3").string()) +
                         " (it holds "),
              std::string::npos)
        << Log();
    EXPECT_NE(Log().find("its files were put back as they were"), std::string::npos) << Log();
}

TEST_F(InPlaceGainTest, ADiskTooFullToKeepTheOriginalRunsNoTool) {
    REQUIRE_PROGRAMS("loudgain", "lame");
    if (!MountSmallMusicDisk(512)) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    const fs::path made = MakeMp3(9.69);
    fs::copy_file(made, Music("a.mp3"));
    const std::string before = Contents(made);
    FillMusicDisk(WholePages(before.size()) - kPage);
    EXPECT_NE(Run(Record(kLoudGain, kLoudGainOptions, {"a.mp3"})), 0) << Log();
    ExpectUntouched(before);
    EXPECT_NE(Log().find("Block 1 failed (loudgain was not run: the original of " +
                         posix::ToWindowsPath(Music("a.mp3").string()) +
                         " could not be kept beside it (No space left on device))"),
              std::string::npos)
        << Log();
}

// Where there is room the tools do their work, and nothing is left behind.
struct GainCase {
    const char* codec;
    const char* options;
    const char* file;
    std::vector<const char*> programs;
};

class InPlaceGainSuccessTest : public InPlaceGainTest, public testing::WithParamInterface<GainCase> {};

TEST_P(InPlaceGainSuccessTest, ChangesTheFilesAndLeavesNoKeptOriginal) {
    const GainCase& c = GetParam();
    REQUIRE_PROGRAM_LIST(c.programs);
    const fs::path tone = Tmp("tone.wav");
    WriteWav(tone, 44100, 2, 3);
    const std::string file = c.file;
    if (file.ends_with(".mp3"))
        ASSERT_EQ(RunProgram({"lame", "--quiet", tone.string(), Music(file).string()}, Tmp("make.log")), 0);
    else
        ASSERT_EQ(RunProgram({"mpcenc", "--silent", tone.string(), Music(file).string()}, Tmp("make.log")),
                  0);
    const std::string before = Contents(Music(file));
    const auto length = audiolength::ContentLength(Music(file).string());
    ASSERT_TRUE(length);
    EXPECT_EQ(Run(Record(c.codec, c.options, {file})), 0) << Log();
    EXPECT_NE(Contents(Music(file)), before) << "the tool wrote nothing";
    const auto after = audiolength::ContentLength(Music(file).string());
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->seconds, length->seconds, 0.03);
    EXPECT_EQ(HiddenNames(Music("")), std::vector<std::string>{});
    EXPECT_NE(Log().find("1 of 1 done"), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(DebianPrograms, InPlaceGainSuccessTest,
                         testing::Values(GainCase{kLoudGain, kLoudGainOptions, "a.mp3", {"loudgain", "lame"}},
                                         GainCase{"MP3Gain", "", "a.mp3", {"mp3gain", "lame"}},
                                         GainCase{
                                             "ReplayGain (for MPC)", "", "a.mpc", {"mpcgain", "mpcenc"}}));

// Waits until a stand-in program says it got so far; false after a minute.
bool AwaitFile(const fs::path& path) {
    for (int i = 0; i < 3000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(path);
}

// A real Ctrl+C while a tool has cut the file and works on.
TEST_F(InPlaceGainTest, AnInterruptPutsTheOriginalBack) {
    REQUIRE_PROGRAMS("lame");
    const fs::path made = MakeMp3(3);
    fs::copy_file(made, Music("a.mp3"));
    const std::string before = Contents(made);
    // A loudgain that cuts its last file, says so, and works on.
    JobRecord record = Record(kLoudGain, kLoudGainOptions, {"a.mp3"});
    record.programPaths["loudgain"] =
        WriteProgram("loudgain", "#!/bin/sh\nfor last; do :; done\ntruncate -s 5000 \"$last\"\ntouch '" +
                                     Tmp("started").string() + "'\nexec sleep 60\n");
    WriteJob(record);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    const std::vector<std::string> argv = CmdArguments();
    const int log = open((root_ / "go.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = cmd::StartProgram(argv[0], argv, environment, {nothing, log, log});
    close(log);
    close(nothing);
    ASSERT_TRUE(AwaitFile(Tmp("started")));
    kill(pid, SIGINT);
    EXPECT_EQ(cmd::WaitForExit(pid), 128 + SIGINT);
    ExpectUntouched(before);
    EXPECT_NE(Log().find("was not finished"), std::string::npos) << Log();
}

}  // namespace
}  // namespace cadenzor::e2e
