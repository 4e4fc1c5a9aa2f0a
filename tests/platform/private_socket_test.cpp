// Where a socket for the user's own programs goes: the session's runtime
// folder, or else the user's own folder under the temporary folder, and
// nowhere at all when that one is not the user's alone.

#include "platform/private_socket.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/temp_folder.h"
#include "platform/unprivileged.h"

namespace cadenzor {
namespace {

// Each test starts with XDG_RUNTIME_DIR and TMPDIR unset, so the runner's own environment cannot
// steer where the address goes, and afterwards both are put back as they were.
class PrivateSocket : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            // Only variables that were set get saved; TearDown unsets both first, so one that
            // started unset ends unset again.
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("TMPDIR");
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // lstat does not follow a last symlink, so a planted link is seen as the link itself; when the
    // path is missing, the zeroed struct comes back.
    static struct stat LinkStat(const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info;
    }

    testing::TempFolder temp;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// The runtime folder wins only while it is mode 0700; otherwise the address falls back to the
// user's folder under TMPDIR, which is made on demand.
TEST_F(PrivateSocket, TheRuntimeFolderOrElseTheUsersOwnFolderMadeWithMode0700) {
    temp.MakeFolder("run");
    ::chmod(temp.Posix("run").c_str(), 0700);
    temp.MakeFolder("tmp");
    // The user's folder is named after the effective uid, e.g. uid 1000 gives tmp/cadenzor-1000.
    const std::string usual = temp.Posix("tmp/cadenzor-" + std::to_string(::geteuid()));
    ::setenv("TMPDIR", temp.Posix("tmp").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", temp.Posix("run").c_str(), 1);
    EXPECT_EQ(PrivateSocketAddress("s"), temp.Posix("run/s"));
    EXPECT_FALSE(std::filesystem::exists(usual)) << "nothing is made where it is not needed";

    // One that others may look into is not the session's for this user.
    ::chmod(temp.Posix("run").c_str(), 0755);
    // With umask 0, a folder made with looser bits would keep them, so a 0700 result shows that
    // the mode is set on purpose and not left to the umask.
    const mode_t savedMask = ::umask(0);
    EXPECT_EQ(PrivateSocketAddress("s"), usual + "/s");
    ::umask(savedMask);
    EXPECT_EQ(LinkStat(usual).st_mode & 0777, 0700u);

    ::unsetenv("XDG_RUNTIME_DIR");
    // The folder made by the call before is reused, not refused as already taken.
    EXPECT_EQ(PrivateSocketAddress("s"), usual + "/s");
}

// Each case puts something else at the usual name. The call must then give no address and leave
// the entry's inode, mode and owner as planted, so nothing was removed, replaced, chmodded or
// chowned.
TEST_F(PrivateSocket, AUsualFolderNotTheUsersAloneIsNotUsedNorChanged) {
    struct Case {
        const char* name;
        bool rootOnly;
        std::function<void(const std::string& usual)> plant;
    };
    const std::vector<Case> cases = {
        {"another user's", true,
         [](const std::string& usual) {
             ::mkdir(usual.c_str(), 0700);
             testing::GiveToUnprivileged(usual);
         }},
        {"open to all", false,
         [](const std::string& usual) { ::mkdir(usual.c_str(), 0777), ::chmod(usual.c_str(), 0777); }},
        {"readable by others", false,
         [](const std::string& usual) { ::mkdir(usual.c_str(), 0755), ::chmod(usual.c_str(), 0755); }},
        {"no way in for the user", false,
         [](const std::string& usual) { ::mkdir(usual.c_str(), 0500), ::chmod(usual.c_str(), 0500); }},
        {"a link to the user's own folder", false,
         [](const std::string& usual) {
             ::mkdir((usual + "-target").c_str(), 0700);
             std::filesystem::create_directory_symlink(usual + "-target", usual);
         }},
        {"a file", false, [](const std::string& usual) { std::ofstream(usual) << "x"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handing a folder to another user needs chown, so that case runs only as root.
        if (c.rootOnly && ::geteuid() != 0) {
            std::cout << "[ NOTE ] " << c.name
                      << ": only root can plant another user's folder; case left out\n";
            continue;
        }
        // Each case gets its own TMPDIR named after it, so one case's plant is never seen by the
        // next.
        temp.MakeFolder(c.name);
        ::setenv("TMPDIR", temp.Posix(c.name).c_str(), 1);
        const std::string usual = temp.Posix(c.name) + "/cadenzor-" + std::to_string(::geteuid());
        c.plant(usual);
        // For the link case this takes the link itself, so a swap of its target would not hide a
        // change to the link.
        const struct stat planted = LinkStat(usual);
        EXPECT_EQ(PrivateSocketAddress("s"), std::nullopt);
        const struct stat after = LinkStat(usual);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_mode, planted.st_mode);
        EXPECT_EQ(after.st_uid, planted.st_uid);
    }
}

}  // namespace
}  // namespace cadenzor
