// The files of a whole folder tree, as a dropped folder adds them: order,
// hidden folders, links and loops, unreadable folders, and each folder
// read once.

#include "platform/folder_tree.h"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"
#include "platform/unprivileged.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

Files Listed(const FolderTree& tree) {
    Files files;
    for (const TreeFile& f : tree.files) files.emplace_back(f.relativeFolder, f.name);
    return files;
}

// Counts the reads of each folder and every search.
class CountingPlatform : public PosixPlatform {
public:
    std::optional<std::vector<FoundEntry>> ReadFolder(const std::string& folder) override {
        ++reads[folder];
        return PosixPlatform::ReadFolder(folder);
    }
    std::vector<FoundEntry> FindFiles(const std::string& pattern) override {
        ++searches;
        return PosixPlatform::FindFiles(pattern);
    }
    std::map<std::string, int> reads;
    int searches = 0;
};

class FolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Lib/b.mp3", "Lib/a.flac", "Lib/A.mp3", "Lib/cover.jpg", "Lib/._a.flac",
                                 "Lib/Artist B/Album/01 Intro.flac", "Lib/artist a/Album 2/01 Intro.flac",
                                 "Lib/artist a/Album 2/02 b.MP3", "Lib/artist a/Album 2/02 a.wav",
                                 "Lib/artist a/Album 2/._02 a.wav", "Lib/artist a/Album 1/x.ogg",
                                 "Lib/artist a/Album 1/notes.txt", "Lib/.hidden/h.flac", "Outside/o.flac"}) {
            temp.MakeFolder(fs::path(name).parent_path().string());
            temp.Write(name, "");
        }
        fs::create_directory_symlink(temp.Posix("Lib"), temp.Posix("Lib/artist a/loop"));
        fs::create_directory_symlink(temp.Posix("Outside"), temp.Posix("Lib/Linked"));
    }
    testing::TempFolder temp;
};

TEST_F(FolderTreeTest, DepthFirstInNameOrderFollowingEachFolderOnce) {
    PosixPlatform platform;
    const FolderTree tree = ListFolderTree(platform, temp.Windows("Lib"), "*.mp3;*.wav;*.flac;*.ogg");
    // The listed folder's own files grouped by pattern as a one-level search
    // gives them; below it folders and files in name order ignoring case;
    // no hidden folder, no "._" file, and the loop back to Lib not taken.
    EXPECT_EQ(Listed(tree), (Files{{"", "A.mp3"},
                                   {"", "b.mp3"},
                                   {"", "a.flac"},
                                   {"artist a\\Album 1\\", "x.ogg"},
                                   {"artist a\\Album 2\\", "01 Intro.flac"},
                                   {"artist a\\Album 2\\", "02 a.wav"},
                                   {"artist a\\Album 2\\", "02 b.MP3"},
                                   {"Artist B\\Album\\", "01 Intro.flac"},
                                   {"Linked\\", "o.flac"}}));
    EXPECT_TRUE(tree.unreadable.empty());
}

TEST_F(FolderTreeTest, EachFolderIsReadOnceWithoutASearchPerPattern) {
    CountingPlatform platform;
    ListFolderTree(platform, temp.Windows("Lib"), "*.mp4;*.m4a;*.mp3;*.mp2;*.spx;*.wav;*.ogg;*.flac");
    EXPECT_EQ(platform.searches, 0);
    ASSERT_FALSE(platform.reads.empty());
    for (const auto& [folder, reads] : platform.reads) EXPECT_EQ(reads, 1) << folder;
    // Lib, artist a, its two albums, Artist B, its album, Linked.
    EXPECT_EQ(platform.reads.size(), 7u);
}

TEST_F(FolderTreeTest, FolderThatCannotBeReadIsNamedAndTheRestListed) {
    // Root reads every folder: the walk runs as an unprivileged user, who
    // may enter the tree but not the album that only root may read.
    for (const char* name : {"", "Lib", "Lib/artist a", "Lib/artist a/Album 1", "Lib/artist a/Album 2",
                             "Lib/Artist B", "Lib/Artist B/Album", "Outside"})
        fs::permissions(temp.Posix(name), fs::perms(0755));
    fs::permissions(temp.Posix("Lib/artist a/Album 2"), fs::perms(0700));
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder another user cannot read";
    const std::string lib = temp.Windows("Lib");
    const std::string album2 = temp.Windows("Lib\\artist a\\Album 2") + "\\";
    EXPECT_TRUE(cadenzor::testing::AsUnprivileged([&] {
        PosixPlatform platform;
        const FolderTree tree = ListFolderTree(platform, lib, "*.flac;*.ogg");
        return tree.unreadable == std::vector<std::string>{album2} &&
               Listed(tree) == Files{{"", "a.flac"},
                                     {"artist a\\Album 1\\", "x.ogg"},
                                     {"Artist B\\Album\\", "01 Intro.flac"},
                                     {"Linked\\", "o.flac"}};
    }));
}

TEST_F(FolderTreeTest, MissingFolderIsUnreadable) {
    PosixPlatform platform;
    const FolderTree tree = ListFolderTree(platform, temp.Windows("none"), "*.flac");
    EXPECT_TRUE(tree.files.empty());
    EXPECT_EQ(tree.unreadable, std::vector<std::string>{temp.Windows("none") + "\\"});
}

}  // namespace
}  // namespace cadenzor
