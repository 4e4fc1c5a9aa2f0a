// The Win32 platform against the real API (run under Wine on Debian).

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "jobscript/os_facts.h"
#include "platform/file_identity.h"
#include "windows/win32_test_folder.h"

namespace cadenzor {
namespace {

// Holds the polling helper shared by the tests that start scripts.
class Win32PlatformTest : public Win32TestFolder {
protected:
    // Waits up to ten seconds for a file that a started script writes.
    std::optional<std::string> AwaitFile(const std::string& path) {
        // 200 tries 50 ms apart make the ten seconds.
        for (int i = 0; i < 200; ++i) {
            // An empty file counts as not yet written, since the script may have created it
            // without writing it yet.
            if (auto bytes = platform.ReadFile(path); bytes && !bytes->empty()) return bytes;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

};

// Spellings of one file compare equal by volume serial and file index; a
// file that does not exist yet by its folder and its name, case aside.
TEST_F(Win32PlatformTest, FileIdentityIgnoresSpelling) {
    ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder + "s\\"));
    ASSERT_TRUE(platform.WriteFile(folder + "s\\a.mp3", "a", false));
    ASSERT_TRUE(platform.WriteFile(folder + "s\\b.mp3", "b", false));
    // IdentityOf gives one value per file, so equal values mean the same file whatever the
    // spelling.
    const auto id = [&](const std::string& path) { return IdentityOf(platform, path); };
    EXPECT_TRUE(platform.ExistingFileId(folder + "s\\a.mp3").has_value());
    EXPECT_FALSE(platform.ExistingFileId(folder + "s\\new.mp3").has_value());
    // A "." component and a different case still name a.mp3.
    EXPECT_EQ(id(folder + "s\\a.mp3"), id(folder + "s\\.\\A.MP3"));
    // A doubled backslash inside the path names the same file too.
    EXPECT_EQ(id(folder + "s\\a.mp3"), id(folder + "\\s\\a.mp3"));
    EXPECT_NE(id(folder + "s\\a.mp3"), id(folder + "s\\b.mp3"));
    // new.mp3 does not exist, so it is compared by folder and name, and case does not count.
    EXPECT_EQ(id(folder + "s\\new.mp3"), id(folder + "S\\NEW.mp3"));
    // The same name in another folder is another file.
    EXPECT_NE(id(folder + "s\\new.mp3"), id(folder + "new.mp3"));
}

TEST_F(Win32PlatformTest, TempPathEndsInOneBackslash) {
    const std::string temp = platform.GetTempPath();
    ASSERT_GE(temp.size(), 3u);
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_NE(temp[temp.size() - 2], '\\');
}

TEST_F(Win32PlatformTest, MakesEveryMissingFolderOfAPath) {
    const std::string deep = folder + "a b\\c\\d\\";
    EXPECT_FALSE(platform.IsFolder(folder + "a b"));
    EXPECT_TRUE(platform.MakeSureDirectoryPathExists(deep));
    EXPECT_TRUE(platform.IsFolder(folder + "a b\\c\\d"));
    // Calling it again on a path that now exists returns true as well.
    EXPECT_TRUE(platform.MakeSureDirectoryPathExists(deep)) << "an existing path is a success too";
}

TEST_F(Win32PlatformTest, WritesReplacesAndAppendsBytesUnchanged) {
    const std::string file = folder + "go.bat";
    ASSERT_TRUE(platform.WriteFile(file, "A\r\n", false));
    ASSERT_TRUE(platform.WriteFile(file, "B\r\n", true));
    EXPECT_EQ(platform.ReadFile(file), std::optional<std::string>("A\r\nB\r\n"));
    // Built with an explicit length of 3 so the zero byte stays in the string; the file must hold
    // exactly these three bytes.
    ASSERT_TRUE(platform.WriteFile(file, std::string("\xe9\x00x", 3), false));
    EXPECT_EQ(platform.ReadFile(file), std::optional<std::string>(std::string("\xe9\x00x", 3)));
    EXPECT_FALSE(platform.WriteFile(folder + "missing\\go.bat", "x", false));
    EXPECT_FALSE(platform.ReadFile(folder + "missing.txt").has_value());
}

// FindFiles matches case aside and returns folders and hidden entries too, with flags that tell
// them apart.
TEST_F(Win32PlatformTest, FindsEntriesByWildcardWithoutRegardToCase) {
    ASSERT_TRUE(platform.WriteFile(folder + "b.wav", "", false));
    ASSERT_TRUE(platform.WriteFile(folder + "A.MP3", "", false));
    ASSERT_TRUE(platform.WriteFile(folder + "hidden.mp3", "", false));
    SetFileAttributesA((folder + "hidden.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder + "c.mp3\\"));

    std::vector<FoundEntry> found = platform.FindFiles(folder + "*.mp3");
    // std::string compares bytes, so "A.MP3" sorts before "c.mp3", which sorts before
    // "hidden.mp3".
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "A.MP3");
    EXPECT_FALSE(found[0].directory || found[0].hidden || found[0].system);
    EXPECT_EQ(found[1].name, "c.mp3");
    EXPECT_TRUE(found[1].directory);
    EXPECT_EQ(found[2].name, "hidden.mp3");
    EXPECT_TRUE(found[2].hidden);

    EXPECT_EQ(platform.FindFiles(folder + "?.wav").size(), 1u);
    EXPECT_TRUE(platform.FindFiles(folder + "*.ogg").empty());
    // A pattern in a missing folder gives an empty list.
    EXPECT_TRUE(platform.FindFiles(folder + "nowhere\\*.*").empty());
}

TEST_F(Win32PlatformTest, TellsFoldersFromFiles) {
    ASSERT_TRUE(platform.WriteFile(folder + "f.txt", "", false));
    EXPECT_TRUE(platform.IsFolder(folder));
    EXPECT_FALSE(platform.IsFolder(folder + "f.txt"));
    EXPECT_FALSE(platform.IsFolder(folder + "missing"));
}

// The folder comes without a trailing backslash, and this test program must be found in it.
TEST_F(Win32PlatformTest, ExecutableFolderHoldsThisProgram) {
    const std::string exe = platform.ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_NE(exe.back(), '\\');
    EXPECT_FALSE(platform.FindFiles(exe + "\\win32_platform_tests.exe").empty());
}

// The user folder ends in \Cadenzor below an existing folder; this program's own folder is used
// unless the program counts as installed.
TEST_F(Win32PlatformTest, DataFolderBesideAPortableCopyAndInAppDataForAnInstalledOne) {
    const std::string user = platform.UserDataFolder();
    const std::string name = "\\Cadenzor";
    ASSERT_GT(user.size(), name.size());
    EXPECT_EQ(user.substr(user.size() - name.size()), name);
    EXPECT_TRUE(platform.IsFolder(user.substr(0, user.size() - name.size())));

    // CanWriteFolder tests writing here, and afterwards only folders may be found, so the check
    // removes what it wrote.
    EXPECT_TRUE(platform.CanWriteFolder(folder));
    const auto found = platform.FindFiles(folder + "*");
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [](const FoundEntry& e) { return e.directory; }))
        << "the check leaves no file behind";
    EXPECT_FALSE(platform.CanWriteFolder(folder + "missing"));

    // This test's folder may be written and is no install prefix's.
    EXPECT_EQ(platform.DataFolder(), platform.ExecutableFolder());
    // Installed, known by the folder however it is spelt.
    struct InstalledHere : Win32Platform {
        // The same folder in capitals, so DataFolder must compare the two spellings case aside to
        // find the program installed.
        std::string InstalledProgramFolder() override {
            std::string spelt = ExecutableFolder();
            std::transform(spelt.begin(), spelt.end(), spelt.begin(), [](unsigned char c) { return std::toupper(c); });
            return spelt;
        }
    } installed;
    EXPECT_EQ(installed.DataFolder(), user);
    // After the installed lookup the user data folder exists.
    EXPECT_TRUE(platform.IsFolder(user));
}

// The version comes from the system, and with major 6 or above OsFactsFor gives only default
// facts.
TEST_F(Win32PlatformTest, VersionFactsComeFromTheSystem) {
    const VersionInfo version = platform.GetVersion();
    ASSERT_TRUE(version.ok);
    EXPECT_EQ(version.platformId, kPlatformWin32NT);
    // Wine reports a Windows later than XP, for which every fact is false.
    EXPECT_GE(version.major, 6);
    EXPECT_EQ(OsFactsFor(version.ok, version.platformId, version.major, version.minor), OsFacts{});
}

// The script's folder holds a blank; the script writes ran to the marker file, which proves it
// ran.
TEST_F(Win32PlatformTest, StartsAScriptWhosePathHasBlanks) {
    const std::string dir = folder + "my dir\\";
    ASSERT_TRUE(platform.MakeSureDirectoryPathExists(dir));
    const std::string marker = folder + "ran.txt";
    ASSERT_TRUE(platform.WriteFile(dir + "go.bat", "@echo off\r\necho ran>\"" + marker + "\"\r\n", false));
    // Unquoted, the command line would be read as the program ...\my.exe with
    // the argument dir\go.bat: plant the logging program there.
    const std::string plantedLog = folder + "planted.txt";
    // A copy of arglog.exe placed at folder\my.exe, which is the program an unquoted command line
    // would run.
    ASSERT_TRUE(CopyFileA((platform.ExecutableFolder() + "\\arglog.exe").c_str(), (folder + "my.exe").c_str(), FALSE));
    // The planted program is told through ARGLOG_FILE where to log if it ever runs.
    SetEnvironmentVariableA("ARGLOG_FILE", plantedLog.c_str());

    for (bool idle : {true, false}) {
        SCOPED_TRACE(idle ? "idle" : "normal");
        // The marker is deleted before each start, so AwaitFile can only see the file written by
        // this run.
        DeleteFileA(marker.c_str());
        ASSERT_TRUE(platform.Start({.scriptPath = dir + "go.bat", .idle = idle, .filesAtATime = 2}));
        EXPECT_EQ(AwaitFile(marker), std::optional<std::string>("ran\r\n"));
    }
    DeleteFileA(marker.c_str());
    // Started without a console as well.
    ASSERT_TRUE(platform.Start({.scriptPath = dir + "go.bat", .console = false}));
    EXPECT_EQ(AwaitFile(marker), std::optional<std::string>("ran\r\n"));
    // No log means my.exe never ran, so every start quoted the script's path.
    EXPECT_FALSE(platform.ReadFile(plantedLog).has_value()) << "the planted program ran";
    // A null value removes the variable, so no later test sees it.
    SetEnvironmentVariableA("ARGLOG_FILE", nullptr);
}

// A missing script is reported as false, with or without a console.
TEST_F(Win32PlatformTest, ReportsAScriptThatCannotStart) {
    EXPECT_FALSE(platform.Start({.scriptPath = folder + "missing.bat"}));
    EXPECT_FALSE(platform.Start({.scriptPath = folder + "missing.bat", .console = false}));
}

}  // namespace
}  // namespace cadenzor
