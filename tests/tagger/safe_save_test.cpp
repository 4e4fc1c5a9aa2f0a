// cadenzor-tag never damages the file it tags: on a full disk, in a folder
// it may not write, on a file with several names, and when a signal ends it
// in the middle of a save. Real MP3 files from lame, a real full tmpfs and
// real signals to the real executable.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/temp_folder.h"
#include "platform/unprivileged.h"
#include "tagger/shell_command.h"

namespace cadenzor::tagger {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The names in a folder, sorted: a leftover copy shows here.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// What a tagger run printed on both outputs, and its exit code.
Finished Tag(const std::string& arguments) {
    return Started(std::string(CADENZOR_TAG_PATH) + " " + arguments + " 2>&1");
}

class SafeSave : public ::testing::Test {
protected:
    // An MP3 of a tone with an ID3v1 tag (the tag a cut file lost), made
    // once for the suite.
    static void SetUpTestSuite() {
        source_ = new testing::TempFolder;
        const std::string wave = source_->Posix("tone.wav");
        std::system(
            ("sox -n -r 44100 -c 2 -b 16 " + Quoted(wave) + " synth 10 sine 440 2>/dev/null").c_str());
        std::system(("lame --quiet -b 128 --tt Old --id3v1-only " + Quoted(wave) + " " +
                     Quoted(source_->Posix("tone.mp3")))
                        .c_str());
        mp3_ = new std::string(source_->Read("tone.mp3"));
    }
    static void TearDownTestSuite() {
        delete source_;
        delete mp3_;
    }
    void SetUp() override {
        if (mp3_->size() < 100000) GTEST_SKIP() << "sox and lame made no MP3";
    }

    static inline testing::TempFolder* source_ = nullptr;
    static inline std::string* mp3_ = nullptr;
    testing::TempFolder temp;
};

// A small tmpfs of its own, unmounted at the end.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::string& folder) : folder_(folder) {
        fs::create_directories(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    std::uint64_t FreeBytes() const {
        struct statvfs facts {};
        ::statvfs(folder_.c_str(), &facts);
        return static_cast<std::uint64_t>(facts.f_bavail) * facts.f_frsize;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// The disk fills up while the copy is made, or while the tags go into it:
// either way the file keeps every byte, and nothing else is left behind.
TEST_F(SafeSave, AFullDiskLeavesTheFileAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    struct Case {
        const char* name;
        std::int64_t roomBeyondTheFile;  // free space once the file is there, less the file's size
    };
    const std::string comment(100000, 'c');  // a 100 kB ID3v2 comment
    for (const Case& c : {Case{"no room for the copy", -65536}, Case{"no room for the tags", 16384}}) {
        SCOPED_TRACE(c.name);
        const SmallTmpfs disk(temp.Posix("disk"));
        if (!disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
        temp.Write("disk/song.mp3", *mp3_);
        const std::int64_t filler = static_cast<std::int64_t>(disk.FreeBytes()) -
                                    static_cast<std::int64_t>(mp3_->size()) - c.roomBeyondTheFile;
        ASSERT_GT(filler, 0);
        temp.Write("disk/filler", std::string(static_cast<std::size_t>(filler), 'f'));

        const std::string song = Quoted(temp.Posix("disk/song.mp3"));
        const Finished run = Tag("--title New --comment " + comment + " " + song);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.output.find("Tagged"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("cannot tag " + temp.Posix("disk/song.mp3")), std::string::npos)
            << run.output;
        EXPECT_TRUE(temp.Read("disk/song.mp3") == *mp3_) << "the file changed";
        EXPECT_EQ(Entries(temp.Posix("disk")), (std::vector<std::string>{"filler", "song.mp3"}));

        // With room, the same command tags it.
        fs::remove(temp.Posix("disk/filler"));
        EXPECT_EQ(Tag("--title New --comment " + comment + " " + song).status, 0);
    }
}

TEST_F(SafeSave, AFileWithSeveralHardLinksIsRefused) {
    temp.Write("song.mp3", *mp3_);
    fs::create_hard_link(temp.Posix("song.mp3"), temp.Posix("other name.mp3"));
    const Finished run = Tag("--title New " + Quoted(temp.Posix("song.mp3")));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("has 2 hard links"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Tagged"), std::string::npos) << run.output;
    EXPECT_TRUE(temp.Read("song.mp3") == *mp3_);
    EXPECT_EQ(fs::hard_link_count(temp.Posix("song.mp3")), 2u);
    EXPECT_EQ(Entries(temp.Posix()), (std::vector<std::string>{"other name.mp3", "song.mp3"}));
}

// The file may be written, its folder not: the copy has nowhere to go.
TEST_F(SafeSave, AFileInAFolderTheTaggerMayNotWriteIsRefused) {
    fs::permissions(temp.Posix(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    temp.MakeFolder("locked");
    temp.Write("locked/song.mp3", *mp3_);
    ASSERT_TRUE(testing::GiveToUnprivileged(temp.Posix("locked/song.mp3")));
    fs::permissions(temp.Posix("locked/song.mp3"), fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read | fs::perms::others_read);
    fs::permissions(temp.Posix("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    const std::string song = temp.Posix("locked/song.mp3");
    EXPECT_TRUE(testing::AsUnprivileged([&song] {
        const Finished run = Tag("--title New " + Quoted(song));
        return run.status != 0 && run.output.find("may not write its folder") != std::string::npos &&
               run.output.find("Tagged") == std::string::npos;
    }));
    EXPECT_TRUE(temp.Read("locked/song.mp3") == *mp3_);
    EXPECT_EQ(Entries(temp.Posix("locked")), (std::vector<std::string>{"song.mp3"}));
    fs::permissions(temp.Posix("locked"), fs::perms::owner_all);
}

// The tagged file has the mode, owner and group the file had; tagged
// through a symbolic link, the link stays and its target is tagged.
TEST_F(SafeSave, TheTaggedFileKeepsModeOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
    temp.Write("song.mp3", *mp3_);
    const std::string song = temp.Posix("song.mp3");
    ASSERT_EQ(::chown(song.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(song.c_str(), 0640), 0);
    fs::create_symlink(song, temp.Posix("link.mp3"));
    const Finished run = Tag("--title New " + Quoted(temp.Posix("link.mp3")));
    EXPECT_EQ(run.status, 0) << run.output;
    struct stat after {};
    ASSERT_EQ(::stat(song.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 8765u);
    EXPECT_TRUE(fs::is_symlink(temp.Posix("link.mp3")));
    EXPECT_NE(temp.Read("song.mp3"), *mp3_);
    EXPECT_EQ(Entries(temp.Posix()), (std::vector<std::string>{"link.mp3", "song.mp3"}));
}

// How many bytes a process has written so far; nothing once it is gone.
std::optional<std::uint64_t> BytesWritten(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string key; io >> key;) {
        std::uint64_t value = 0;
        io >> value;
        if (key == "wchar:") return value;
    }
    return std::nullopt;
}

// The size of the ID3v2 tag that a tagged MP3 starts with, header included.
std::size_t Id3v2Size(const std::string& bytes) {
    if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0) return 0;
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i) size = size * 128 + (static_cast<unsigned char>(bytes[i]) & 0x7f);
    return size + 10;
}

// SIGTERM or SIGINT reaches the tagger at many moments of a save of a 20 MB
// file: as soon as it writes, and after each further quarter of the file's
// size written (the copy, then the tags moving the audio along it). Each
// time the file is either as it was or wholly tagged, and no copy is left.
TEST_F(SafeSave, ASignalDuringTheSaveLeavesTheFileWholeAndNoCopy) {
    std::string big;
    const std::string audio = mp3_->substr(0, mp3_->size() - 128);  // without its ID3v1 tag
    while (big.size() < 20'000'000) big += audio;
    const std::string song = temp.Posix("big.mp3");
    int endedBySignal = 0;
    for (int quarter = 0; quarter <= 10; ++quarter) {
        const int signal = quarter % 2 == 0 ? SIGTERM : SIGINT;
        SCOPED_TRACE(std::string(strsignal(signal)) + " after " + std::to_string(quarter) + " quarters");
        temp.Write("big.mp3", big);
        const std::uint64_t threshold = std::max<std::uint64_t>(1, big.size() / 4 * quarter);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::signal(SIGINT, SIG_DFL);  // a shell's background job ignores it
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(CADENZOR_TAG_PATH, CADENZOR_TAG_PATH, "--title", "New", song.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        for (;;) {
            if (::waitpid(pid, &status, WNOHANG) == pid) break;
            const auto written = BytesWritten(pid);
            if (written && *written >= threshold) {
                ::kill(pid, signal);
                ::waitpid(pid, &status, 0);
                break;
            }
        }
        const bool signalled = WIFSIGNALED(status) && WTERMSIG(status) == signal;
        EXPECT_TRUE(signalled || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        endedBySignal += signalled ? 1 : 0;
        const std::string after = temp.Read("big.mp3");
        if (after != big) {
            const std::size_t tag = Id3v2Size(after);
            EXPECT_GT(tag, 0u) << "the file is neither as it was nor tagged";
            EXPECT_EQ(after.size(), tag + big.size() + 128) << "the file is neither as it was nor tagged";
            EXPECT_TRUE(after.compare(tag, big.size(), big) == 0) << "the audio changed";
        }
        EXPECT_EQ(Entries(temp.Posix()), (std::vector<std::string>{"big.mp3"}));
    }
    // The first signal comes as the first byte is written, in the middle of
    // the save.
    EXPECT_GE(endedBySignal, 1);
}

}  // namespace
}  // namespace cadenzor::tagger
