#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor::testing {
namespace {

class FileIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.MakeFolder("m/s");
        dir.Write("m/s/a.mp3", "a");
        dir.Write("m/s/b.mp3", "b");
        std::filesystem::create_directory_symlink(dir.Posix("m/s"), dir.Posix("link"));
    }
    FileIdentity Of(const std::string& path) { return IdentityOf(platform, path); }
    TempFolder dir;
    PosixPlatform platform;
};

TEST_F(FileIdentityTest, SpellingsOfOneFileAreOneFile) {
    const std::string s = dir.Windows("m\\s");
    const std::string same[][2] = {
        {s + "\\a.mp3", s + "\\.\\a.mp3"},
        {s + "\\a.mp3", dir.Windows("m") + "\\\\s\\a.mp3"},
        {s + "\\a.mp3", dir.Posix("m/s/a.mp3")},
        {s + "\\a.mp3", dir.Windows("link") + "\\a.mp3"},
        // Not there yet: its folder and its name, whatever the case.
        {s + "\\new.mp3", dir.Windows("link") + "\\.\\NEW.mp3"},
        {s + "\\out\\new.mp3", dir.Windows("link") + "\\OUT\\new.mp3"},
    };
    for (const auto& pair : same) EXPECT_EQ(Of(pair[0]), Of(pair[1])) << pair[0] << " and " << pair[1];

    const std::string other[][2] = {
        {s + "\\a.mp3", s + "\\b.mp3"},
        {s + "\\a.mp3", s + "\\a.wav"},
        {s + "\\new.mp3", dir.Windows("m") + "\\new.mp3"},
        {s + "\\out\\new.mp3", s + "\\new.mp3"},
    };
    for (const auto& pair : other) EXPECT_NE(Of(pair[0]), Of(pair[1])) << pair[0] << " and " << pair[1];
}

// A drive that does not exist here still compares by its text.
TEST_F(FileIdentityTest, PathsWithNoExistingRootCompareByText) {
    EXPECT_EQ(Of("C:\\Music\\A.mp3"), Of("c:\\music\\a.MP3"));
    EXPECT_NE(Of("C:\\Music\\a.mp3"), Of("C:\\Music\\b.mp3"));
    EXPECT_FALSE(Of("C:\\Music\\a.mp3").anchored);
}

}  // namespace
}  // namespace cadenzor::testing
