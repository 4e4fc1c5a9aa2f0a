/*
 * Tests the INI-style settings functions (DefaultSettingsFile, ReadSetting/ReadSettings,
 * WriteSetting/WriteSettings) against a real temporary folder, through a platform whose executable
 * folder is that folder. Each test writes through the functions and then either compares the raw
 * file bytes with temp.Read or reads the values back through the same functions. The same folder
 * is addressed both in Windows form (temp.Windows) and in POSIX form (temp.Posix). The failure
 * tests use unwritable targets, a socket in place of the file and a file size limit, then check
 * that the old file and the folder stay as they were.
 */
#include "settings/settings_file.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor {
namespace {

// A platform whose executable lies in the test's own folder.
class AppFolderPlatform : public PosixPlatform {
public:
    // Takes the folder in Windows form, which DefaultSettingsFile joins with a backslash and
    // "Cadenzor.ini".
    explicit AppFolderPlatform(std::string folder) : folder_(std::move(folder)) {}
    std::string ExecutableFolder() override { return folder_; }
    // A copy placed in the test's own folder keeps its files there.
    bool PortableWithoutSettings() override { return true; }

private:
    std::string folder_;
};

class SettingsFile : public ::testing::Test {
protected:
    testing::TempFolder temp;
    // Members are built in declaration order, so temp already exists when its Windows path is
    // taken here.
    AppFolderPlatform platform{temp.Windows()};
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        // Lists only the top level of the temp folder; the failure tests use it to show that no
        // stray or temporary file was left.
        for (const auto& e : std::filesystem::directory_iterator(temp.Posix())) names.push_back(e.path().filename());
        return names;
    }
};

TEST_F(SettingsFile, DefaultFileIsCadenzorIniBesideTheExecutable) {
    EXPECT_EQ(DefaultSettingsFile(platform), temp.Windows() + "\\Cadenzor.ini");
    // A folder that already ends in a backslash gets no second one: "Z:\\" gives
    // "Z:\\Cadenzor.ini".
    EXPECT_EQ(DefaultSettingsFile(*std::make_unique<AppFolderPlatform>("Z:\\")), "Z:\\Cadenzor.ini");

    EXPECT_TRUE(WriteSetting(platform, "Form Data", "frmMain.Left", "120"));
    // A new file holds the section header and then the key, each ended by CRLF.
    EXPECT_EQ(temp.Read("Cadenzor.ini"), "[Form Data]\r\nfrmMain.Left=120\r\n");
    EXPECT_EQ(ReadSetting(platform, "Form Data", "frmMain.Left"), "120");
}

TEST_F(SettingsFile, MissingFileReadsEmptyAndIsNotCreated) {
    EXPECT_EQ(ReadSetting(platform, "Form Data", "frmMain.Left"), "");
    EXPECT_EQ(ReadSettings(platform, {{"Form Data", "frmMain.Left"}, {"Control Data", "x"}}),
              (std::vector<std::string>{"", ""}));
    // Reading must not create the file, so the folder stays empty.
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(SettingsFile, FileIsWrittenWithCrLfAndOtherLinesSurvive) {
    const std::string file = temp.Windows("My Settings.ini");
    temp.Write("My Settings.ini", "; kept\r\n\r\n[Control Data]\nfrmTag.txtYear.Value = 1999\n");
    // The section name matches case-insensitively, so "control data" finds "[Control Data]". The
    // new key goes under that section after its last key, while the hand-made lines keep their LF
    // endings.
    EXPECT_TRUE(WriteSetting(platform, "control data", "frmMain.txtPath.Value", "Z:\\music\\", file));
    // A section the file lacks is appended at the end, and an empty value is still written as
    // "key=".
    EXPECT_TRUE(WriteSetting(platform, "Form Data", "frmMain.WindowState", "", file));
    EXPECT_EQ(temp.Read("My Settings.ini"),
              "; kept\r\n\r\n[Control Data]\nfrmTag.txtYear.Value = 1999\nfrmMain.txtPath.Value=Z:\\music\\\r\n"
              "[Form Data]\r\nfrmMain.WindowState=\r\n");
    // The blanks around "=" in " = 1999" are dropped on reading.
    EXPECT_EQ(ReadSetting(platform, "Control Data", "frmTag.txtYear.Value", file), "1999");
}

// Around the 255-character buffer of the Windows calls and far beyond it:
// each value is stored on one line as it is, and read back whole, alone and
// among other keys.
TEST_F(SettingsFile, LongValuesComeBackWhole) {
    for (const std::size_t length : {254u, 255u, 256u, 300u, 5000u}) {
        std::string options;
        // For length 254, "-b 0 -b 1 …" is built until it reaches at least 254 characters and is
        // then cut to 253 before the final 'x'.
        for (std::size_t i = 0; options.size() < length; ++i) options += "-b " + std::to_string(i) + " ";
        options.resize(length - 1);
        options += 'x';  // no blank at the end, which the reader would drop
        SCOPED_TRACE(length);
        EXPECT_TRUE(WriteSetting(platform, "Control Data", "frmMain.cmblame.Value", options));
        EXPECT_EQ(temp.Read("Cadenzor.ini"), "[Control Data]\r\nfrmMain.cmblame.Value=" + options + "\r\n");
        EXPECT_EQ(ReadSetting(platform, "Control Data", "frmMain.cmblame.Value"), options);
        const std::vector<ProfileKey> keys{{"Control Data", "none"}, {"Control Data", "frmMain.cmblame.Value"}};
        EXPECT_EQ(ReadSettings(platform, keys), (std::vector<std::string>{"", options}));
    }
}

TEST_F(SettingsFile, BatchFormsGiveTheSameFileAndValuesAsSingleCalls) {
    const std::string seed = "[Control Data]\r\n; hand-made\r\nfrmMain.chkDel.Value=0\r\n\r\n[Other]\r\na=b\r\n";
    temp.Write("single.ini", seed);
    temp.Write("batch.ini", seed);
    std::vector<ProfileEntry> entries;
    for (int i = 0; i < 40; ++i) {
        // i = 0, 3, 6… go to Form Data and the rest to Control Data. Keys repeat from i = 25, so i
        // = 28 (Control Data) rewrites key3, which i = 3 put in Form Data: duplicates land both in
        // the same section and in different ones.
        const std::string section = i % 3 == 0 ? "Form Data" : "Control Data";
        entries.push_back({section, "frmMain.key" + std::to_string(i % 25) + ".Value", "value " + std::to_string(i)});
    }
    // Differs from the seeded "frmMain.chkDel.Value=0" only in case, so it must update that line
    // rather than add a second one.
    entries.push_back({"CONTROL DATA", "frmmain.chkdel.value", "1"});

    for (const ProfileEntry& e : entries) EXPECT_TRUE(WriteSetting(platform, e.section, e.key, e.value, temp.Windows("single.ini")));
    EXPECT_TRUE(WriteSettings(platform, entries, temp.Windows("batch.ini")));
    // One batch call must leave exactly the bytes that the same entries written one at a time
    // leave.
    EXPECT_EQ(temp.Read("batch.ini"), temp.Read("single.ini"));

    std::vector<ProfileKey> keys;
    std::vector<std::string> singles;
    for (const ProfileEntry& e : entries) {
        keys.push_back({e.section, e.key});
        singles.push_back(ReadSetting(platform, e.section, e.key, temp.Windows("single.ini")));
    }
    // Reading in a batch must give each key the same value that single reads give.
    EXPECT_EQ(ReadSettings(platform, keys, temp.Windows("batch.ini")), singles);
}

TEST_F(SettingsFile, UnwritablePlacesReportFailure) {
    EXPECT_FALSE(WriteSetting(platform, "S", "k", "v", "C:\\Cadenzor.ini"));
    // The missing folder is not created, so the write fails.
    EXPECT_FALSE(WriteSetting(platform, "S", "k", "v", temp.Windows("missing\\Cadenzor.ini")));
    temp.MakeFolder("folder.ini");
    EXPECT_FALSE(WriteSetting(platform, "S", "k", "v", temp.Windows("folder.ini")));
    // The failed write leaves the directory that carries the file's name in place.
    EXPECT_TRUE(std::filesystem::is_directory(temp.Posix("folder.ini")));
}

// A file that exists but cannot be read (a socket here, since root reads any
// regular file) must not be replaced by one holding just the new key.
TEST_F(SettingsFile, UnreadableFileIsNotRewrittenFromNothing) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = temp.Posix("Cadenzor.ini");
    // sun_path has a fixed size; a longer path would not fit into the address.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    EXPECT_FALSE(WriteSetting(platform, "S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_socket(path));
    ::close(fd);
    // A path whose file does not exist reads as empty.
    EXPECT_EQ(ReadSetting(platform, "S", "k", "C:\\Cadenzor.ini"), "");
}

// A write that cannot complete (here: the file size limit, which binds root
// too, standing in for a full disk) leaves the old file untouched and no
// temporary file behind.
TEST_F(SettingsFile, FailedWriteLeavesTheOldFileAsItWas) {
    const std::string old = "[S]\r\nk=old\r\n";
    temp.Write("Cadenzor.ini", old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past RLIMIT_FSIZE sends SIGXFSZ, which would end the process by default; while it is
    // ignored, the write fails with an error that WriteSetting must report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteSetting(platform, "S", "k", std::string(100, 'n'));
    // The limit and the handler are put back before any check, so gtest and temp.Read are not held
    // to 16 bytes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(temp.Read("Cadenzor.ini"), old);
    // Only the original file remains, so no temporary file survived the failed write.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Cadenzor.ini"});
}

TEST_F(SettingsFile, RewriteKeepsPermissionsAndFollowsSymbolicLinks) {
    temp.MakeFolder("real");
    temp.Write("real/Cadenzor.ini", "[S]\r\nk=1\r\n");
    ::chmod(temp.Posix("real/Cadenzor.ini").c_str(), 0640);
    std::filesystem::create_symlink(temp.Posix("real/Cadenzor.ini"), temp.Posix("Cadenzor.ini"));

    EXPECT_TRUE(WriteSetting(platform, "S", "k", "2"));
    // The link stays a link, and the file it points to receives the new content.
    EXPECT_TRUE(std::filesystem::is_symlink(temp.Posix("Cadenzor.ini")));
    EXPECT_EQ(temp.Read("real/Cadenzor.ini"), "[S]\r\nk=2\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(temp.Posix("real/Cadenzor.ini").c_str(), &info), 0);
    // The rewritten file keeps its 0640 mode.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Tests count the calls a store makes; a single value must not show up as a
// batch in a derived platform.
TEST_F(SettingsFile, SingleCallsDoNotGoThroughBatchOverrides) {
    struct Counting : AppFolderPlatform {
        using AppFolderPlatform::AppFolderPlatform;
        int batches = 0;
        std::vector<std::string> GetPrivateProfileStrings(const std::vector<ProfileKey>& keys, std::size_t n,
                                                          const std::string& f) override {
            ++batches;
            // Calls PosixPlatform directly, so batches counts only calls that reach these
            // overrides.
            return PosixPlatform::GetPrivateProfileStrings(keys, n, f);
        }
        bool WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& f) override {
            ++batches;
            return PosixPlatform::WritePrivateProfileStrings(entries, f);
        }
    } counting(temp.Windows());
    WriteSetting(counting, "S", "k", "v");
    EXPECT_EQ(ReadSetting(counting, "S", "k"), "v");
    EXPECT_EQ(counting.batches, 0);
}

TEST_F(SettingsFile, PosixFormFileNameWorksToo) {
    const std::string file = temp.Posix("posix.ini");
    EXPECT_TRUE(WriteSetting(platform, "S", "k", "v", file));
    // A file written through its POSIX path reads back through the Windows form of the same path.
    EXPECT_EQ(ReadSetting(platform, "S", "k", temp.Windows("posix.ini")), "v");
}

}  // namespace
}  // namespace cadenzor
