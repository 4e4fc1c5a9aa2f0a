/*
 * Tests the file helpers against the real POSIX platform inside a throwaway folder: writing text
 * files with CRLF endings, deciding whether a file or folder exists, naming the program's
 * temporary folder, and making folder trees. Each test gets a fresh TempFolder and PosixPlatform
 * from the fixture. Paths go in mostly in Windows form through temp.Windows. Results are checked
 * on disk, or through the platform's own queries. Some tests change TMPDIR or override a platform
 * method to steer the helper.
 */
#include "platform/file_helpers.h"

#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor {
namespace {

class FileHelpers : public ::testing::Test {
protected:
    testing::TempFolder temp;
    PosixPlatform platform;
};

TEST_F(FileHelpers, WriteTextFileEndsEachTextWithCrLf) {
    const std::string file = temp.Windows("go.bat");
    WriteTextFile(platform, "A", file, false);
    WriteTextFile(platform, "B", file, true);
    EXPECT_EQ(temp.Read("go.bat"), "A\r\nB\r\n");
    // The last argument appends when true and truncates when false. CRLF is added even to a text
    // that already ends in one, so "C\r\n" becomes "C\r\n\r\n".
    WriteTextFile(platform, "C\r\n", file, false);
    EXPECT_EQ(temp.Read("go.bat"), "C\r\n\r\n");
}

TEST_F(FileHelpers, WriteTextFileThrowsWhenTheFileCannotBeWritten) {
    // A missing parent, a path on drive C:, and a path that names a folder all throw WriteError.
    EXPECT_THROW(WriteTextFile(platform, "A", temp.Windows("missing\\go.bat"), false), WriteError);
    EXPECT_THROW(WriteTextFile(platform, "A", "C:\\go.bat", false), WriteError);
    temp.MakeFolder("folder");
    EXPECT_THROW(WriteTextFile(platform, "A", temp.Windows("folder"), true), WriteError);
}

TEST_F(FileHelpers, PathExists) {
    temp.Write("a.mp3", "x");
    temp.Write(".hidden.mp3", "x");
    temp.MakeFolder("sub.mp3");
    const std::string folder = temp.Windows();
    const struct {
        const char* name;
        std::optional<std::string> file;
        std::optional<std::string> folder;
        bool exists;
    } cases[] = {
        {"FullPath", temp.Windows("a.mp3"), std::nullopt, true},
        {"FullPathOtherCase", temp.Windows("A.MP3"), std::nullopt, true},
        {"Wildcard", temp.Windows("*.mp3"), std::nullopt, true},
        {"MissingFile", temp.Windows("b.mp3"), std::nullopt, false},
        {"HiddenFileDoesNotCount", temp.Windows(".hidden.mp3"), std::nullopt, false},
        {"FolderDoesNotCountAsFile", temp.Windows("sub.mp3"), std::nullopt, false},
        {"FileInFolder", "a.mp3", folder, true},
        {"FileInFolderWithBackslash", "a.mp3", folder + "\\", true},
        {"FileMissingInFolder", "b.mp3", folder, false},
        {"FolderAlone", std::nullopt, folder, true},
        {"PosixFolderAlone", std::nullopt, temp.Posix(), true},
        {"MissingFolder", std::nullopt, temp.Windows("none"), false},
        {"FileIsNoFolder", std::nullopt, temp.Windows("a.mp3"), false},
        {"OtherDrive", std::nullopt, "C:\\Windows", false},
        {"EmptyFile", "", folder, false},
        {"EmptyFolderAlone", std::nullopt, "", false},
    };
    // A file alone may be matched in another case or by a wildcard, but dot-files and folders
    // never count as files. A folder alone must be an existing folder, and an empty string gives
    // false.
    for (const auto& c : cases) EXPECT_EQ(PathExists(platform, c.file, c.folder), c.exists) << c.name;
}

// Cadenzor's own folder in TMPDIR (private_temp_test.cpp has the rest).
TEST_F(FileHelpers, TempFolderIsOurFolderInTmpdirInWindowsFormWithOneBackslash) {
    const char* saved = std::getenv("TMPDIR");
    const std::string restore = saved != nullptr ? saved : "";
    // Named by the effective uid, so uid 1000 gives "cadenzor-1000".
    const std::string own = "cadenzor-" + std::to_string(::geteuid());
    ::setenv("TMPDIR", temp.Posix().c_str(), 1);
    EXPECT_EQ(TempFolder(platform), temp.Windows(own) + "\\");
    ::setenv("TMPDIR", (temp.Posix() + "/").c_str(), 1);
    // A trailing slash in TMPDIR still yields exactly one trailing backslash.
    EXPECT_EQ(TempFolder(platform), temp.Windows(own) + "\\");
    ::setenv("TMPDIR", "relative", 1);
    // A relative TMPDIR, like an unset one, falls back to /tmp. rfind at 0 checks only the prefix.
    EXPECT_EQ(TempFolder(platform).rfind("Z:\\tmp\\" + own, 0), 0u);
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TempFolder(platform).rfind("Z:\\tmp\\" + own, 0), 0u);
    if (saved != nullptr) ::setenv("TMPDIR", restore.c_str(), 1);
}

TEST_F(FileHelpers, TempFolderThatDoesNotFitTheBufferIsEmpty) {
    struct LongTemp : PosixPlatform {
        std::string path;
        std::string GetTempPath() override { return path; }
    } longTemp;
    // "Z:\" (3 characters) plus 251 plus the backslash makes 255, which is returned whole. One
    // more character makes 256, which gives "".
    longTemp.path = "Z:\\" + std::string(251, 't') + "\\";  // 255 characters fit
    EXPECT_EQ(TempFolder(longTemp), longTemp.path);
    longTemp.path = "Z:\\" + std::string(252, 't') + "\\";
    EXPECT_EQ(TempFolder(longTemp), "");
}

TEST_F(FileHelpers, MakeFoldersCreatesTheWholeTree) {
    EXPECT_TRUE(MakeFolders(platform, temp.Windows("a\\b\\c")));
    EXPECT_TRUE(platform.IsFolder(temp.Windows("a\\b\\c")));
    // Asking again for an existing tree, with a trailing backslash, still succeeds.
    EXPECT_TRUE(MakeFolders(platform, temp.Windows("a\\b\\c\\")));
    // A folder the user typed in POSIX form, as Go passes it on.
    EXPECT_TRUE(MakeFolders(platform, temp.Posix("typed/Out")));
    EXPECT_TRUE(platform.IsFolder(temp.Windows("typed\\Out")));

    temp.Write("file", "x");
    // A file in the way, an existing file, or another drive all make it fail.
    EXPECT_FALSE(MakeFolders(platform, temp.Windows("file\\sub")));
    EXPECT_FALSE(MakeFolders(platform, temp.Windows("file")));  // there, but not a folder
    EXPECT_FALSE(MakeFolders(platform, "C:\\Music"));
}

TEST_F(FileHelpers, MakeSureDirectoryPathExistsLeavesTheLastNameAlone) {
    // The last name is taken as a file name, so only x\y is made.
    EXPECT_TRUE(platform.MakeSureDirectoryPathExists(temp.Windows("x\\y\\name")));
    EXPECT_TRUE(platform.IsFolder(temp.Windows("x\\y")));
    EXPECT_FALSE(platform.IsFolder(temp.Windows("x\\y\\name")));
}

}  // namespace
}  // namespace cadenzor
