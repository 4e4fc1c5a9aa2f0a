/*
 * Tests PosixPlatform, which serves the program's Windows-style paths from a POSIX file system. It
 * covers wildcard searches, reading and writing files, folder checks, path conversion both ways,
 * file facts for one path or many at once, and the executable's folder. It also covers starting a
 * script's interpreter in a terminal, at idle priority or hidden, and handing a target to
 * xdg-open. Paths on a drive letter that maps to nothing fail or come back empty. The script tests
 * run fake programs on a PATH of their own, and each one writes what it was given to a file that
 * the test waits for.
 */
#include "platform/posix/posix_platform.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

#include <gtest/gtest.h>

#include "captured_output.h"
#include "platform/temp_folder.h"

namespace cadenzor {
namespace {

using testing::TempFolder;

TEST(PosixPlatform, FindFilesMarksFoldersAndDotFiles) {
    TempFolder temp;
    temp.Write("Song.WAV", "");
    temp.Write(".hidden.wav", "");
    temp.MakeFolder("dir.wav");
    std::filesystem::create_directory_symlink(temp.Posix("dir.wav"), temp.Posix("link.wav"));
    PosixPlatform platform;
    // The pattern matches "Song.WAV" regardless of case; the results are sorted afterwards so each
    // entry can be checked by index.
    std::vector<FoundEntry> found = platform.FindFiles(temp.Windows("*.wav"));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, ".hidden.wav");
    EXPECT_TRUE(found[0].hidden);
    EXPECT_EQ(found[1].name, "Song.WAV");
    EXPECT_FALSE(found[1].hidden || found[1].directory || found[1].system);
    EXPECT_EQ(found[2].name, "dir.wav");
    EXPECT_TRUE(found[2].directory);
    EXPECT_EQ(found[3].name, "link.wav");
    // A symbolic link to a folder counts as a folder.
    EXPECT_TRUE(found[3].directory);

    // A folder path ending in a backslash with no pattern finds nothing, as do a drive with no
    // mapping and a missing folder.
    EXPECT_TRUE(platform.FindFiles(temp.Windows() + "\\").empty());
    EXPECT_TRUE(platform.FindFiles("C:\\*.*").empty());
    EXPECT_TRUE(platform.FindFiles(temp.Windows("none\\*")).empty());
}

TEST(PosixPlatform, FilesAndFoldersThroughWindowsPaths) {
    TempFolder temp;
    PosixPlatform platform;
    EXPECT_TRUE(platform.WriteFile(temp.Windows("f.txt"), "ab", false));
    // The last argument appends, so the second write follows the first instead of replacing it.
    EXPECT_TRUE(platform.WriteFile(temp.Windows("f.txt"), "cd", true));
    EXPECT_EQ(platform.ReadFile(temp.Windows("f.txt")), "abcd");
    EXPECT_EQ(platform.ReadFile(temp.Windows("none.txt")), std::nullopt);
    EXPECT_EQ(platform.ReadFile("C:\\f.txt"), std::nullopt);
    EXPECT_TRUE(platform.IsFolder(temp.Windows()));
    EXPECT_TRUE(platform.IsFolder(temp.Windows() + "\\"));
    EXPECT_FALSE(platform.IsFolder(temp.Windows("f.txt")));
    EXPECT_FALSE(platform.IsFolder("C:\\"));
    EXPECT_EQ(platform.ToNativePath(temp.Windows("f.txt")), temp.Posix("f.txt"));
    EXPECT_EQ(platform.FromNativePath(temp.Posix("f.txt")), temp.Windows("f.txt"));
    // A path on an unmapped drive converts to an empty string.
    EXPECT_EQ(platform.ToNativePath("C:\\f.txt"), "");
}

// Many paths are looked at on several threads; each answer must still be
// its own path's, in order, as one look at a time would give it.
TEST(PosixPlatform, FactsOfEachAgreesWithFactsOfInOrder) {
    TempFolder temp;
    PosixPlatform platform;
    std::vector<std::string> paths;
    // Each index falls into one of three kinds by i % 3: 0 is a file of i % 7 bytes (i = 6 gives
    // 6, i = 9 gives 2), 1 is a folder, and 2 is nothing.
    for (int i = 0; i < 1500; ++i) {
        const std::string name = std::to_string(i);
        if (i % 3 == 0) temp.Write(name, std::string(std::size_t(i % 7), 'x'));
        if (i % 3 == 1) temp.MakeFolder(name);
        paths.push_back(temp.Windows(name));  // every third is not there
    }
    paths.push_back("C:\elsewhere.wav");  // no such drive here
    const std::vector<std::optional<FileFacts>> facts = platform.FactsOfEach(paths);
    ASSERT_EQ(facts.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The one-at-a-time answer is the reference for the batch answer at the same index.
        const std::optional<FileFacts> one = platform.FactsOf(paths[i]);
        ASSERT_EQ(facts[i].has_value(), one.has_value()) << paths[i];
        if (!one) continue;
        EXPECT_EQ(facts[i]->id, one->id) << paths[i];
        EXPECT_EQ(facts[i]->folder, one->folder) << paths[i];
        EXPECT_EQ(facts[i]->size, one->size) << paths[i];
    }
    // No paths give no answers.
    EXPECT_TRUE(platform.FactsOfEach({}).empty());
}

TEST(PosixPlatform, ExecutableFolderAndVersion) {
    PosixPlatform platform;
    const std::string folder = platform.ExecutableFolder();
    // The running binary's folder, in Windows form, with no trailing backslash.
    EXPECT_EQ(folder, posix::ToWindowsPath(std::filesystem::canonical("/proc/self/exe").parent_path().string()));
    EXPECT_NE(folder.back(), '\\');
    EXPECT_FALSE(platform.GetVersion().ok);
}

// Fake terminal, interpreter and xdg-open programs that record how they
// were started, on a PATH of their own.
class ScriptStarting : public ::testing::Test {
protected:
    class RecordingPlatform : public PosixPlatform {
    public:
        std::string interpreter;

    protected:
        // The test supplies the interpreter's path, so the fake interpreter is started in place of
        // a real one.
        std::string InterpreterPath() override { return interpreter; }
    };

    void SetUp() override {
        const char* path = std::getenv("PATH");
        // PATH is restored after each test; an unset PATH comes back as an empty one.
        savedPath_ = path != nullptr ? path : "";
        temp.MakeFolder("bin");
        temp.MakeFolder("app");
        // The terminal records its arguments and runs the command after its
        // option, as a real one does in its window.
        AddProgram("bin/x-terminal-emulator",
                   "printf '%s\\n' \"$@\" > \"$OUT/terminal.tmp\"; mv \"$OUT/terminal.tmp\" \"$OUT/terminal\"\n"
                   "shift; exec \"$@\"\n");
        // Wraps the real nice, so its path shows up in the terminal's arguments while the priority
        // is still lowered.
        AddProgram("bin/nice", "exec /usr/bin/nice \"$@\"\n");
        // Each record is written under a .tmp name and then renamed, so WaitFor, which waits only
        // for the final name, never reads half of one.
        AddProgram("bin/xdg-open", "printf '%s\\n' \"$@\" > \"$OUT/open.tmp\"; mv \"$OUT/open.tmp\" \"$OUT/open\"\n");
        // The interpreter records its argument and its nice value.
        AddProgram("app/cadenzor-cmd",
                   "{ printf '%s\\n' \"$@\"; cut -d' ' -f19 /proc/$$/stat; } > \"$OUT/interpreter.tmp\"\n"
                   "mv \"$OUT/interpreter.tmp\" \"$OUT/interpreter\"\n");
        ::setenv("PATH", temp.Posix("bin").c_str(), 1);
        ::setenv("OUT", temp.Posix().c_str(), 1);
        platform.interpreter = temp.Posix("app/cadenzor-cmd");
        temp.Write("my go.bat", "@echo off\r\n");
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        ::unsetenv("OUT");
    }

    void AddProgram(const std::string& name, const std::string& body) {
        // The test's PATH holds only the fake bin folder, so each fake program resets its own PATH
        // to find the real printf, mv and cut.
        temp.Write(name, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body);
        ::chmod(temp.Posix(name).c_str(), 0755);
    }
    // What a fake program recorded, once it has.
    std::string WaitFor(const std::string& name) {
        // Polls every 50 ms, up to 200 times or about 10 seconds; after that the file is read
        // whether or not it appeared.
        for (int i = 0; i < 200 && !std::filesystem::exists(temp.Posix(name)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return temp.Read(name);
    }
    // The nice value this test runs at, which a normal-priority script inherits.
    static std::string OwnNice() { return std::to_string(::getpriority(PRIO_PROCESS, 0)); }

    TempFolder temp;
    RecordingPlatform platform;

private:
    std::string savedPath_;
};

TEST_F(ScriptStarting, NormalPriorityScriptRunsInATerminal) {
    EXPECT_TRUE(platform.Start({.scriptPath = temp.Windows("my go.bat")}));
    // The terminal gets -e, then the interpreter and the script's POSIX path, one per line.
    EXPECT_EQ(WaitFor("terminal"), "-e\n" + platform.interpreter + "\n" + temp.Posix("my go.bat") + "\n");
    EXPECT_EQ(WaitFor("interpreter"), temp.Posix("my go.bat") + "\n" + OwnNice() + "\n");
}

// A job script's file blocks run as many at a time as Options says.
TEST_F(ScriptStarting, AJobScriptRunsItsFilesSeveralAtATime) {
    EXPECT_TRUE(platform.Start({.scriptPath = temp.Windows("my go.bat"), .idle = true, .filesAtATime = 3}));
    // filesAtATime 3 becomes "--jobs 3" before the script path, and idle puts nice -n 19 ahead of
    // the interpreter.
    EXPECT_EQ(WaitFor("terminal"), "-e\n" + temp.Posix("bin/nice") + "\n-n\n19\n" + platform.interpreter +
                                       "\n--jobs\n3\n" + temp.Posix("my go.bat") + "\n");
}

TEST_F(ScriptStarting, IdleScriptRunsTheInterpreterAtNice19) {
    EXPECT_TRUE(platform.Start({.scriptPath = temp.Windows("my go.bat"), .idle = true}));
    EXPECT_EQ(WaitFor("terminal"), "-e\n" + temp.Posix("bin/nice") + "\n-n\n19\n" + platform.interpreter + "\n" +
                                       temp.Posix("my go.bat") + "\n");
    // Field 19 of /proc/<pid>/stat is the nice value, so the interpreter reports 19.
    EXPECT_EQ(WaitFor("interpreter"), temp.Posix("my go.bat") + "\n19\n");
}

TEST_F(ScriptStarting, IdleWithoutNiceProgramLowersTheTerminal) {
    std::filesystem::remove(temp.Posix("bin/nice"));
    EXPECT_TRUE(platform.Start({.scriptPath = temp.Windows("my go.bat"), .idle = true}));
    // With no nice program on PATH the terminal's arguments carry no nice, yet the interpreter
    // still runs at 19, so the priority reaches it through the terminal it was started from.
    EXPECT_EQ(WaitFor("terminal"), "-e\n" + platform.interpreter + "\n" + temp.Posix("my go.bat") + "\n");
    EXPECT_EQ(WaitFor("interpreter"), temp.Posix("my go.bat") + "\n19\n");
}

// A terminal that warns on its own output, as xterm does about a missing
// font, and shows the job in its window (here a file).
TEST_F(ScriptStarting, TheTerminalsOwnWarningsStayOutOfOurOutput) {
    AddProgram("bin/x-terminal-emulator",
               "echo 'xterm: cannot load font \"-misc-fixed-*\"' >&2; echo 'xterm: warning'\n"
               "shift; \"$@\" > \"$OUT/window.tmp\" 2>&1; mv \"$OUT/window.tmp\" \"$OUT/window\"\n");
    AddProgram("app/cadenzor-cmd", "echo \"running $1\"; echo 'a job message' >&2\n");
    test_support::CapturedOutput out, err;
    // Saves the real stdout and stderr and points both at capture buffers while the terminal runs,
    // to see whether the terminal's own lines leak through.
    const int savedOut = ::dup(STDOUT_FILENO), savedErr = ::dup(STDERR_FILENO);
    ::dup2(out.Fd(), STDOUT_FILENO);
    ::dup2(err.Fd(), STDERR_FILENO);
    const bool started = platform.Start({.scriptPath = temp.Windows("my go.bat")});
    // Waiting for the window file keeps the capture in place until the terminal has written its
    // lines and run the job.
    const std::string window = WaitFor("window");
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    EXPECT_TRUE(started);
    // Both the interpreter's stdout and its stderr reach the terminal's window.
    EXPECT_EQ(window, "running " + temp.Posix("my go.bat") + "\na job message\n");
    EXPECT_EQ(out.Take(), "");
    // Nothing the terminal printed on its own reaches this process's output.
    EXPECT_EQ(err.Take(), "");
}

TEST_F(ScriptStarting, HiddenScriptRunsTheInterpreterWithoutTerminal) {
    EXPECT_TRUE(platform.Start({.scriptPath = temp.Windows("my go.bat"), .console = false}));
    EXPECT_EQ(WaitFor("interpreter"), temp.Posix("my go.bat") + "\n" + OwnNice() + "\n");
    // With console false the interpreter is started directly, so the fake terminal never records
    // anything.
    EXPECT_FALSE(std::filesystem::exists(temp.Posix("terminal")));
}

TEST_F(ScriptStarting, StartedProgramsAreNotOurChildren) {
    EXPECT_TRUE(platform.Start({.scriptPath = temp.Windows("my go.bat"), .console = false}));
    WaitFor("interpreter");
    errno = 0;
    // With no child left to wait for, waitpid fails at once with ECHILD instead of returning a
    // child's id.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ScriptStarting, FailsWhenNothingCanBeStarted) {
    // Start fails for a script on an unmapped drive, for a missing interpreter in either mode, and
    // for a missing terminal when one is needed.
    EXPECT_FALSE(platform.Start({.scriptPath = "C:\\go.bat"}));
    platform.interpreter = temp.Posix("app/missing");
    EXPECT_FALSE(platform.Start({.scriptPath = temp.Windows("my go.bat")}));
    EXPECT_FALSE(platform.Start({.scriptPath = temp.Windows("my go.bat"), .console = false}));
    platform.interpreter = temp.Posix("app/cadenzor-cmd");
    std::filesystem::remove(temp.Posix("bin/x-terminal-emulator"));
    EXPECT_FALSE(platform.Start({.scriptPath = temp.Windows("my go.bat")}));
}

TEST_F(ScriptStarting, ShellOpenPassesTheTargetAsOneArgument) {
    // The target has a space and a semicolon, which a shell would split on; it must reach xdg-open
    // as one argument.
    const std::string target = "mailto:someone@example.org?subject=a b;c";
    EXPECT_TRUE(platform.ShellOpen(target));
    EXPECT_EQ(WaitFor("open"), target + "\n");
    // A target that reads as an option, such as "--version", is refused.
    EXPECT_FALSE(platform.ShellOpen("--version"));
}

}  // namespace
}  // namespace cadenzor
