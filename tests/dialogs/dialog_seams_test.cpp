#include "platform/qt/dialog_seams.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QTreeView>
#include <QFileSystemModel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <set>

#include "dialogs/dialog_fixture.h"
#include "dialogs/locations_dialog.h"
#include "mainwindow/file_list_sources.h"
#include "platform/qt/open_file_dialog.h"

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

// What the open-file dialog lists in a folder, with the caller's filter
// and the filter at `index` picked from its list as the user picks it.
std::set<std::string> Listed(const std::vector<std::string>& filter, int index, const std::string& folder,
                             const std::set<std::string>& expected) {
    const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(nullptr, filter);
    auto* files = dialog->findChild<QFileSystemModel*>();
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!files || !view || !types) return {"(not Qt's own dialog)"};
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog->setDirectory(FromAnsi(folder));
    loaded.wait(5000);
    for (int step = 0; step < index; ++step) QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentIndex(), index);
    // The list follows a new filter once the event loop has run.
    std::set<std::string> names;
    for (int round = 0; round < 200 && names != expected; ++round) {
        QTest::qWait(10);
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names.insert(ToAnsi(view->model()->index(row, 0, root).data().toString()));
    }
    return names;
}

// The filters mean what they mean on Windows: "All files (*.*)" lists every
// name, dot or not; the program filter lists the files that may be run,
// since POSIX programs carry no ".exe".
TEST_F(DialogSeamsTest, OpenDialogFiltersListWhatWindowsWouldOffer) {
    app.MakeFolder("pick/sub");
    for (const char* name : {"song", "lame", "a.wav", "a.opus", "notes.txt", "prog.exe"})
        app.Write(std::string("pick/") + name, "");
    std::filesystem::permissions(app.Posix("pick/lame"), std::filesystem::perms::owner_all);

    LocationsDialog locations;
    locations.findChild<QPushButton*>(QStringLiteral("cmdlame"))->click();  // answered: cancelled
    const std::vector<std::string> programFilter = DialogSeams::LastOpenFilter();
    const std::vector<std::string> addFilesFilter = SplitDialogFilter(AddFilesFilter());
    const std::set<std::string> every = {"song", "lame", "a.wav", "a.opus", "notes.txt", "prog.exe", "sub"};
    struct Case {
        const std::vector<std::string>& filter;
        int index;
        std::set<std::string> listed;
    };
    const Case cases[] = {
        {addFilesFilter, 0, {"a.wav", "a.opus", "sub"}},  // All supported file types
        {addFilesFilter, 1, {"a.wav", "sub"}},            // WAVE files (*.wav)
        {addFilesFilter, 8, {"a.opus", "sub"}},           // Opus files (*.opus)
        {addFilesFilter, 19, every},                      // All files (*.*)
        {programFilter, 0, {"sub"}},                      // lame.exe
        {programFilter, 1, {"lame", "sub"}},              // Executable files (*.exe)
        {programFilter, 2, every},                        // All files (*.*)
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed(c.filter, c.index, app.Posix("pick"), c.listed), c.listed) << c.filter[2 * c.index];
}

// The dialogs open in the folder asked for while it is there, else in the
// home folder (never in the folder the program was started from).
TEST_F(DialogSeamsTest, DialogsOpenInTheFolderAskedForOrElseAtHome) {
    app.MakeFolder("music");
    const std::string home = ToAnsi(QDir::homePath());
    struct Case {
        std::string asked;
        std::string opens;
    };
    const Case cases[] = {{"", home}, {app.Posix("music"), app.Posix("music")}, {app.Posix("gone"), home}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(OpeningFolder(c.asked), c.opens);
        EXPECT_EQ(ToAnsi(MakeOpenFileDialog(nullptr, SplitDialogFilter(""), c.asked)->directory().absolutePath()),
                  c.opens);
        EXPECT_EQ(ToAnsi(MakeFolderDialog(nullptr, QStringLiteral("Select"), c.asked)->directory().absolutePath()),
                  c.opens);
        ShowOpenDialog(nullptr, "", c.asked);
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), c.opens);
        BrowseForFolder(nullptr, "Select an output folder", c.asked);
        EXPECT_EQ(DialogSeams::LastOpeningFolder(), c.opens);
    }
}

// Qt sized the detail view's columns for sample texts, so a size such as
// "100.0 KiB" was shown as "100…KiB". Each column is as wide as what it shows.
TEST_F(DialogSeamsTest, DetailColumnsFitWhatTheyShow) {
    app.MakeFolder("pick/a folder with a name longer than the sample one");
    app.Write("pick/a track with a rather long name, as albums have them.flac", std::string(102400, 'x'));
    app.Write("pick/b.wav", std::string(1234567, 'x'));
    for (const bool folders : {false, true}) {
        SCOPED_TRACE(folders ? "folder browser" : "open-file dialog");
        const std::unique_ptr<QFileDialog> dialog =
            folders ? MakeFolderDialog(nullptr, QStringLiteral("Select"), app.Posix("pick"))
                    : MakeOpenFileDialog(nullptr, SplitDialogFilter(""), app.Posix("pick"));
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(view);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        const int rows = folders ? 1 : 3;
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == rows; }, 5000));
        QTest::qWait(300);  // the listing's sizes and dates arrive after its names
        for (int column = 0; column < view->header()->count(); ++column) {
            if (view->header()->isSectionHidden(column)) continue;
            EXPECT_GE(view->header()->sectionSize(column),
                      static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column))
                << ToAnsi(view->model()->headerData(column, Qt::Horizontal).toString());
        }
        dialog->hide();
    }
}

// A short message made a box so narrow that the window manager showed its
// caption as "C…or".
TEST_F(DialogSeamsTest, MessageBoxesLeaveRoomForTheirCaption) {
    for (const std::string text : {"Nothing to do!", "Please select an input directory"}) {
        const std::unique_ptr<QMessageBox> box = MessageBoxFor(nullptr, text, MessageIcon::Warning);
        box->adjustSize();
        EXPECT_GE(box->width(), TitleRoom(QStringLiteral("Cadenzor"))) << text;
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
