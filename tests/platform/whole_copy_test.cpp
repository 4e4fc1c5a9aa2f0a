// The copy that stands in for a file a program edits in place: the file's
// bytes, mode, owner and times; never written over an existing name or
// through a link; gone again when the disk is full.

#include "platform/posix/whole_copy.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/temp_folder.h"

namespace cadenzor::posix {
namespace {

namespace fs = std::filesystem;
using cadenzor::testing::TempFolder;

struct stat Facts(const std::string& path) {
    struct stat facts {};
    lstat(path.c_str(), &facts);
    return facts;
}

TEST(WholeCopy, HoldsTheBytesModeOwnerAndTimes) {
    TempFolder dir;
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    dir.Write("a.mp3", bytes);
    const std::string from = dir.Posix("a.mp3");
    ASSERT_EQ(chmod(from.c_str(), 0640), 0);
    const timespec times[2] = {{1000000000, 5}, {1100000000, 7}};
    ASSERT_EQ(utimensat(AT_FDCWD, from.c_str(), times, 0), 0);
    // Only root can give the file to another user; then the copy is theirs too.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(from.c_str(), 65534, 65534), 0);
    }
    EXPECT_EQ(MakeWholeCopy(from, dir.Posix(".a.mp3.kept")), std::nullopt);
    const struct stat copy = Facts(dir.Posix(".a.mp3.kept"));  // before a read sets its access time
    EXPECT_TRUE(dir.Read(".a.mp3.kept") == bytes);
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(copy.st_mtim.tv_nsec, 7);
    EXPECT_EQ(copy.st_atim.tv_sec, 1000000000);
    if (root) {
        EXPECT_EQ(copy.st_uid, 65534u);
    }
}

TEST(WholeCopy, NeverWritesOverANameOrThroughALink) {
    TempFolder dir;
    dir.Write("a.mp3", "audio");
    dir.Write("taken", "someone's");
    fs::create_symlink(dir.Posix("victim"), dir.Posix("link"));
    EXPECT_EQ(MakeWholeCopy(dir.Posix("a.mp3"), dir.Posix("taken")), "File exists");
    EXPECT_EQ(dir.Read("taken"), "someone's");
    EXPECT_EQ(MakeWholeCopy(dir.Posix("a.mp3"), dir.Posix("link")), "File exists");
    EXPECT_FALSE(fs::exists(dir.Posix("victim")));
    // Nor is a link taken for the file it leads to.
    fs::create_symlink(dir.Posix("a.mp3"), dir.Posix("a-link.mp3"));
    EXPECT_NE(MakeWholeCopy(dir.Posix("a-link.mp3"), dir.Posix("copy")), std::nullopt);
    EXPECT_FALSE(fs::exists(dir.Posix("copy")));
}

TEST(WholeCopy, AFullDiskLeavesNoHalfCopy) {
    TempFolder dir;
    dir.MakeFolder("disk");
    const std::string disk = dir.Posix("disk");
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    dir.Write("disk/a.mp3", std::string(40000, 'a'));
    const std::string copy = disk + "/.a.mp3.kept";
    EXPECT_EQ(MakeWholeCopy(disk + "/a.mp3", copy), "No space left on device");
    EXPECT_FALSE(fs::exists(copy));
    umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace cadenzor::posix
