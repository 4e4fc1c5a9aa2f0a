// An album's cover copied into an output folder that others may read: only
// a regular file its folder's owner could read, a link only to a file in the
// dropped folder, and never with wider permissions than the original.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/pipe_rescue.h"
#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"
#include "platform/unprivileged.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Tests of PosixPlatform::CopyCompanionFile with "Lib" as the dropped folder. The fixture builds
// Lib/Album, Lib/Art, Elsewhere and Out, plus Lib/Outward, a link that leads to Elsewhere. It sets
// the umask to 022 and restores it afterwards. The cases each build a cover under Lib/Album, copy
// it into Out, and check whether it was copied, what bytes it holds and its mode. ModeOf reads the
// mode with lstat, so it reports a link's own mode rather than its target's, and gives 0 for a
// missing path.
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Public, for the cases' own steps.
class CompanionCopyTest : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* folder : {"Lib/Album", "Lib/Art", "Elsewhere", "Out"}) temp.MakeFolder(folder);
        // Lib/Outward lies inside Lib by name but resolves outside it, so a link passing through
        // it has to be judged by where it really ends up.
        fs::create_directory_symlink(temp.Posix("Elsewhere"), temp.Posix("Lib/Outward"));
        // With umask 022, a 0644 source keeps 0644 in the copy, so the table's modes stay exact.
        previousUmask = ::umask(022);
    }
    void TearDown() override { ::umask(previousUmask); }

    // A file of the given mode with its name as its bytes.
    void File(const std::string& name, unsigned mode) {
        // Each file's content is its own name, so the bytes of a copy show which file was actually
        // read.
        temp.Write(name, name);
        ::chmod(temp.Posix(name).c_str(), mode);
    }
    bool Copy(const std::string& source, const std::string& target) {
        // Both paths and the dropped folder are passed in Windows form.
        return platform.CopyCompanionFile(temp.Windows(source), temp.Windows(target), temp.Windows("Lib"));
    }

    TempFolder temp;
    PosixPlatform platform;
    mode_t previousUmask = 0;
};

struct Case {
    std::string name;
    std::function<void(CompanionCopyTest&, const std::string& cover)> make;  // makes Lib/Album/<cover>
    std::string bytes;  // what the copy holds; empty when nothing is copied
    unsigned mode = 0;
};

TEST_F(CompanionCopyTest, OnlyWhatTheDroppedFolderHoldsIsCopiedAndNoWider) {
    const Case cases[] = {
        {"a plain cover", [](auto& t, auto& c) { t.File(c, 0644); }, "", 0644},
        {"a private cover", [](auto& t, auto& c) { t.File(c, 0600); }, "", 0600},
        {"a cover for the group", [](auto& t, auto& c) { t.File(c, 0640); }, "", 0640},
        {"a link within the album",
         [](auto& t, auto& c) {
             t.File("Lib/Album/front.jpg", 0600);
             // The relative target resolves against Lib/Album. The expected bytes and the 0600
             // mode are those of front.jpg, which shows that the link is followed rather than
             // copied.
             fs::create_symlink("front.jpg", t.temp.Posix(c));
         },
         "Lib/Album/front.jpg", 0600},
        {"a link to the dropped folder's artwork",
         [](auto& t, auto& c) {
             t.File("Lib/Art/front.jpg", 0644);
             fs::create_symlink("../Art/front.jpg", t.temp.Posix(c));
         },
         "Lib/Art/front.jpg", 0644},
        {"a link out of the dropped folder",
         [](auto& t, auto& c) {
             t.File("Elsewhere/secret.jpg", 0644);
             // The absolute target leads straight out of Lib, so nothing may be copied.
             fs::create_symlink(t.temp.Posix("Elsewhere/secret.jpg"), t.temp.Posix(c));
         },
         "-", 0},
        {"a link out through a linked folder",
         [](auto& t, auto& c) {
             t.File("Elsewhere/secret.jpg", 0644);
             // The target text stays inside Lib, but through Outward it reaches Elsewhere, so it
             // must be refused.
             fs::create_symlink("../Outward/secret.jpg", t.temp.Posix(c));
         },
         "-", 0},
        {"a named pipe", [](auto& t, auto& c) { ASSERT_TRUE(testing::MakePipe(t.temp.Posix(c))); }, "-", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cover = "Lib/Album/cover" + std::to_string(++n) + ".jpg";
        const std::string copy = "Out/cover" + std::to_string(n) + ".jpg";
        c.make(*this, cover);
        const testing::PipeRescue rescue({temp.Posix(cover)});
        // "-" marks a case expected to be refused. Empty bytes mean the copy should hold the
        // cover's own name (see the check below).
        const bool copied = c.bytes != "-";
        EXPECT_EQ(Copy(cover, copy), copied);
        EXPECT_FALSE(rescue.Rescued());
        // symlink_status makes a link left in Out count as present even when it dangles.
        EXPECT_EQ(fs::exists(fs::symlink_status(temp.Posix(copy))), copied);
        if (!copied) continue;
        EXPECT_EQ(temp.Read(copy), c.bytes.empty() ? cover : c.bytes);
        EXPECT_EQ(ModeOf(temp.Posix(copy)), c.mode);
    }
}

// Another user's album, which another user may fill with links and hard
// links: a file is copied only when that user could read it.
TEST_F(CompanionCopyTest, AnotherUsersAlbumGivesOnlyWhatThatUserCouldRead) {
    // Only root can hand files to another user with chown.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
    ASSERT_TRUE(testing::GiveToUnprivileged(temp.Posix("Lib/Album")));
    const struct {
        std::string name;
        unsigned mode;
        bool theirs;  // owned by the album's owner; root's otherwise
        bool copied;
    } cases[] = {
        {"their own private cover", 0600, true, true},
        {"root's private file", 0600, false, false},
        {"root's file for root's group", 0640, false, false},
        {"root's file for everybody", 0604, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cover = "Lib/Album/cover" + std::to_string(++n) + ".jpg";
        File(cover, c.mode);
        if (c.theirs) {
            ASSERT_TRUE(testing::GiveToUnprivileged(temp.Posix(cover)));
        }
        // 0604 lets others read a file that root owns, so the album's owner could read it and it
        // is copied. 0640 only lets root's group read it, so it is refused.
        EXPECT_EQ(Copy(cover, "Out/cover" + std::to_string(n) + ".jpg"), c.copied);
        EXPECT_EQ(fs::exists(temp.Posix("Out/cover" + std::to_string(n) + ".jpg")), c.copied);
    }
}

TEST_F(CompanionCopyTest, TheCopyIsANewFileNarrowedByTheUmask) {
    File("Lib/Album/cover.jpg", 0644);
    temp.Write("Out/there.jpg", "kept");
    fs::create_symlink(temp.Posix("Elsewhere/made.jpg"), temp.Posix("Out/dangling.jpg"));
    // An existing target is refused and keeps its content, "kept".
    EXPECT_FALSE(Copy("Lib/Album/cover.jpg", "Out/there.jpg"));
    EXPECT_EQ(temp.Read("Out/there.jpg"), "kept");
    // Writing through a dangling link would create Elsewhere/made.jpg; the check after this call
    // shows that it does not.
    EXPECT_FALSE(Copy("Lib/Album/cover.jpg", "Out/dangling.jpg"));
    EXPECT_FALSE(fs::exists(temp.Posix("Elsewhere/made.jpg")));

    ::umask(077);
    // Umask 077 narrows 0644 to 0644 & ~077 = 0600.
    EXPECT_TRUE(Copy("Lib/Album/cover.jpg", "Out/cover.jpg"));
    EXPECT_EQ(ModeOf(temp.Posix("Out/cover.jpg")), 0600u);
}

}  // namespace
}  // namespace cadenzor
