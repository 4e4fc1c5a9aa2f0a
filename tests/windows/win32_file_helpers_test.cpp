// The path helpers and the folder listing over the real Win32 calls: what
// the file list and Go rely on when Cadenzor runs on Windows.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/folder_entries.h"
#include "windows/win32_test_folder.h"

namespace cadenzor {
namespace {

using Win32FileHelpersTest = Win32TestFolder;

// Plain files count, even when the name is given in another case or with a wildcard, but entries
// that are only hidden, only system or folders do not; with no file, the folder itself must exist;
// an empty file name or an empty folder never exists.
TEST_F(Win32FileHelpersTest, PathExistsCountsOnlyPlainFiles) {
    ASSERT_TRUE(platform.WriteFile(folder + "a.mp3", "", false));
    ASSERT_TRUE(platform.WriteFile(folder + "hidden.wav", "", false));
    // SetFileAttributesA replaces the attributes, so this file is hidden and nothing else, and
    // *.wav finds only it.
    SetFileAttributesA((folder + "hidden.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(platform.WriteFile(folder + "system.ogg", "", false));
    SetFileAttributesA((folder + "system.ogg").c_str(), FILE_ATTRIBUTE_SYSTEM);
    // A folder named like a sound file, to show that a folder matching the name is not counted as
    // a file.
    ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder + "sub.flac\\"));
    // The same folder without its trailing backslash, to show that PathExists joins file and
    // folder either way.
    const std::string noFolder = folder.substr(0, folder.size() - 1);

    const struct {
        std::optional<std::string> file;
        std::optional<std::string> folder;
        bool exists;
    } cases[] = {
        {folder + "a.mp3", std::nullopt, true},
        {folder + "A.MP3", std::nullopt, true},
        {folder + "?.mp3", std::nullopt, true},
        {folder + "*.wav", std::nullopt, false},  // hidden only
        {folder + "*.ogg", std::nullopt, false},  // system only
        {folder + "sub.flac", std::nullopt, false},
        {"a.mp3", folder, true},
        {"a.mp3", noFolder, true},
        {"b.mp3", noFolder, false},
        {std::nullopt, noFolder, true},
        {std::nullopt, folder + "sub.flac", true},
        {std::nullopt, folder + "missing", false},
        {std::string(), folder, false},
        {std::nullopt, std::string(), false},
    };
    // The trace names the file and folder of a failing case, since the table has no names of its
    // own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.value_or("(none)") + " in " + c.folder.value_or("(none)"));
        EXPECT_EQ(PathExists(platform, c.file, c.folder), c.exists);
    }
}

// GetTempPathA returns the length without the terminating zero, so the string built from it is the
// system's path exactly; the helper must give that path unchanged.
TEST_F(Win32FileHelpersTest, TempFolderIsTheSystemsWithOneTrailingBackslash) {
    char buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    EXPECT_EQ(TempFolder(platform), std::string(buffer, length));
    EXPECT_EQ(TempFolder(platform).back(), '\\');
}

// Every missing level is made, whether or not the path ends in a backslash; a file on the path
// makes it fail.
TEST_F(Win32FileHelpersTest, MakeFoldersCreatesTheWholePathWithOrWithoutBackslash) {
    EXPECT_TRUE(MakeFolders(platform, folder + "out\\one two\\three"));
    EXPECT_TRUE(platform.IsFolder(folder + "out\\one two\\three"));
    EXPECT_TRUE(MakeFolders(platform, folder + "out\\four\\"));
    EXPECT_TRUE(platform.IsFolder(folder + "out\\four"));
    ASSERT_TRUE(platform.WriteFile(folder + "file", "", false));
    EXPECT_FALSE(MakeFolders(platform, folder + "file\\below")) << "a file stands in the way";
}

// A line end is added after every text, even one that already ends in CRLF, so "@echo off\r\n"
// becomes "@echo off\r\n\r\n"; true appends, false replaces; a missing folder throws WriteError
// instead of returning a flag.
TEST_F(Win32FileHelpersTest, WriteTextFileEndsEveryTextInCrLfAndReportsFailure) {
    const std::string path = folder + "go.bat";
    WriteTextFile(platform, "A", path, false);
    WriteTextFile(platform, "B", path, true);
    EXPECT_EQ(platform.ReadFile(path), std::optional<std::string>("A\r\nB\r\n"));
    WriteTextFile(platform, "@echo off\r\n", path, false);
    EXPECT_EQ(platform.ReadFile(path), std::optional<std::string>("@echo off\r\n\r\n"));
    EXPECT_THROW(WriteTextFile(platform, "x", folder + "missing\\go.bat", false), WriteError);
}

// Hidden files are listed, folders are not, and the pattern recycled adds nothing to the five
// names expected.
TEST_F(Win32FileHelpersTest, ListFolderEntriesGroupsByPatternAndSkipsFolders) {
    for (const char* name : {"b.wav", "a.mp3", "RECYCLED", "Recycled.mp3", "hidden.wav", "c.MP3", "x.txt"})
        ASSERT_TRUE(platform.WriteFile(folder + name, "", false));
    SetFileAttributesA((folder + "hidden.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder + "d.mp3\\"));
    ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder + "recycled\\"));

    // Patterns are separated by semicolons, and the folder is passed without its trailing
    // backslash.
    std::vector<std::string> names = ListFolderEntries(platform, folder.substr(0, folder.size() - 1), "*.mp3;*.wav;recycled");
    // Within one pattern the order is the platform's own.
    ASSERT_EQ(names.size(), 5u);
    // Only the order within a group is free: the three mp3 names come first and the two wav names
    // after, in pattern order, so each group is sorted alone.
    std::sort(names.begin(), names.begin() + 3);
    std::sort(names.begin() + 3, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Recycled.mp3", "a.mp3", "c.MP3", "b.wav", "hidden.wav"}));
    // A missing folder gives an empty list and no failure.
    EXPECT_TRUE(ListFolderEntries(platform, folder + "missing", "*.mp3").empty());
}

// Byte 0xE9 and the others in this name only mean é and à in code page 1252, so the test stops
// when the system uses another one; the name must then pass both calls unchanged.
TEST_F(Win32FileHelpersTest, NamesTravelInTheAnsiCodePage) {
    const std::string name = "Beyonc\xe9 - D\xe9j\xe0 vu.wav";  // Windows-1252
    ASSERT_EQ(GetACP(), 1252u);
    ASSERT_TRUE(platform.WriteFile(folder + name, "", false));
    EXPECT_TRUE(PathExists(platform, name, folder));
    EXPECT_EQ(ListFolderEntries(platform, folder, "*.wav"), std::vector<std::string>{name});
}

}  // namespace
}  // namespace cadenzor
