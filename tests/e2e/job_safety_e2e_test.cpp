// Jobs run under the job journal, as Go starts them: go.bat and go.job side
// by side, run by cadenzor-cmd with Debian's programs. Each case is a way
// audio used to be lost while the console reported success.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cmd/process_launch.h"
#include "guarded_job_fixture.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;

using e2e::AwaitFile;
using e2e::Contents;
using e2e::GuardedJobTest;
using e2e::Installed;
using e2e::WindowsFolder;
using e2e::WriteWav;

// Cuts a file as an interrupted copy leaves it.
void CutOffItsEnd(const fs::path& path, int percent = 40) {
    // Multiplies before it divides, so a small file is not rounded down to nothing: a 1000-byte
    // file at the default 40 keeps 400 bytes.
    fs::resize_file(path, fs::file_size(path) * static_cast<std::uintmax_t>(percent) / 100);
}

// Flips bits in the middle of a file, as a bad sector or a bad copy does:
// the length it declares stays.
void SpoilItsMiddle(const fs::path& path) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // XORs 64 bytes from the middle with 0x5a. Each byte is read and then written back in place,
    // so the get and put positions are both set on every pass.
    const auto middle = static_cast<std::streamoff>(fs::file_size(path) / 2);
    for (std::streamoff at = middle; at < middle + 64; ++at) {
        file.seekg(at);
        const int byte = file.get();
        file.seekp(at);
        file.put(static_cast<char>(byte ^ 0x5a));
    }
}

// Argument lists for MakeSource; the @in and @out entries mark where the input and output paths
// go.
std::vector<std::string> FlacEncoder() { return {"flac", "-s", "-f", "-o", "@out", "@in"}; }
std::vector<std::string> LameEncoder() { return {"lame", "--quiet", "@in", "@out"}; }

// Back-ends that exit 0 when the output's disk fills: the output is cut,
// and the source must stay.
struct FullDiskCase {
    const char* codec;
    const char* options;
    const char* source;
    std::vector<std::string> sourceEncoder;  // empty: a WAV
    const char* output;
    // The size in KiB passed to MountSmallDisk, small enough that the output's disk fills during
    // the run.
    int diskKib;
    // The Debian programs the case needs, checked by REQUIRE_PROGRAM_LIST before anything is
    // written.
    std::vector<const char*> programs;
};

class FullDiskTest : public GuardedJobTest, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, KeepsTheSourceAndNoCutOutput) {
    const FullDiskCase& c = GetParam();
    REQUIRE_PROGRAM_LIST(c.programs);
    // Without root no tmpfs can be mounted, so the case is skipped rather than failed.
    if (!MountSmallDisk(c.diskKib)) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    const std::string source = c.source;
    // Ten seconds of audio, so the output outgrows the small disk.
    if (c.sourceEncoder.empty()) WriteWav(Music(source), 44100, 2, 10);
    else MakeSource(Music(source), c.sourceEncoder, 10);
    // The source's bytes are kept, so after the run the test can show the source was neither
    // deleted nor changed.
    const std::string before = Contents(Music(source));
    JobRecord record = Record(c.codec, c.options, {source});
    // Delete is ticked, so a source that survives shows the failure was caught before the delete
    // ran.
    record.deleteSources = true;
    EXPECT_NE(Run(record), 0);
    EXPECT_TRUE(Contents(Music(source)) == before) << "the source was deleted or changed";
    EXPECT_FALSE(fs::exists(Out(c.output))) << "a cut output stays under its final name";
    EXPECT_NE(Log().find("Block 1 failed"), std::string::npos) << Log();
    const auto journal = Journal();
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->States(), std::vector<journal::BlockState>{journal::BlockState::Failed});
}

// Each decoder case first makes its compressed source with its own encoder, which is why that
// encoder is listed among its programs too.
INSTANTIATE_TEST_SUITE_P(DebianPrograms, FullDiskTest,
                         testing::Values(FullDiskCase{"MusePack encoder", "", "a.wav", {}, "a.mpc", 24, {"mpcenc"}},
                                         FullDiskCase{"LAME", "--decode", "a.mp3", LameEncoder(), "a.wav", 200, {"lame"}},
                                         FullDiskCase{"MusePack decoder", "", "a.mpc", {"mpcenc", "@in", "@out"},
                                                      "a.wav", 200, {"mpcenc", "mpcdec"}},
                                         FullDiskCase{"Speex decoder", "", "a.spx", {"speexenc", "@in", "@out"},
                                                      "a.wav", 200, {"speexenc", "speexdec"}}));

// Sources cut short: the decoders read what is there and exit 0, and the
// encoder that reads FLAC itself does too.
struct DamagedSourceCase {
    const char* codec;
    TranscodeMode mode;
    const char* source;
    const char* output;
    // Cutting is the default. The damage function gets the percent as its second argument, and
    // SpoilIt ignores it.
    void (*damage)(const fs::path&, int) = CutOffItsEnd;
};

// Wraps SpoilItsMiddle so it fits the damage pointer's two-argument signature.
void SpoilIt(const fs::path& path, int) { SpoilItsMiddle(path); }

class DamagedSourceTest : public GuardedJobTest, public testing::WithParamInterface<DamagedSourceCase> {};

TEST_P(DamagedSourceTest, IsNotDeleted) {
    const DamagedSourceCase& c = GetParam();
    REQUIRE_PROGRAMS("flac", "lame", "oggenc", "oggdec", "mpcenc");
    const std::string source = c.source;
    // A source ending in .flac is made with flac; any other is made with lame, so an .mp3 case
    // gets a real MP3.
    if (source.ends_with(".flac")) MakeSource(Music(source), FlacEncoder(), 10);
    else MakeSource(Music(source), LameEncoder(), 10);
    // Keeps the first 40 percent of the file, or spoils its middle in the SpoilIt case.
    c.damage(Music(source), 40);
    const std::string before = Contents(Music(source));
    JobRecord record = Record(c.codec, "", {source});
    record.transcodeMode = c.mode;
    // Pipe cases are also marked as selected, so the pipe flag always follows the mode.
    record.pipeSelected = c.mode == TranscodeMode::Pipe;
    record.deleteSources = true;
    EXPECT_NE(Run(record), 0);
    EXPECT_TRUE(Contents(Music(source)) == before) << "the source was deleted or changed";
    EXPECT_FALSE(fs::exists(Out(c.output)));
}

INSTANTIATE_TEST_SUITE_P(
    CutSources, DamagedSourceTest,
    testing::Values(DamagedSourceCase{"LAME", TranscodeMode::Intermediate, "a.flac", "a.mp3"},
                    DamagedSourceCase{"Ogg Vorbis encoder", TranscodeMode::Pipe, "a.flac", "a.ogg"},
                    DamagedSourceCase{"LAME", TranscodeMode::Pipe, "a.mp3", "a.wav"},
                    DamagedSourceCase{"MusePack encoder", TranscodeMode::Intermediate, "a.mp3", "a.mpc"},
                    DamagedSourceCase{"Ogg Vorbis encoder", TranscodeMode::Intermediate, "a.mp3", "a.ogg"},
                    // Whole in length, but its checksums fail: flac -t keeps it.
                    DamagedSourceCase{"Ogg Vorbis encoder", TranscodeMode::Pipe, "a.flac", "a.ogg", SpoilIt}));

// A FLAC piped to LAME and tagged: a failed file names the program that
// failed on its own (not the steps after it that lacked its output) by the
// file that ran, with the last line it wrote, and its paths in POSIX form;
// the console's summary and the journal the window reads say the same.
struct CulpritCase {
    const char* what;
    // Writes the source file; it is handed the fixture so it can make a FLAC through CulpritTest.
    void (*make)(GuardedJobTest& test, const fs::path& source);
    const char* options;
    const char* program;
};

class CulpritTest : public GuardedJobTest, public testing::WithParamInterface<CulpritCase> {
public:
    // Lets the case lambdas, which are handed only a GuardedJobTest, make a FLAC source of the
    // given length.
    void Make(const fs::path& source, double seconds) { MakeSource(source, FlacEncoder(), seconds); }
};

TEST_P(CulpritTest, IsNamedWithWhatItSaid) {
    const CulpritCase& c = GetParam();
    REQUIRE_PROGRAMS("flac", "lame");
    c.make(*this, Music("a.flac"));
    JobRecord record = Record("LAME", c.options, {"a.flac"});
    record.transcodeMode = TranscodeMode::Pipe;
    record.pipeSelected = true;
    record.tagsEnabled = record.tagsTicked = true;
    record.tagSource = TagSource::Auto;
    EXPECT_NE(Run(record), 0);
    const std::string log = Log();
    // The summary line and the start of the failed block's line are searched for as one string, so
    // they must come one right after the other. named holds the log from there on.
    const std::size_t summary = log.find("0 of 1 done, 1 failed\nBlock 1 failed (errorlevel ");
    ASSERT_NE(summary, std::string::npos) << log;
    const std::string program = c.program;
    const std::string named = log.substr(summary);
    // The culprit's name follows the errorlevel's closing parenthesis and is followed by a space.
    EXPECT_NE(named.find("): " + program + " "), std::string::npos) << named;
    // Its last line of error output stands on a line of its own, indented two spaces, and begins
    // with the program's name and a colon.
    EXPECT_NE(named.find("\n  " + program + ": "), std::string::npos) << "its last line of error output\n" << named;
    // The summary must hold no drive prefix, no .exe suffix and no cadenzor-tag name, only the
    // POSIX forms.
    for (const char* windowsForm : {"Z:\\", ".exe", "cadenzor-tag"})
        EXPECT_EQ(named.find(windowsForm), std::string::npos) << windowsForm << " in\n" << named;
    // Only when flac is the culprit must the summary also hold the source's POSIX path in quotes.
    if (program == "flac") {
        EXPECT_NE(named.find(" \"" + Music("a.flac").string() + "\""), std::string::npos) << named;
    }

    const auto journal = Journal();
    ASSERT_TRUE(journal);
    ASSERT_FALSE(journal->records.empty());
    // The last record is the block that failed.
    const journal::BlockRecord& failed = journal->records.back();
    EXPECT_EQ(failed.state, journal::BlockState::Failed);
    EXPECT_TRUE(failed.reason.starts_with(program + " failed (errorlevel ")) << failed.reason;
    EXPECT_TRUE(failed.failingLine.starts_with(program + " ")) << failed.failingLine;
    // The journal's failing line also appears in the console summary, so the window and the
    // console name the same command.
    EXPECT_NE(named.find(failed.failingLine), std::string::npos) << failed.failingLine << "\n" << named;
}

INSTANTIATE_TEST_SUITE_P(
    FlacToLame, CulpritTest,
    testing::Values(
        CulpritCase{"a .flac that holds no FLAC",
                    [](GuardedJobTest&, const fs::path& source) {
                        std::ofstream(source, std::ios::binary) << "this is no FLAC stream";
                    },
                    "-V5", "flac"},
        CulpritCase{"a cut FLAC",
                    [](GuardedJobTest& test, const fs::path& source) {
                        // Six seconds of FLAC, then cut to 40 percent.
                        static_cast<CulpritTest&>(test).Make(source, 6);
                        CutOffItsEnd(source);
                    },
                    "-V5", "flac"},
        CulpritCase{"LAME refuses its options: flac's broken pipe follows",
                    [](GuardedJobTest& test, const fs::path& source) {
                        static_cast<CulpritTest&>(test).Make(source, 6);
                    },
                    "--bogus", "lame"}),
    [](const testing::TestParamInfo<CulpritCase>& info) { return std::to_string(info.index); });

TEST_F(GuardedJobTest, AWholeSourceIsStillDeletedAfterItsOutputIsChecked) {
    REQUIRE_PROGRAMS("flac", "lame");
    MakeSource(Music("a.flac"), FlacEncoder(), 3);
    WriteWav(Music("b.wav"), 44100, 2, 3);
    JobRecord record = Record("LAME", "", {"a.flac", "b.wav"});
    record.deleteSources = true;
    // Two blocks run at once; both sources must still be gone afterwards, with a's output in
    // place.
    EXPECT_EQ(Run(record, {"--jobs", "2"}), 0) << Log();
    EXPECT_FALSE(fs::exists(Music("a.flac")));
    EXPECT_FALSE(fs::exists(Music("b.wav")));
    EXPECT_TRUE(fs::exists(Out("a.mp3")));
    const auto journal = Journal();
    ASSERT_TRUE(journal);
    // The parentheses keep the comma in the vector's constructor from splitting the macro's
    // arguments.
    EXPECT_EQ(journal->States(), (std::vector<journal::BlockState>(2, journal::BlockState::Finished)));
    // The journal also records that the job ended.
    EXPECT_TRUE(journal->endedMs);
}

TEST_F(GuardedJobTest, AFailedRedoLeavesTheEarlierOutputAsItWas) {
    REQUIRE_PROGRAMS("lame");
    // An earlier output that the failing redo of a.wav must leave untouched.
    std::ofstream(Out("a.mp3"), std::ios::binary) << "the earlier output";
    // LAME encodes what there is of a cut WAV and exits 0.
    WriteWav(Music("a.wav"), 44100, 2, 4);
    CutOffItsEnd(Music("a.wav"));
    // b.wav is whole, so its redo succeeds and replaces b.mp3, while a's failure leaves a.mp3 as
    // it was.
    WriteWav(Music("b.wav"));
    std::ofstream(Out("b.mp3"), std::ios::binary) << "replaced";
    EXPECT_NE(Run(Record("LAME", "", {"a.wav", "b.wav"})), 0);
    EXPECT_EQ(Contents(Out("a.mp3")), "the earlier output");
    EXPECT_NE(Contents(Out("b.mp3")), "replaced");  // a redo that succeeds replaces it, as asked
    // No file that was set aside during the redo may remain in the out folder.
    for (const auto& entry : fs::directory_iterator(root_ / "out"))
        EXPECT_EQ(entry.path().filename().string().find(".cadenzor-aside"), std::string::npos) << entry.path();
}

TEST_F(GuardedJobTest, ASecondInterpreterOfTheSameJobDoesNotRunIt) {
    const fs::path gate = root_ / "tmp" / "gate";
    const fs::path started = root_ / "tmp" / "started";
    // A stand-in encoder that waits until the test lets it go.
    const fs::path encoder = root_ / "app" / "slow-encoder";
    // Touches started, polls every 50 ms until the gate file exists, then copies its input to its
    // output.
    std::ofstream(encoder) << "#!/bin/sh\ntouch '" << started.string() << "'\nwhile [ ! -e '" << gate.string()
                           << "' ]; do sleep 0.05; done\ncp \"$1\" \"$2\"\n";
    fs::permissions(encoder, fs::perms::owner_all);
    WriteWav(Music("a.wav"));
    JobRecord record = Record("LAME", "", {"a.wav"});
    record.programPaths["lame"] = posix::ToWindowsPath(encoder.string());
    WriteJob(record);
    std::vector<std::string> environment;
    // The first interpreter is started with the test's own environment.
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    const std::vector<std::string> argv = CmdArguments();
    // One /dev/null descriptor serves as the first interpreter's stdin, stdout and stderr; it is
    // closed only after that interpreter has exited.
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t first = cmd::StartProgram(argv[0], argv, environment, {nothing, nothing, nothing});
    ASSERT_TRUE(AwaitFile(started));
    // While the first interpreter is held at the gate, a second one on the same go.bat must exit 1
    // and say the job is still running.
    EXPECT_EQ(e2e::RunProgram(argv, root_ / "second.log"), 1);
    EXPECT_NE(Contents(root_ / "second.log").find("still running"), std::string::npos);
    // Opening the gate lets the first run finish and write a.mp3.
    std::ofstream(gate) << "go";
    EXPECT_EQ(cmd::WaitForExit(first), 0);
    close(nothing);
    EXPECT_TRUE(fs::exists(Out("a.mp3")));
}

// A program that cannot be started fails its block, and the journal says
// which program and why, for the window to show as the failure's reason.
struct StartFailureCase {
    const char* name;
    const char* contents;  // nullptr: no file there
    fs::perms permissions;
    std::string why;
};

class StartFailureTest : public GuardedJobTest, public testing::WithParamInterface<StartFailureCase> {};

TEST_P(StartFailureTest, IsTheFailedBlocksReasonInTheJournal) {
    const StartFailureCase& c = GetParam();
    const fs::path encoder = root_ / "app" / "encoder";
    if (c.contents != nullptr) {
        std::ofstream(encoder) << c.contents;
        // Permissions are set only when a file was written; the missing case writes nothing, so
        // perms::none is never applied.
        fs::permissions(encoder, c.permissions);
    }
    WriteWav(Music("a.wav"));
    JobRecord record = Record("LAME", "", {"a.wav"});
    const std::string program = posix::ToWindowsPath(encoder.string());
    record.programPaths["lame"] = program;
    EXPECT_NE(Run(record), 0) << Log();
    const auto journal = Journal();
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->States(), std::vector<journal::BlockState>{journal::BlockState::Failed});
    const journal::BlockRecord& failure = journal->records.back();
    // The program by its path as the desktop shows it.
    EXPECT_EQ(failure.reason, encoder.string() + " could not be started: " + c.why);
    // The failing line holds the program's POSIX path.
    EXPECT_NE(failure.failingLine.find(encoder.string()), std::string::npos) << failure.failingLine;
    // The console's own words stay as they were.
    EXPECT_NE(Log().find("Block 1 failed (a program could not be started)"), std::string::npos) << Log();
}

// Three ways a start fails: no file at all, a script without the execute bit, and an executable
// file that is neither a script nor a program.
INSTANTIATE_TEST_SUITE_P(
    Programs, StartFailureTest,
    testing::Values(StartFailureCase{"missing", nullptr, fs::perms::none, "it was not found"},
                    StartFailureCase{"not_executable", "#!/bin/sh\n",
                                     fs::perms::owner_read | fs::perms::owner_write, "it is not executable"},
                    StartFailureCase{"not_a_program", "neither a script nor a program\n",
                                     fs::perms::owner_all, "exec format error"}),
    [](const testing::TestParamInfo<StartFailureCase>& info) { return std::string(info.param.name); });

// A real interrupt to a real interpreter while a block writes its output.
struct InterruptCase {
    int signal;
    bool encoderIgnoresIt;  // then it is killed after the grace time
};

class InterruptTest : public GuardedJobTest, public testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTest, UndoesTheRunningBlocksAndNamesThem) {
    const InterruptCase& c = GetParam();
    const fs::path started = root_ / "tmp" / "started";
    const fs::path encoder = root_ / "app" / "slow-encoder";
    // Writes half an output, says so, then works on for a minute.
    std::ofstream(encoder) << "#!/bin/sh\n"
                           << (c.encoderIgnoresIt ? "trap '' INT TERM HUP\n" : "")
                           << "echo $$ >> '" << (root_ / "tmp" / "pids").string() << "'\n"
                           << "head -c 1000 \"$1\" > \"$2\"\ntouch '" << started.string()
                           << "'\nsleep 60 & wait\nsleep 60\n";
    fs::permissions(encoder, fs::perms::owner_all);
    WriteWav(Music("a.wav"));
    WriteWav(Music("b.wav"));
    std::ofstream(Out("a.mp3"), std::ios::binary) << "the earlier output";
    JobRecord record = Record("LAME", "", {"a.wav", "b.wav"});
    record.programPaths["lame"] = posix::ToWindowsPath(encoder.string());
    record.deleteSources = true;
    WriteJob(record);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    const std::vector<std::string> argv = CmdArguments({"--jobs", "2"});
    // go.log is opened by the test and handed over as stdout and stderr, so Log() reads what the
    // interpreter wrote before the signal.
    const int log = open((root_ / "go.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = cmd::StartProgram(argv[0], argv, environment, {nothing, log, log});
    // The signal is sent only once a block has written half its output.
    ASSERT_TRUE(AwaitFile(started));
    kill(pid, c.signal);
    // The interpreter must exit with 128 plus the signal number, for example 130 for SIGINT.
    EXPECT_EQ(cmd::WaitForExit(pid), 128 + c.signal);
    close(log);
    close(nothing);
    // The interrupted redo of a leaves its earlier output as it was, b leaves no output at all,
    // and both sources stay even though Delete was ticked.
    EXPECT_EQ(Contents(Out("a.mp3")), "the earlier output");
    EXPECT_FALSE(fs::exists(Out("b.mp3")));
    EXPECT_TRUE(fs::exists(Music("a.wav")));
    EXPECT_TRUE(fs::exists(Music("b.wav")));
    EXPECT_NE(Log().find("was not finished"), std::string::npos) << Log();
    std::ifstream pids(root_ / "tmp" / "pids");
    // Each encoder appended its pid. kill with signal 0 only checks whether a process exists, so
    // success means an encoder outlived the job, including one that ignored the signals.
    for (pid_t encoderPid = 0; pids >> encoderPid;) EXPECT_NE(kill(encoderPid, 0), 0) << "a program of the job lives on";
    const auto journal = Journal();
    ASSERT_TRUE(journal);
    // Both blocks were running under --jobs 2, and each must be recorded as Interrupted.
    for (const journal::BlockState state : journal->States()) EXPECT_EQ(state, journal::BlockState::Interrupted);
}

// The last case's encoder traps INT, TERM and HUP, so only the kill after the grace time can end
// it.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest,
                         testing::Values(InterruptCase{SIGINT, false}, InterruptCase{SIGTERM, false},
                                         InterruptCase{SIGHUP, false}, InterruptCase{SIGINT, true}));

}  // namespace
}  // namespace cadenzor
