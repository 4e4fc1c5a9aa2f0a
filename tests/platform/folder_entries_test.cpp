/*
 * Tests ListFolderEntries, which takes a platform, a folder in Windows or POSIX form and a
 * semicolon-separated list of patterns, and returns the matching file names. The names come
 * grouped pattern by pattern, in the list's order. The fixture gives each test a fresh temporary
 * folder and a real POSIX platform. One test swaps in a platform whose folder reads come back
 * reversed, which shows that the listing sorts names itself rather than keeping the read order.
 */
#include "platform/folder_entries.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor {
namespace {

class FolderEntries : public ::testing::Test {
protected:
    testing::TempFolder temp;
    PosixPlatform platform;
};

TEST_F(FolderEntries, GroupedByPatternWithoutFolders) {
    temp.Write("b.wav", "");
    temp.Write("a.mp3", "");
    // A folder whose name matches a pattern is left out of the listing.
    temp.MakeFolder("c.mp3");
    EXPECT_EQ(ListFolderEntries(platform, temp.Windows(), "*.mp3;*.wav"),
              (std::vector<std::string>{"a.mp3", "b.wav"}));
    // A trailing backslash on the folder gives the same listing, and swapping the patterns swaps
    // the groups.
    EXPECT_EQ(ListFolderEntries(platform, temp.Windows() + "\\", "*.wav;*.mp3"),
              (std::vector<std::string>{"b.wav", "a.mp3"}));
}

TEST_F(FolderEntries, CaseInsensitiveHiddenIncludedRecycledSkipped) {
    temp.Write("LOUD.MP3", "");
    temp.Write(".quiet.mp3", "");
    temp.Write("Recycled", "");
    temp.Write("notes.txt", "");
    // "*.mp3" takes both MP3 names whatever their case, the hidden one included; "*" then takes
    // LOUD.MP3, .quiet.mp3 and notes.txt again but not Recycled, giving 5 names.
    std::vector<std::string> names = ListFolderEntries(platform, temp.Windows(), "*.mp3;*");
    // Only the first group, the two MP3 matches, is put in a known order before comparing; the
    // rest is checked by counts.
    std::sort(names.begin(), names.begin() + 2);
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2),
              (std::vector<std::string>{".quiet.mp3", "LOUD.MP3"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Recycled"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "notes.txt"), 1);
}

// A folder read that returns its entries in reverse byte order, as a
// POSIX folder may keep them in any order.
class BackwardSearch : public PosixPlatform {
public:
    std::optional<std::vector<FoundEntry>> ReadFolder(const std::string& folder) override {
        auto found = PosixPlatform::ReadFolder(folder);
        if (found)
            std::sort(found->begin(), found->end(),
                      [](const FoundEntry& a, const FoundEntry& b) { return a.name > b.name; });
        return found;
    }
};

TEST_F(FolderEntries, EachPatternsMatchesComeInNameOrderIgnoringCase) {
    for (const char* name :
         {"b.wav", "A.wav", "a_b.wav", "ab.wav", "c.wav", "C.wav", "10.wav", "9.wav", "z.mp3"})
        temp.Write(name, "");
    // With the read order reversed, a correct result cannot come from the order the file system
    // happened to give.
    BackwardSearch backward;
    // Upper-case order, as NTFS keeps names: "_" comes after the letters;
    // names equal but for case follow in byte order.
    EXPECT_EQ(ListFolderEntries(backward, temp.Windows(), "*.wav;*.mp3"),
              (std::vector<std::string>{"10.wav", "9.wav", "A.wav", "ab.wav", "a_b.wav", "b.wav", "C.wav",
                                        "c.wav", "z.mp3"}));
}

// Matches are not merged across patterns: a name matching two of them is listed once per pattern.
TEST_F(FolderEntries, FileMatchingTwoPatternsIsListedTwice) {
    temp.Write("a.mp3", "");
    EXPECT_EQ(ListFolderEntries(platform, temp.Windows(), "*.mp3;a.*"),
              (std::vector<std::string>{"a.mp3", "a.mp3"}));
}

TEST_F(FolderEntries, MissingOrForeignFolderGivesNothing) {
    EXPECT_TRUE(ListFolderEntries(platform, temp.Windows("none"), "*.*").empty());
    // A drive letter with no mapping on this platform gives an empty list, as a missing folder
    // does.
    EXPECT_TRUE(ListFolderEntries(platform, "C:\\Music", "*.*").empty());
}

TEST_F(FolderEntries, PosixFormFolderWorks) {
    temp.Write("x.flac", "");
    EXPECT_EQ(ListFolderEntries(platform, temp.Posix(), "*.flac"), std::vector<std::string>{"x.flac"});
}

}  // namespace
}  // namespace cadenzor
