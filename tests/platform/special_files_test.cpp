// Named pipes, sockets and devices among the files: the platform tells them
// from files and folders, and reading one never waits for a writer.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/folder_tree.h"
#include "platform/pipe_rescue.h"
#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A listening Unix socket at the path, closed with the object.
class Socket {
public:
    // The path is copied into sun_path, at most its size less one byte, so the zero-filled address
    // stays terminated. Bound is true only when both socket and bind succeeded; bind is what
    // creates the socket file at the path.
    explicit Socket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // Only a descriptor that socket returned is closed. The file bind created stays until
    // TempFolder removes the folder.
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

class SpecialFilesTest : public ::testing::Test {
protected:
    // Every entry in album is named like a .wav, so only its kind sets it apart: 01 a regular
    // file, 02 a named pipe, 03 a socket, 04 a link to a device, 05 a link to 01, and sub a
    // folder.
    void SetUp() override {
        temp.MakeFolder("album/sub");
        temp.Write("album/01.wav", "audio");
        ASSERT_TRUE(testing::MakePipe(temp.Posix("album/02.wav")));
        // The optional lets the socket be built once the folder exists. Members are destroyed in
        // reverse order, so the socket closes before the temporary folder is removed.
        socket.emplace(temp.Posix("album/03.wav"));
        ASSERT_TRUE(socket->Bound());
        fs::create_symlink("/dev/null", temp.Posix("album/04.wav"));  // a device, through a link
        fs::create_symlink(temp.Posix("album/01.wav"), temp.Posix("album/05.wav"));
    }
    TempFolder temp;
    std::optional<Socket> socket;
    PosixPlatform platform;
};

TEST_F(SpecialFilesTest, PipesSocketsAndDevicesAreNeitherFilesNorFolders) {
    const struct {
        std::string name;
        bool special;
    } cases[] = {{"01.wav", false}, {"02.wav", true},  {"03.wav", true},
                 {"04.wav", true},  {"05.wav", false}, {"sub", false}};
    // The folder is listed once, and each case checks that FactsOf and the listing agree; a link
    // is judged by what it leads to, so 04 is special and 05 is not.
    const std::optional<std::vector<FoundEntry>> entries = platform.ReadFolder(temp.Windows("album"));
    ASSERT_TRUE(entries);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FileFacts> facts = platform.FactsOf(temp.Windows("album\\" + c.name));
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->special, c.special);
        // Finds the listed entry by comparing each entry's name with the case's name.
        const auto entry = std::ranges::find(*entries, c.name, &FoundEntry::name);
        ASSERT_NE(entry, entries->end());
        EXPECT_EQ(entry->special, c.special);
        EXPECT_EQ(entry->directory, c.name == "sub");
    }
    // The batch form FactsOfEach must also mark the pipe as special.
    const std::vector<std::optional<FileFacts>> each = platform.FactsOfEach({temp.Windows("album\\02.wav")});
    EXPECT_TRUE(each.at(0) && each[0]->special);
}

TEST_F(SpecialFilesTest, ReadingAPipeNeverWaits) {
    // Rescued is checked last, so it covers both reads of the pipe and the device and the write to
    // the device.
    const testing::PipeRescue rescue({temp.Posix("album/02.wav")});
    EXPECT_EQ(platform.ReadFile(temp.Windows("album\\02.wav")), std::nullopt);
    EXPECT_EQ(platform.ReadFile(temp.Windows("album\\04.wav")), std::nullopt);
    EXPECT_EQ(platform.ReadFile(temp.Windows("album\\05.wav")), "audio");
    // Writing through the link to a device is refused.
    EXPECT_FALSE(platform.WriteFile(temp.Windows("album\\04.wav"), "x", false));
    EXPECT_FALSE(rescue.Rescued());
}

// A dropped folder's pipes and the like are told apart from its files.
TEST_F(SpecialFilesTest, AFolderTreeSetsApartWhatIsNotAFile) {
    // A pipe named cover.jpg matches the second part of the pattern, yet it must land in special
    // and not in files.
    ASSERT_TRUE(testing::MakePipe(temp.Posix("album/sub/cover.jpg")));
    temp.Write("album/sub/06.wav", "audio");
    const FolderTree tree = ListFolderTree(platform, temp.Windows("album"), "*.wav;cover.jpg");
    std::vector<std::string> files;
    for (const TreeFile& file : tree.files) files.push_back(file.relativeFolder + file.name);
    // Files come back relative to the dropped folder in Windows form, while special entries come
    // back as full Windows paths, both in the order shown.
    EXPECT_EQ(files, (std::vector<std::string>{"01.wav", "05.wav", "sub\\06.wav"}));
    const std::string album = temp.Windows("album") + "\\";
    EXPECT_EQ(tree.special, (std::vector<std::string>{album + "02.wav", album + "03.wav", album + "04.wav",
                                                      album + "sub\\cover.jpg"}));
}

}  // namespace
}  // namespace cadenzor
