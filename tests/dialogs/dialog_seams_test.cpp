#include "platform/qt/dialog_seams.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_fixture.h"

namespace cadenzor {
namespace {

using namespace std::string_literals;

class DialogSeamsTest : public testing::DialogTest {};

TEST_F(DialogSeamsTest, OneFileGivesItsFolderWithABackslash) {
    const OpenDialogResult r = OpenResultFor({"/home/u/music/a.wav"});
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(r.Folder, "Z:\\home\\u\\music\\");
    EXPECT_EQ(r.Files, std::vector<std::string>{"a.wav"});
}

TEST_F(DialogSeamsTest, SeveralFilesGiveTheirFolderWithoutABackslashExceptAtTheRoot) {
    OpenDialogResult r = OpenResultFor({"/home/u/b.wav", "/home/u/a.wav"});
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Folder, "Z:\\home\\u");
    EXPECT_EQ(r.Files, (std::vector<std::string>{"b.wav", "a.wav"}));
    r = OpenResultFor({"/a.wav", "/b.wav"});
    EXPECT_EQ(r.Folder, "Z:\\");
    r = OpenResultFor({"/a.wav"});
    EXPECT_EQ(r.Folder, "Z:\\");
}

TEST_F(DialogSeamsTest, EveryChosenNameIsKeptPastTwoHundred) {
    std::vector<std::string> paths;
    for (int i = 0; i < 250; ++i) paths.push_back("/m/" + std::to_string(i) + ".wav");
    const OpenDialogResult r = OpenResultFor(paths);
    EXPECT_EQ(r.Count, 250);
    ASSERT_EQ(r.Files.size(), 250u);
    EXPECT_EQ(r.Files.back(), "249.wav");
}

TEST_F(DialogSeamsTest, QueuedAnswersAreTakenInOrderAndAnEmptyQueueCancels) {
    DialogSeams::QueueOpenAnswer({"/x/one.wav"});
    DialogSeams::QueueOpenAnswer({});
    EXPECT_EQ(ShowOpenDialog(nullptr, "").Files, std::vector<std::string>{"one.wav"});
    const OpenDialogResult cancelled = ShowOpenDialog(nullptr, "");
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_EQ(cancelled.Count, 0);
    EXPECT_TRUE(cancelled.Folder.empty());
    EXPECT_TRUE(ShowOpenDialog(nullptr, "").Cancelled);
}

TEST_F(DialogSeamsTest, BarsAndNulsSeparateTheFilterAlike) {
    const std::vector<std::string> expected{"Wave (*.wav)", "*.wav;*.wave", "All", "*.*"};
    EXPECT_EQ(SplitDialogFilter("Wave (*.wav)|*.wav;*.wave|All|*.*"), expected);
    EXPECT_EQ(SplitDialogFilter("Wave (*.wav)\0*.wav;*.wave\0All\0*.*\0\0"s), expected);
    EXPECT_EQ(SplitDialogFilter(""), (std::vector<std::string>{"All Files (*.*)", "*.*"}));
    ShowOpenDialog(nullptr, "A|*.a");
    EXPECT_EQ(DialogSeams::LastOpenFilter(), (std::vector<std::string>{"A", "*.a"}));
}

TEST_F(DialogSeamsTest, BrowsedFoldersEndInExactlyOneBackslash) {
    DialogSeams::QueueFolderAnswer("/home/u/out");
    DialogSeams::QueueFolderAnswer("/");
    DialogSeams::QueueFolderAnswer("");
    EXPECT_EQ(BrowseForFolder(nullptr, "Select an output folder"), "Z:\\home\\u\\out\\");
    EXPECT_EQ(BrowseForFolder(nullptr, "Select an output folder"), "Z:\\");
    EXPECT_EQ(BrowseForFolder(nullptr, "Select an output folder"), "");
    EXPECT_EQ(BrowseForFolder(nullptr, "Select an output folder"), "");
}

// A folder whose name holds "\" or bytes that are not UTF-8 would name
// another folder in Windows form: it is refused as if cancelled, and said.
TEST_F(DialogSeamsTest, BrowsedFoldersThatCannotBePassedOnAreRefused) {
    for (const std::string folder : {"/home/u/a\\b", "/home/u/\xE9t\xE9"}) {
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        DialogSeams::QueueFolderAnswer(folder);
        EXPECT_EQ(BrowseForFolder(nullptr, "Select an output folder"), "") << folder;
        ASSERT_EQ(DialogSeams::Messages().size(), 1u);
        EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Information);
    }
}

TEST_F(DialogSeamsTest, MessagesAreRecorded) {
    ShowMessage(nullptr, "Nothing to do", MessageIcon::Information);
    ShowMessage(nullptr, "Careful", MessageIcon::Warning);
    ASSERT_EQ(DialogSeams::Messages().size(), 2u);
    EXPECT_EQ(DialogSeams::Messages()[0].text, "Nothing to do");
    EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(DialogSeams::Messages()[1].icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace cadenzor
