// Filling and emptying the file list: the open-file dialog, drops of files
// and folders, Remove, the Delete key and Clear.

#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "main_window_fixture.h"
#include "mainwindow/file_list_sources.h"
#include "platform/qt/open_paths_link.h"

namespace cadenzor::testing {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// Helpers that read the list back as (folder, name) pairs and drive drops and selections the way a
// user would.
class FileListTest : public MainWindowTest {
protected:
    // Pairs in list order, taken from Files() rather than from the shown text, so folder and name
    // are checked apart.
    Items Listed() {
        Items items;
        for (const JobItem& item : window->FileList()->Files()) items.emplace_back(item.folder, item.name);
        return items;
    }
    // A drag-enter then a drop on the viewport, as a real drag sends them; each must be accepted.
    // The mime data lives on the stack and outlives both events.
    void Drop(const QStringList& nativePaths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : nativePaths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        FileListView* list = window->FileList();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        ASSERT_TRUE(drop.isAccepted());
    }
    // Clears first, so only the given top-level rows end up selected.
    void SelectRows(std::initializer_list<int> rows) {
        window->FileList()->clearSelection();
        for (int row : rows) window->FileList()->topLevelItem(row)->setSelected(true);
    }
};

// Three clicks: two answered, the third finds no queued answer and counts as cancelled. The
// duplicate b.wav is kept, so the list does not merge duplicates.
TEST_F(FileListTest, DialogAddsEveryChosenFileWithItsFolder) {
    Start();
    app.MakeFolder("music");
    DialogSeams::QueueOpenAnswer({app.Posix("music/b.wav"), app.Posix("music/a.mp3")});
    Find<QPushButton>("cmdAdd")->click();
    DialogSeams::QueueOpenAnswer({app.Posix("music/b.wav")});
    Find<QPushButton>("cmdAdd")->click();
    Find<QPushButton>("cmdAdd")->click();  // cancelled: adds nothing
    const std::string folder = app.Windows("music") + "\\";
    EXPECT_EQ(Listed(), (Items{{folder, "b.wav"}, {folder, "a.mp3"}, {folder, "b.wav"}}));
    // The row shows only the file name; the folder is held apart.
    EXPECT_EQ(window->FileList()->topLevelItem(0)->text(0), QStringLiteral("b.wav"));
    // The open dialog's filter list has 40 entries, from "All supported file types" first to "*.*"
    // last.
    EXPECT_EQ(DialogSeams::LastOpenFilter().front(), "All supported file types");
    EXPECT_EQ(DialogSeams::LastOpenFilter().size(), 40u);
    EXPECT_EQ(DialogSeams::LastOpenFilter().back(), "*.*");
}

// `cadenzor PATH...` while a window of the same data folder runs: the paths
// reach that window as a drop, and no second window is needed.
TEST_F(FileListTest, PathsFromASecondStartArriveInTheRunningWindow) {
    // A second start must hand its paths to the window already listening for its data folder.
    Start();
    app.MakeFolder("music");
    app.Write("music/a.wav", "RIFF");
    app.Write("music/b.mp3", "ID3");
    // The server name comes from the data folder's Windows path, so two data folders never share a
    // window.
    const QString name = OpenPathsServerName(app.Windows());
    EXPECT_NE(name, OpenPathsServerName(app.Windows("music"))) << "one name per data folder";
    // Sending fails while no window listens, which is when a second start would open its own
    // window.
    EXPECT_FALSE(SendPathsToRunningWindow(name, {Q(app.Posix("music/a.wav"))})) << "nobody listens yet";
    window->AcceptPathsFrom(name);
    ASSERT_TRUE(SendPathsToRunningWindow(name, {Q(app.Posix("music/a.wav")), Q(app.Posix("music/b.mp3"))}));
    // The paths arrive through the event loop, so this waits up to 200 × 10 ms = 2 s for both
    // rows.
    for (int i = 0; i < 200 && Listed().size() < 2; ++i) QTest::qWait(10);
    const std::string folder = app.Windows("music") + "\\";
    EXPECT_EQ(Listed(), (Items{{folder, "a.wav"}, {folder, "b.mp3"}}));
}

// c.mp3 is a folder and is skipped despite matching *.mp3; notes.txt and recycled match no
// pattern. loose.txt was dropped as a file and is listed although it matches no pattern.
TEST_F(FileListTest, DroppedFolderAddsMatchesByPatternOrderAndSkipsSubFolders) {
    app.MakeFolder("drop/c.mp3");
    app.Write("drop/b.wav", "");
    app.Write("drop/a.mp3", "");
    app.Write("drop/d.opus", "");
    app.Write("drop/notes.txt", "");
    app.Write("drop/recycled", "");
    app.Write("loose.txt", "");
    Start();
    Drop({Q(app.Posix("drop")), Q(app.Posix("loose.txt"))});
    const std::string folder = app.Windows("drop") + "\\";
    // a.mp3, b.wav, d.opus follow the order of DropPatterns (mp3 before wav before opus), not the
    // folder's order.
    EXPECT_EQ(Listed(), (Items{{folder, "a.mp3"}, {folder, "b.wav"}, {folder, "d.opus"},
                               {app.Windows() + "\\", "loose.txt"}}));
    // Every folder ends in a backslash and is a Z: path, so folder + name is a full Windows path.
    for (const auto& [tag, name] : Listed()) EXPECT_EQ(tag.back(), '\\');
    EXPECT_EQ(folder.rfind("Z:\\", 0), 0u);
}

// A dropped folder tree: its items keep their folders below the folder that
// holds the dropped one, the list shows that path and the whole one as a
// tooltip; files dropped as files, and a folder whose files all lie in it,
// stay plain items; names a Windows path cannot hold are left out, and a
// folder that cannot be read is named.
TEST_F(FileListTest, DroppedFolderTreeListsPathsBelowTheFolderThatHoldsIt) {
    // cover.jpg matches no pattern; what?.flac and "Odd: Name" hold characters a Windows path
    // cannot hold, so both are left out and named.
    for (const char* name : {"Music/Library/Artist A/Album 1/01 Intro.flac", "Music/Library/Artist A/Album 2/01 Intro.flac",
                             "Music/Library/Artist A/Album 2/cover.jpg", "Music/Library/Artist A/Album 2/what?.flac",
                             "Music/Library/Odd: Name/x.flac", "Music/Flat/b.wav", "Music/Flat/a.mp3",
                             "Music/loose.flac"}) {
        app.MakeFolder(std::filesystem::path(name).parent_path().string());
        app.Write(name, "");
    }
    Start();
    Drop({Q(app.Posix("Music/Library")), Q(app.Posix("Music/Flat")), Q(app.Posix("Music/loose.flac"))});
    const std::string library = app.Windows("Music\\Library") + "\\";
    const std::vector<JobItem> listed = window->FileList()->Files();
    // Two Library files, two Flat files and the loose file, in drop order.
    ASSERT_EQ(listed.size(), 5u);
    // The relative folder begins with the dropped folder's own name and the shown text uses
    // forward slashes; Flat's files lie directly in it, so they get an empty relative folder and
    // show only their names.
    const struct {
        std::string folder, name, relative, shown, tooltip;
    } expected[] = {
        {library + "Artist A\\Album 1\\", "01 Intro.flac", "Library\\Artist A\\Album 1\\",
         "Library/Artist A/Album 1/01 Intro.flac", app.Posix("Music/Library/Artist A/Album 1/01 Intro.flac")},
        {library + "Artist A\\Album 2\\", "01 Intro.flac", "Library\\Artist A\\Album 2\\",
         "Library/Artist A/Album 2/01 Intro.flac", app.Posix("Music/Library/Artist A/Album 2/01 Intro.flac")},
        {app.Windows("Music\\Flat") + "\\", "a.mp3", "", "a.mp3", app.Posix("Music/Flat/a.mp3")},
        {app.Windows("Music\\Flat") + "\\", "b.wav", "", "b.wav", app.Posix("Music/Flat/b.wav")},
        {app.Windows("Music") + "\\", "loose.flac", "", "loose.flac", app.Posix("Music/loose.flac")},
    };
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].folder, expected[i].folder) << i;
        EXPECT_EQ(listed[i].name, expected[i].name) << i;
        EXPECT_EQ(listed[i].relativeFolder, expected[i].relative) << i;
        const QTreeWidgetItem* item = window->FileList()->topLevelItem(int(i));
        EXPECT_EQ(item->text(0), Q(expected[i].shown)) << i;
        EXPECT_EQ(item->toolTip(0), Q(expected[i].tooltip)) << i;
    }
    // One message names both left-out files by their native paths.
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_NE(DialogSeams::Messages()[0].text.find(app.Posix("Music/Library/Artist A/Album 2/what?.flac")),
              std::string::npos);
    EXPECT_NE(DialogSeams::Messages()[0].text.find(app.Posix("Music/Library/Odd: Name/x.flac")), std::string::npos);
}

// A drop says beside the list's caption how many files it listed and from
// how many folders, and in one message what it left out and why.
TEST_F(FileListTest, ADropCountsWhatItListedAndNamesWhatItLeftOutInOneMessage) {
    // Album 1 gives 01 and 02 and Album 2 gives 01: 3 files from 2 folders. what?.flac and the
    // pipe 02.flac are the 2 left out.
    for (const char* name : {"Music/Album 1/01.flac", "Music/Album 1/02.flac", "Music/Album 2/01.flac",
                             "Music/Album 2/what?.flac"}) {
        app.MakeFolder(std::filesystem::path(name).parent_path().string());
        app.Write(name, "");
    }
    // 02.flac matches *.flac but is a named pipe, not a regular file, so the drop must leave it
    // out rather than read it.
    ASSERT_EQ(::mkfifo(app.Posix("Music/Album 2/02.flac").c_str(), 0600), 0);
    Start();
    const QString caption = window->FileList()->headerItem()->text(0);
    Drop({Q(app.Posix("Music"))});
    // The count is appended to the caption after an em dash; the caption's own text is kept.
    EXPECT_EQ(window->FileList()->headerItem()->text(0),
              caption + QStringLiteral(" \u2014 3 files listed from 2 folders, 2 left out"));
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    const std::string& message = DialogSeams::Messages()[0].text;
    // rfind with position 0 tests that the message starts with the count and the first reason.
    EXPECT_EQ(message.rfind("3 files listed from 2 folders, 2 left out.\r\n\r\nThese files were left out, because their "
                            "names hold",
                            0),
              0u)
        << message;
    EXPECT_NE(message.find(app.Posix("Music/Album 2/what?.flac")), std::string::npos);
    EXPECT_NE(message.find("named pipe (FIFO), a socket or a device rather than a regular file, and reading one could "
                           "wait until another program writes to it:\r\n" +
                           app.Posix("Music/Album 2/02.flac")),
              std::string::npos)
        << message;

    // Nothing left out: the count alone, and no message.
    DialogSeams::Reset();
    DialogSeams::SetAnswersOnly(true);
    // A single dropped file counts as one folder, and the words turn singular: "1 file", "1
    // folder".
    Drop({Q(app.Posix("Music/Album 1/01.flac"))});
    EXPECT_EQ(window->FileList()->headerItem()->text(0), caption + QStringLiteral(" \u2014 1 file listed from 1 folder"));
    EXPECT_TRUE(DialogSeams::Messages().empty());
}

// 2,000 items over i % 200 give 200 distinct folders; counts get thousands separators and an
// unreadable folder is appended as its own clause.
TEST(ListedText, CountsReadAsProse) {
    DroppedItems dropped;
    for (int i = 0; i < 2000; ++i) dropped.items.push_back({"Z:\\m\\" + std::to_string(i % 200) + "\\", "a.flac"});
    dropped.unreadable = {"/m/x"};
    EXPECT_EQ(ListedText(dropped), "2,000 files listed from 200 folders, 1 folder unreadable");
    // An empty result still reads as a sentence, with plural nouns for zero.
    EXPECT_EQ(ListedText({}), "0 files listed from 0 folders");
}

// Removing every other item in one batch leaves the list, the current item
// and the selection as removing them one by one did.
TEST_F(FileListTest, ScatteredSelectionIsRemovedAsOneByOne) {
    // Nine rows 0.wav to 8.wav, rebuilt before each case, so every case starts from the same list.
    Start();
    std::vector<JobItem> items;
    for (int i = 0; i < 9; ++i) items.push_back({"Z:\\m\\", std::to_string(i) + ".wav"});
    window->FileList()->AddFiles(items);
    const struct {
        std::vector<int> selected;
        int current;
        std::string left;
        // The current row after removal: the next surviving row after a removed current one (4
        // gives 5), the one before when none follows (8 gives 7), the same row when it was not
        // selected (2 stays 2), and none when all go.
        std::string current_after;
    } cases[] = {
        {{0, 2, 4, 6, 8}, 4, "1357", "5"},
        {{0, 2, 4, 6, 8}, 8, "1357", "7"},
        {{1, 3, 5, 7}, 2, "02468", "2"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 3, "", ""},
    };
    for (const auto& c : cases) {
        window->FileList()->clear();
        window->FileList()->AddFiles(items);
        // NoUpdate makes the row current without selecting it, so the selection is just the case's
        // rows.
        window->FileList()->setCurrentItem(window->FileList()->topLevelItem(c.current), 0, QItemSelectionModel::NoUpdate);
        window->FileList()->clearSelection();
        for (int row : c.selected) window->FileList()->topLevelItem(row)->setSelected(true);
        Find<QPushButton>("cmdRmv")->click();
        std::string left;
        // Each name's first character stands for its row, so "1357" is the list left.
        for (const JobItem& item : window->FileList()->Files()) left += item.name.substr(0, 1);
        EXPECT_EQ(left, c.left) << c.current;
        QTreeWidgetItem* current = window->FileList()->currentItem();
        EXPECT_EQ(current ? ToAnsi(current->text(0)).substr(0, 1) : std::string(), c.current_after) << c.current;
        // The surviving current row is selected and is the only row selected.
        if (current) {
            EXPECT_TRUE(current->isSelected());
            EXPECT_EQ(window->FileList()->selectedItems().size(), 1);
        }
    }
}

// The twenty patterns in the order a dropped folder lists them, joined by semicolons.
TEST_F(FileListTest, DropPatternsAreTheTwentyKnownExtensions) {
    EXPECT_EQ(DropPatterns(),
              "*.mp4;*.m4a;*.mp3;*.mp2;*.spx;*.wav;*.ogg;*.opus;*.mpc;*.mp+;*.aac;*.ape;*.ofs;*.ofr;*.pac;*.shn;"
              "*.tta;*.wv;*.flac;*.la");
}

TEST_F(FileListTest, RemoveTakesTheSelectionAndSelectsTheCurrentItem) {
    Start();
    window->FileList()->AddFiles(
        {{"Z:\\m\\", "1.wav"}, {"Z:\\m\\", "2.wav"}, {"Z:\\m\\", "3.wav"}, {"Z:\\m\\", "4.wav"}});
    // 4.wav is current and unselected while rows 1 and 2 go; it stays current and becomes
    // selected.
    window->FileList()->setCurrentItem(window->FileList()->topLevelItem(3));
    SelectRows({1, 2});
    Find<QPushButton>("cmdRmv")->click();
    EXPECT_EQ(Listed(), (Items{{"Z:\\m\\", "1.wav"}, {"Z:\\m\\", "4.wav"}}));
    EXPECT_TRUE(window->FileList()->currentItem()->isSelected());

    // Nothing selected removes nothing; the current item becomes selected.
    window->FileList()->clearSelection();
    Find<QPushButton>("cmdRmv")->click();
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(window->FileList()->selectedItems().size(), 1);
}

// Files added by the dialog or by a drop leave nothing selected, but the
// list has a current item: Remove with nothing selected then selects it.
TEST_F(FileListTest, AddedFilesGiveTheListACurrentItemLeftUnselected) {
    // Each way starts from Clear: the dialog, a drop of two files and a drop of their folder must
    // all leave row 0 current and nothing selected.
    app.MakeFolder("music");
    app.Write("music/a.wav", "");
    app.Write("music/b.wav", "");
    const std::vector<std::function<void()>> ways = {
        [&] {
            DialogSeams::QueueOpenAnswer({app.Posix("music/a.wav"), app.Posix("music/b.wav")});
            Find<QPushButton>("cmdAdd")->click();
        },
        [&] {
            Drop({Q(app.Posix("music/a.wav")), Q(app.Posix("music/b.wav"))});
        },
        [&] { Drop({Q(app.Posix("music"))}); },
    };
    Start();
    for (std::size_t way = 0; way < ways.size(); ++way) {
        Find<QPushButton>("cmdClear")->click();
        ways[way]();
        FileListView* list = window->FileList();
        ASSERT_EQ(list->topLevelItemCount(), 2) << way;
        EXPECT_TRUE(list->selectedItems().isEmpty()) << way;
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0)) << way;
        // The first Remove only selects the current row; the count stays 2.
        Find<QPushButton>("cmdRmv")->click();
        EXPECT_EQ(list->topLevelItemCount(), 2) << way;
        EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(0)}) << way;
    }
}

// A dropped folder's files come in name order, whatever order the folder
// keeps them in, grouped by the drop patterns as before.
TEST_F(FileListTest, DroppedFolderListsEachPatternsFilesByName) {
    // b.MP3 matches *.mp3, so pattern matching ignores case; each pattern's files come sorted by
    // name, the mp3 group before the wav group.
    app.MakeFolder("drop");
    for (const char* name : {"05.wav", "02.wav", "10.wav", "01.wav", "b.MP3", "04.wav", "03.wav", "A.mp3"})
        app.Write(std::string("drop/") + name, "");
    Start();
    Drop({Q(app.Posix("drop"))});
    std::vector<std::string> names;
    for (const auto& [tag, name] : Listed()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"A.mp3", "b.MP3", "01.wav", "02.wav", "03.wav", "04.wav",
                                               "05.wav", "10.wav"}));
}

TEST_F(FileListTest, DeleteKeyRemovesOtherKeysDoNot) {
    Start();
    window->FileList()->AddFiles({{"Z:\\m\\", "1.wav"}, {"Z:\\m\\", "2.wav"}});
    SelectRows({0});
    // Removal happens on the key's release and only for Delete; the release of A leaves both rows.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(window->FileList(), &other);
    EXPECT_EQ(Listed().size(), 2u);
    QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(window->FileList(), &del);
    EXPECT_EQ(Listed(), (Items{{"Z:\\m\\", "2.wav"}}));
}

TEST_F(FileListTest, ClearEmptiesTheListAndAnEmptyListStaysEmpty) {
    Start();
    // Clear on an empty list leaves it empty; the two identical rows added next are both kept.
    Find<QPushButton>("cmdClear")->click();
    window->FileList()->AddFiles({{"Z:\\m\\", "1.wav"}, {"Z:\\m\\", "1.wav"}});
    EXPECT_EQ(Listed().size(), 2u);
    Find<QPushButton>("cmdClear")->click();
    EXPECT_TRUE(Listed().empty());
    // After Clear the single column fills the viewport's width.
    EXPECT_EQ(window->FileList()->columnWidth(0), window->FileList()->viewport()->width());
}

}  // namespace
}  // namespace cadenzor::testing
