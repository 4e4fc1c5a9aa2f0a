// The file list follows the job Go started: a real job run by cadenzor-cmd
// with Debian's lame, one item converted and one failed by the check that
// its output is whole, each item's state read through its data roles.

#include <QLineEdit>

#include "running_platform.h"

namespace cadenzor::testing {
namespace {

using JobStatesTest = RealJobTest;

QString StateOf(FileListView* list, int row) {
    return list->topLevelItem(row)->data(0, FileListView::kJobStateRole).toString();
}

TEST_F(JobStatesTest, EachItemShowsHowItsBlockFared) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    app.Write("whole.wav", SilentWav());
    // Its header promises more sound than the file holds.
    const std::string whole = SilentWav();
    app.Write("cut.wav", whole.substr(0, whole.size() / 2));
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    Find<QCheckBox>("chkTag")->setChecked(false);
    DialogSeams::QueueOpenAnswer({app.Posix("whole.wav"), app.Posix("cut.wav")});
    Find<QPushButton>("cmdAdd")->click();
    Find<QPushButton>("cmdGo")->click();
    ASSERT_EQ(running.started.size(), 1u);

    FileListView* list = window->FileList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QTreeWidgetItem* done = list->topLevelItem(0);
    QTreeWidgetItem* failed = list->topLevelItem(1);
    EXPECT_EQ(StateOf(list, 0), QStringLiteral("done"));
    EXPECT_EQ(done->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("done"));
    EXPECT_FALSE(done->data(0, FileListView::kJobFailedRole).toBool());
    EXPECT_EQ(done->toolTip(0), Q(app.Posix("whole.wav")));

    EXPECT_EQ(StateOf(list, 1), QStringLiteral("failed"));
    EXPECT_EQ(failed->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(failed->data(0, FileListView::kJobFailedRole).toBool());
    // The reason of the check that failed it (no command line failed).
    EXPECT_TRUE(failed->toolTip(0).endsWith(QStringLiteral("cut.mp3: the output holds 0.2 s of 0.5 s")))
        << failed->toolTip(0).toStdString();
    // The job ended: the usual title again, the states kept.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cadenzor"));

    // A changed list drops the states, and the path is the tooltip again.
    app.Write("more.wav", SilentWav());
    DialogSeams::QueueOpenAnswer({app.Posix("more.wav")});
    Find<QPushButton>("cmdAdd")->click();
    EXPECT_TRUE(StateOf(list, 1).isEmpty());
    EXPECT_TRUE(failed->data(0, Qt::AccessibleTextRole).isNull());
    EXPECT_EQ(failed->toolTip(0), Q(app.Posix("cut.wav")));
}

}  // namespace
}  // namespace cadenzor::testing
