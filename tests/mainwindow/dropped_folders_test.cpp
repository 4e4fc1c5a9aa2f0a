// A folder dropped on the list is kept as a folder: F5 in the list, and Go,
// bring the list up to date with what was added to it or removed from it on
// disk since the drop, in the drop's own order; a row the user removed stays
// removed. A notice beside the list's caption says what changed.

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "running_platform.h"

namespace cadenzor::testing {
namespace {

// Its Go runs each job for real, which lets go of the job for the next Go.
class DroppedFoldersTest : public RealJobTest {
protected:
    void Put(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(app.Posix(path)).parent_path());
        app.Write(path, SilentWav());
    }
    void Remove(const std::string& path) { std::filesystem::remove(app.Posix(path)); }
    std::vector<std::string> Listed() {
        std::vector<std::string> rows;
        FileListView* list = window->FileList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(ToAnsi(list->topLevelItem(i)->text(0)));
        return rows;
    }
    std::string Caption() { return ToAnsi(window->FileList()->headerItem()->text(0)); }
    void PressF5() { QTest::keyClick(window->FileList(), Qt::Key_F5); }
    void RemoveRow(const std::string& text) {
        FileListView* list = window->FileList();
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (ToAnsi(list->topLevelItem(i)->text(0)) == text) list->topLevelItem(i)->setSelected(true);
        Find<QPushButton>("cmdRmv")->click();
    }
};

TEST_F(DroppedFoldersTest, F5BringsTheListUpToDateWithTheDroppedFolder) {
    Put("Library/Artist A/Album 1/01.wav");
    Put("Library/Artist A/Album 1/02.wav");
    Put("Library/Artist B/Album 3/01.wav");
    Put("single.wav");
    Start();
    window->AddDroppedPaths({Q(app.Posix("Library")), Q(app.Posix("single.wav"))});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Library/Artist A/Album 1/01.wav", "Library/Artist A/Album 1/02.wav",
                                                  "Library/Artist B/Album 3/01.wav", "single.wav"}));
    EXPECT_EQ(Caption(), "Files \u2014 4 files listed from 3 folders");

    // The user takes a row out; on disk an album comes, a file goes and
    // another comes, and a file beside the dropped folder is no concern.
    RemoveRow("Library/Artist A/Album 1/02.wav");
    Put("Library/Artist A/Album 2/01.wav");
    Remove("Library/Artist B/Album 3/01.wav");
    Put("Library/Artist B/Album 3/02.wav");
    Put("other.wav");
    PressF5();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Library/Artist A/Album 1/01.wav", "Library/Artist A/Album 2/01.wav",
                                                  "Library/Artist B/Album 3/02.wav", "single.wav"}));
    EXPECT_EQ(Caption(), "Files \u2014 2 files added, 1 removed on disk");
    EXPECT_TRUE(DialogSeams::Messages().empty());

    // Nothing new: the list stays, the row the user removed too.
    PressF5();
    EXPECT_EQ(Listed().size(), 4u);
    EXPECT_EQ(Caption(), "Files \u2014 nothing changed on disk");
    // The notice goes with the next change to the list.
    RemoveRow("single.wav");
    EXPECT_EQ(Caption(), "Files");

    // The removed row's file gone from disk and back is a new file.
    Remove("Library/Artist A/Album 1/02.wav");
    PressF5();
    Put("Library/Artist A/Album 1/02.wav");
    PressF5();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Library/Artist A/Album 1/01.wav", "Library/Artist A/Album 1/02.wav",
                                                  "Library/Artist A/Album 2/01.wav", "Library/Artist B/Album 3/02.wav"}));
    EXPECT_EQ(Caption(), "Files \u2014 1 file added on disk");

    // After Clear the folder is forgotten.
    Find<QPushButton>("cmdClear")->click();
    PressF5();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Caption(), "Files");
}

// A dropped folder that cannot be read now, or is gone, changes nothing:
// its files may be back once it can be read.
TEST_F(DroppedFoldersTest, AFolderThatCannotBeReadChangesNothing) {
    Put("Library/A/01.wav");
    Put("Library/B/01.wav");
    Start();
    window->AddDroppedPaths({Q(app.Posix("Library"))});
    const std::vector<std::string> listed = {"Library/A/01.wav", "Library/B/01.wav"};
    std::filesystem::rename(app.Posix("Library"), app.Posix("Moved"));
    PressF5();
    EXPECT_EQ(Listed(), listed);
    std::filesystem::rename(app.Posix("Moved"), app.Posix("Library"));

    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    std::filesystem::permissions(app.Posix("Library/B"), std::filesystem::perms::none);
    PressF5();
    std::filesystem::permissions(app.Posix("Library/B"), std::filesystem::perms::owner_all);
    EXPECT_EQ(Listed(), listed);
}

// Go looks at the dropped folders first: a new album is converted without
// Clear and a second drop, a file gone is not asked for, and no box stops
// the job to say so.
TEST_F(DroppedFoldersTest, GoConvertsWhatCameToTheFolderSinceTheDrop) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    Put("Library/A/01.wav");
    Put("Library/A/02.wav");
    app.MakeFolder("out");
    Start();
    SelectCodec("LAME");
    Find<QCheckBox>("chkTag")->setChecked(false);
    Find<QLineEdit>("txtPath")->setText(Q(app.Posix("out")));
    window->AddDroppedPaths({Q(app.Posix("Library"))});
    Find<QPushButton>("cmdGo")->click();
    ASSERT_EQ(running.started.size(), 1u);

    Put("Library/B/01.wav");
    Remove("Library/A/02.wav");
    Find<QPushButton>("cmdGo")->click();
    ASSERT_EQ(running.started.size(), 2u) << (DialogSeams::Messages().empty() ? "" : DialogSeams::Messages()[0].text);
    EXPECT_TRUE(DialogSeams::Messages().empty());
    const std::string script = app.Read("go.bat");
    EXPECT_NE(script.find(app.Windows("Library/B") + "\\01.wav"), std::string::npos) << script;
    EXPECT_EQ(script.find("02.wav"), std::string::npos) << script;
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Library/A/01.wav", "Library/B/01.wav"}));
    EXPECT_EQ(Caption(), "Files \u2014 1 file added, 1 removed on disk");
}

}  // namespace
}  // namespace cadenzor::testing
