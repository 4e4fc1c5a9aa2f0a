// Saving the settings file through the POSIX private-profile calls: only a
// regular file is ever replaced, a read-only one is left alone, a file in a
// folder we cannot add to is updated in place, and no save, not even a
// killed one, leaves the file torn or its temporary files behind for good.

#include "platform/posix/profile_file.h"

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"
#include "platform/unprivileged.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;
using testing::AsUnprivileged;
using testing::GiveToUnprivileged;
using testing::TempFolder;

const std::string kOld = "[S]\r\nk=old\r\n";

class ProfileFile : public ::testing::Test {
protected:
    bool Save(const std::string& name, const std::string& value = "new") {
        return platform.WritePrivateProfileString("S", "k", value, temp.Windows(name));
    }
    std::string Read(const std::string& name) {
        return platform.GetPrivateProfileString("S", "k", 255, temp.Windows(name));
    }
    std::vector<std::string> Names(const std::string& folder = {}) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(temp.Posix(folder))) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static struct stat LinkStat(const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info;
    }
    // Hours ago, as a temporary file of a save killed long before.
    void MakeOld(const std::string& name) const {
        const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, temp.Posix(name).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    // The temporary folder is root's alone; nobody must reach into it.
    void OpenToEveryone(const std::string& folder) const { ::chmod(temp.Posix(folder).c_str(), 0777); }

    TempFolder temp;
    PosixPlatform platform;
};

TEST_F(ProfileFile, OnlyARegularFileIsEverReplaced) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& folder)> plant;  // makes folder/Cadenzor.ini
    };
    const auto linkTo = [](const std::string& folder, const std::string& target) {
        fs::create_symlink(target, folder + "/Cadenzor.ini");
    };
    const std::vector<Case> cases = {
        // A copy of /dev/null: replacing it must not be tried on the real one.
        {"LinkToDevice",
         [&](const std::string& f) {
             if (::mknod((f + "/null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) return false;
             linkTo(f, f + "/null");
             return true;
         }},
        {"LinkToNothing", [&](const std::string& f) { linkTo(f, f + "/missing.ini"); return true; }},
        {"LinkToFolder",
         [&](const std::string& f) {
             fs::create_directory(f + "/dir");
             linkTo(f, f + "/dir");
             return true;
         }},
        {"LinkToPipe",
         [&](const std::string& f) {
             linkTo(f, f + "/pipe");
             return ::mkfifo((f + "/pipe").c_str(), 0666) == 0;
         }},
        {"Pipe", [](const std::string& f) { return ::mkfifo((f + "/Cadenzor.ini").c_str(), 0666) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.MakeFolder(c.name);
        if (!c.plant(temp.Posix(c.name))) {
            std::cout << "[ NOTE ] " << c.name << " cannot be planted here (no mknod); case left out\n";
            continue;
        }
        const std::string file = std::string(c.name) + "/Cadenzor.ini";
        const std::vector<std::string> before = Names(c.name);
        const struct stat link = LinkStat(temp.Posix(file));
        struct stat target {};
        const bool hadTarget = ::stat(temp.Posix(file).c_str(), &target) == 0;

        EXPECT_FALSE(Save(file));
        EXPECT_EQ(Read(file), "");  // and no hang on the pipe

        EXPECT_EQ(Names(c.name), before);
        EXPECT_EQ(LinkStat(temp.Posix(file)).st_ino, link.st_ino);
        EXPECT_EQ(LinkStat(temp.Posix(file)).st_mode, link.st_mode);
        struct stat after {};
        EXPECT_EQ(::stat(temp.Posix(file).c_str(), &after) == 0, hadTarget);
        if (hadTarget) {
            EXPECT_EQ(after.st_ino, target.st_ino);
            EXPECT_EQ(after.st_mode, target.st_mode);
        }
    }
}

// Windows refuses to write a file with the read-only attribute, and so does
// root here: it is the file's write bits that count, not who asks.
TEST_F(ProfileFile, AReadOnlyFileIsNotWritten) {
    for (const mode_t mode : {0444, 0400, 0550}) {
        SCOPED_TRACE(mode);
        temp.Write("Cadenzor.ini", kOld);
        ::chmod(temp.Posix("Cadenzor.ini").c_str(), mode);
        EXPECT_FALSE(Save("Cadenzor.ini"));
        EXPECT_EQ(temp.Read("Cadenzor.ini"), kOld);
        EXPECT_EQ(LinkStat(temp.Posix("Cadenzor.ini")).st_mode & 07777, mode);
        EXPECT_EQ(Names(), std::vector<std::string>{"Cadenzor.ini"});
        ::unlink(temp.Posix("Cadenzor.ini").c_str());
    }
}

// In a folder where anybody may make files, a user must still not replace
// a settings file that is read-only or that is not theirs to write.
TEST_F(ProfileFile, AnUnprivilegedUserReplacesNoFileTheyMayNotWrite) {
    OpenToEveryone("");
    temp.Write("mine.ini", kOld);
    ASSERT_TRUE(GiveToUnprivileged(temp.Posix("mine.ini")));
    ::chmod(temp.Posix("mine.ini").c_str(), 0444);
    EXPECT_TRUE(AsUnprivileged([&] { return !Save("mine.ini"); }));
    EXPECT_EQ(temp.Read("mine.ini"), kOld);

    std::vector<std::string> left = {"mine.ini"};
    if (::geteuid() == 0) {
        temp.Write("roots.ini", kOld);
        ::chmod(temp.Posix("roots.ini").c_str(), 0644);
        EXPECT_TRUE(AsUnprivileged([&] { return !Save("roots.ini"); }));
        EXPECT_EQ(temp.Read("roots.ini"), kOld);
        EXPECT_EQ(LinkStat(temp.Posix("roots.ini")).st_uid, 0u);
        left.push_back("roots.ini");
    }
    EXPECT_EQ(Names(), left);
}

// Windows updates such a file in place; so do we, growing and shrinking it.
TEST_F(ProfileFile, AWritableFileInAFolderWeCannotAddToIsUpdatedInPlace) {
    OpenToEveryone("");
    temp.MakeFolder("app");
    temp.Write("app/Cadenzor.ini", "; mine\r\n" + kOld);
    ASSERT_TRUE(GiveToUnprivileged(temp.Posix("app/Cadenzor.ini")));
    ::chmod(temp.Posix("app").c_str(), 0555);
    const ino_t inode = LinkStat(temp.Posix("app/Cadenzor.ini")).st_ino;

    const std::string longer(300, 'L');
    EXPECT_TRUE(AsUnprivileged([&] { return Save("app/Cadenzor.ini", longer); }));
    EXPECT_EQ(temp.Read("app/Cadenzor.ini"), "; mine\r\n[S]\r\nk=" + longer + "\r\n");
    EXPECT_TRUE(AsUnprivileged([&] { return Save("app/Cadenzor.ini", "s"); }));
    EXPECT_EQ(temp.Read("app/Cadenzor.ini"), "; mine\r\n[S]\r\nk=s\r\n");
    EXPECT_EQ(LinkStat(temp.Posix("app/Cadenzor.ini")).st_ino, inode);
    EXPECT_EQ(Names("app"), std::vector<std::string>{"Cadenzor.ini"});
    // Nothing is made in such a folder.
    EXPECT_TRUE(AsUnprivileged([&] { return !Save("app/New.ini"); }));
    ::chmod(temp.Posix("app").c_str(), 0755);
}

TEST_F(ProfileFile, RootsSaveKeepsTheFilesOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can save a file of another user";
    temp.Write("Cadenzor.ini", kOld);
    ASSERT_TRUE(GiveToUnprivileged(temp.Posix("Cadenzor.ini")));
    ::chmod(temp.Posix("Cadenzor.ini").c_str(), 0640);
    EXPECT_TRUE(Save("Cadenzor.ini"));
    EXPECT_EQ(temp.Read("Cadenzor.ini"), "[S]\r\nk=new\r\n");
    const struct stat info = LinkStat(temp.Posix("Cadenzor.ini"));
    EXPECT_EQ(info.st_uid, testing::kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileFile, ASaveRemovesTheTemporaryFilesOfDeadSaves) {
    temp.Write("Cadenzor.ini", kOld);
    for (const char* name : {"Cadenzor.ini.tmp111-0", "Cadenzor.ini.tmp222-13"}) {
        temp.Write(name, "[S]\r\nk=par");
        MakeOld(name);
    }
    // A live save holds its file locked, however long it takes.
    temp.Write("Cadenzor.ini.tmp333-0", "[S]\r\nk=par");
    MakeOld("Cadenzor.ini.tmp333-0");
    const int live = ::open(temp.Posix("Cadenzor.ini.tmp333-0").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // One just made may not be locked yet.
    temp.Write("Cadenzor.ini.tmp444-0", "");
    // Not temporaries of this file.
    for (const char* name : {"Other.ini.tmp1-0", "Cadenzor.ini.tmpx-0", "Cadenzor.ini.tmp5", "Cadenzor.ini.tmp5-"}) {
        temp.Write(name, "");
        MakeOld(name);
    }
    fs::create_symlink(temp.Posix("Other.ini.tmp1-0"), temp.Posix("Cadenzor.ini.tmp6-0"));
    MakeOld("Cadenzor.ini.tmp6-0");

    EXPECT_TRUE(Save("Cadenzor.ini"));
    EXPECT_EQ(temp.Read("Cadenzor.ini"), "[S]\r\nk=new\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cadenzor.ini", "Cadenzor.ini.tmp333-0", "Cadenzor.ini.tmp444-0",
                                                 "Cadenzor.ini.tmp5", "Cadenzor.ini.tmp5-", "Cadenzor.ini.tmp6-0",
                                                 "Cadenzor.ini.tmpx-0", "Other.ini.tmp1-0"}));
    ::close(live);
}

// Saves killed at any moment leave either the old text or the new, never a
// mix; what they leave behind goes with a later save once it is stale.
TEST_F(ProfileFile, KilledSavesNeverTearTheFile) {
    const std::size_t size = 200000;
    const auto textOf = [&](char c) { return "[S]\r\nk=" + std::string(size, c) + "\r\n"; };
    temp.Write("Cadenzor.ini", textOf('a'));
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (char c = 'b';; c = c == 'z' ? 'b' : static_cast<char>(c + 1)) Save("Cadenzor.ini", std::string(size, c));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string text = temp.Read("Cadenzor.ini");
        ASSERT_EQ(text.size(), textOf('a').size());
        ASSERT_EQ(text, textOf(text[7])) << "round " << round;
    }
    for (const std::string& name : Names()) MakeOld(name);
    EXPECT_TRUE(Save("Cadenzor.ini", "done"));
    EXPECT_EQ(Names(), std::vector<std::string>{"Cadenzor.ini"});
}

}  // namespace
}  // namespace cadenzor
