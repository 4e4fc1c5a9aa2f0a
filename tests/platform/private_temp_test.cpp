// Cadenzor's temporary folder on POSIX: its own folder under TMPDIR (or
// /tmp), which nobody else can write to, and never one that someone else
// put in its place.

#include "platform/posix/private_temp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"
#include "platform/unprivileged.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;

// Saves TMPDIR before each test and restores it afterwards, unsetting it again if it was not set
// at first.
class PrivateTemp : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("TMPDIR");
        hadTmpdir_ = saved != nullptr;
        if (hadTmpdir_) savedTmpdir_ = saved;
    }
    void TearDown() override {
        if (hadTmpdir_)
            ::setenv("TMPDIR", savedTmpdir_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // A fresh folder to stand for the system's temporary folder.
    std::string UseBase(const std::string& name) {
        // Made inside the test's own temporary folder, so each base is fresh and is removed with
        // it.
        temp.MakeFolder(name);
        ::setenv("TMPDIR", temp.Posix(name).c_str(), 1);
        return temp.Posix(name);
    }
    // Uses the effective uid, e.g. cadenzor-1000 for uid 1000.
    static std::string OwnName() { return "cadenzor-" + std::to_string(::geteuid()); }
    // The POSIX form of what GetTempPath gives, without its last separator.
    std::string Got() {
        const std::string path = platform.GetTempPath();
        // GetTempPath gives a Windows-style path ending in a backslash; anything else comes back
        // as marked text, so the comparison fails with the raw value in its message.
        if (path.empty() || path.back() != '\\') return "(not a folder: " + path + ")";
        // Drops the trailing backslash before converting, so results compare directly with POSIX
        // paths.
        return platform.ToNativePath(path.substr(0, path.size() - 1));
    }
    static struct stat LinkStat(const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info;
    }
    // Uses lstat, so a symlink to a good folder fails the S_ISDIR check.
    static void ExpectPrivate(const std::string& folder) {
        const struct stat info = LinkStat(folder);
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
        EXPECT_EQ(info.st_uid, ::geteuid()) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }

    testing::TempFolder temp;
    PosixPlatform platform;

private:
    bool hadTmpdir_ = false;
    std::string savedTmpdir_;
};

// Made once with mode 0700 under umask 0, then found again and kept as it is: a file written into
// it survives the next call.
TEST_F(PrivateTemp, OwnFolderIsMadeWithMode0700AndKept) {
    const std::string base = UseBase("tmp");
    const mode_t savedMask = ::umask(0);
    const std::string got = Got();
    ::umask(savedMask);
    EXPECT_EQ(got, base + "/" + OwnName());
    ExpectPrivate(got);
    temp.Write("tmp/" + OwnName() + "/help.bat", "x");
    EXPECT_EQ(Got(), got);
    EXPECT_EQ(temp.Read("tmp/" + OwnName() + "/help.bat"), "x");
    // The Windows form must keep its trailing backslash.
    EXPECT_EQ(platform.GetTempPath(), temp.Windows("tmp\\" + OwnName()) + "\\");
}

// Whatever holds the usual name, the call must pick a fresh sibling named after it, make it
// private, return the same one on later calls, and leave the planted entry untouched.
TEST_F(PrivateTemp, ANameSomebodyElseTookIsNotUsed) {
    struct Case {
        const char* name;
        bool rootOnly;
        std::function<void(const std::string& usual)> plant;
    };
    const std::vector<Case> cases = {
        {"OtherUsersFolder", true,
         [](const std::string& usual) {
             ::mkdir(usual.c_str(), 0700);
             testing::GiveToUnprivileged(usual);
         }},
        {"WritableByAll", false, [](const std::string& usual) { ::mkdir(usual.c_str(), 0777), ::chmod(usual.c_str(), 0777); }},
        {"WritableByGroup", false, [](const std::string& usual) { ::mkdir(usual.c_str(), 0770), ::chmod(usual.c_str(), 0770); }},
        {"LinkToOwnFolder", false,
         [](const std::string& usual) {
             ::mkdir((usual + "-target").c_str(), 0700);
             fs::create_directory_symlink(usual + "-target", usual);
         }},
        {"File", false, [](const std::string& usual) { std::ofstream(usual) << "x"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can chown a folder to another user.
        if (c.rootOnly && ::geteuid() != 0) {
            std::cout << "[ NOTE ] " << c.name << ": only root can plant another user's folder; case left out\n";
            continue;
        }
        const std::string base = UseBase(c.name);
        const std::string usual = base + "/" + OwnName();
        c.plant(usual);
        const struct stat planted = LinkStat(usual);

        const std::string got = Got();
        EXPECT_NE(got, usual);
        // rfind with position 0 is a starts-with test, e.g. "/b/cadenzor-1000-x7" begins with
        // "/b/cadenzor-1000-".
        EXPECT_EQ(got.rfind(usual + "-", 0), 0u) << got;
        ExpectPrivate(got);
        // The same folder again, not a new one per call.
        EXPECT_EQ(Got(), got);
        const struct stat after = LinkStat(usual);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_mode, planted.st_mode);
        EXPECT_EQ(after.st_uid, planted.st_uid);
    }
}

// Another user who may rename what lies in the temporary folder could swap
// a checked folder for their own: such a TMPDIR is passed over for /tmp.
TEST_F(PrivateTemp, ATmpdirOthersMayRearrangeIsPassedOver) {
    ::unsetenv("TMPDIR");
    // With TMPDIR unset, the base is /tmp; this result is the fallback that the later cases
    // expect.
    const std::string fromTmp = Got();
    EXPECT_EQ(fromTmp.rfind("/tmp/" + OwnName(), 0), 0u);

    // 0777 without the sticky bit lets anyone rename its entries, so /tmp is used instead.
    const std::string open = UseBase("open");
    ::chmod(open.c_str(), 0777);
    EXPECT_EQ(Got(), fromTmp);

    // With the sticky bit set, only an entry's owner may rename or remove it, so this base is
    // kept.
    const std::string sticky = UseBase("sticky");
    ::chmod(sticky.c_str(), 01777);
    EXPECT_EQ(Got(), sticky + "/" + OwnName());

    // A base owned by someone else is passed over too; only root can chown it away.
    if (::geteuid() == 0) {
        const std::string others = UseBase("others");
        testing::GiveToUnprivileged(others);
        EXPECT_EQ(Got(), fromTmp);
    }
}

}  // namespace
}  // namespace cadenzor
