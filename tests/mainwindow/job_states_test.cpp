// The file list follows the job Go started: a real job run by cadenzor-cmd
// with Debian's lame, one item converted and one failed by the check that
// its output is whole, each item's state read through its data roles; at
// the end, and while it runs.

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "running_platform.h"

namespace cadenzor::testing {
namespace {

// Two sources through the window's Go, LAME without tags: the first whole,
// the second cut short (its header promises more sound than the file
// holds), which the check of its output fails.
template <class Fixture>
class TwoFileJob : public Fixture {
protected:
    FileListView* StartTwoFileJob() {
        this->app.Write("whole.wav", SilentWav());
        const std::string whole = SilentWav();
        this->app.Write("cut.wav", whole.substr(0, whole.size() / 2));
        this->Start();
        this->SelectCodec("LAME");
        this->Box("cmblame")->setEditText(QStringLiteral("--silent"));
        this->template Find<QCheckBox>("chkTag")->setChecked(false);
        DialogSeams::QueueOpenAnswer({this->app.Posix("whole.wav"), this->app.Posix("cut.wav")});
        this->template Find<QPushButton>("cmdAdd")->click();
        this->template Find<QPushButton>("cmdGo")->click();
        return this->window->FileList();
    }
};

using JobStatesTest = TwoFileJob<RealJobTest>;

QString StateOf(FileListView* list, int row) {
    return list->topLevelItem(row)->data(0, FileListView::kJobStateRole).toString();
}

TEST_F(JobStatesTest, EachItemShowsHowItsBlockFared) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    FileListView* list = StartTwoFileJob();
    ASSERT_EQ(running.started.size(), 1u);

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
    // The job ended: the title says how it fared, the states are kept.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cadenzor \u2014 1 done, 1 failed"));

    // A changed list drops the states, and the path is the tooltip again.
    app.Write("more.wav", SilentWav());
    DialogSeams::QueueOpenAnswer({app.Posix("more.wav")});
    Find<QPushButton>("cmdAdd")->click();
    EXPECT_TRUE(StateOf(list, 1).isEmpty());
    EXPECT_TRUE(failed->data(0, Qt::AccessibleTextRole).isNull());
    EXPECT_EQ(failed->toolTip(0), Q(app.Posix("cut.wav")));
}

// A program the console cannot start fails its item, and the tooltip
// names the program and why above the line that named it.
TEST_F(JobStatesTest, AProgramThatCannotBeStartedIsTheFailuresReason) {
    app.Write("a.wav", SilentWav());
    app.MakeFolder("no-programs");
    Start();
    SelectCodec("LAME");
    Find<QCheckBox>("chkTag")->setChecked(false);
    DialogSeams::QueueOpenAnswer({app.Posix("a.wav")});
    Find<QPushButton>("cmdAdd")->click();
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", app.Posix("no-programs").c_str(), 1);
    Find<QPushButton>("cmdGo")->click();
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(running.started.size(), 1u);

    FileListView* list = window->FileList();
    EXPECT_EQ(StateOf(list, 0), QStringLiteral("failed"));
    const QString tooltip = list->topLevelItem(0)->toolTip(0);
    EXPECT_TRUE(
        tooltip.startsWith(QStringLiteral("lame could not be started: it was not found\n\"lame.exe\" ")))
        << tooltip.toStdString();
}

// A .flac that holds no FLAC, piped to LAME and tagged (as at a first
// start): the row's tooltip names flac, which failed on its own, with the
// last line it wrote, above its command with the source's POSIX path; not
// the tagger that then found no output, nor the Windows names.
TEST_F(JobStatesTest, AFailedRowNamesTheProgramThatFailedOnItsOwn) {
    if (!OnPath("flac") || !OnPath("lame")) GTEST_SKIP() << "Debian's flac and lame are not installed";
    app.Write("bad.flac", "this is no FLAC stream");
    Start();
    SelectCodec("LAME");
    ASSERT_TRUE(Find<QCheckBox>("chkTag")->isChecked());
    DialogSeams::QueueOpenAnswer({app.Posix("bad.flac")});
    Find<QPushButton>("cmdAdd")->click();
    Find<QPushButton>("cmdGo")->click();
    ASSERT_EQ(running.started.size(), 1u);

    FileListView* list = window->FileList();
    EXPECT_EQ(StateOf(list, 0), QStringLiteral("failed"));
    const QStringList lines = list->topLevelItem(0)->toolTip(0).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << list->topLevelItem(0)->toolTip(0).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("flac failed (errorlevel 1): "))) << lines[0].toStdString();
    EXPECT_GT(lines[0].size(), QStringLiteral("flac failed (errorlevel 1): ").size()) << "what flac said last";
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("flac "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" \"") + Q(app.Posix("bad.flac")) + QStringLiteral("\"")))
        << lines[1].toStdString();
}

// Pumps the window's events until the condition holds; false after a
// minute, a time no healthy run comes near.
bool AwaitWindow(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition()) return true;
        QTest::qWait(20);
    }
    return condition();
}

// A job that cadenzor-cmd runs in the background while the window is
// watched. The job's lame is a stand-in on PATH that says it started a
// source ("<name>.started") and waits until the test lets that source go
// ("<name>.go") before it runs Debian's lame, so that each state is seen
// for as long as the test looks.
class LiveJobTest : public TwoFileJob<MainWindowTest> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        windowStarter = &background;
        app.MakeFolder("stand-in");
        app.MakeFolder("gates");
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        lame_ = RealLame();
        app.Write("stand-in/lame", "#!/bin/sh\n"
                                   "for argument; do case \"$argument\" in *.wav) name=${argument##*/};; esac; done\n"
                                   "echo $$ > '" + Gate("$name.pid") + "'\n"
                                   ": > '" + Gate("$name.started") + "'\n"
                                   "while [ ! -e '" + Gate("$name.go") + "' ]; do sleep 0.02; done\n"
                                   "exec '" + lame_ + "' \"$@\"\n");
        std::filesystem::permissions(app.Posix("stand-in/lame"), std::filesystem::perms::owner_all);
        setenv("PATH", (app.Posix("stand-in") + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        MainWindowTest::TearDown();
    }

    static std::string RealLame() {
        for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"}) {
            const std::string path = std::string(folder) + "/lame";
            if (::access(path.c_str(), X_OK) == 0) return path;
        }
        return {};
    }
    // The gate's name in the stand-in's own script ($name stays for it).
    std::string Gate(const std::string& name) const { return app.Posix("gates") + "'\"/" + name + "\"'"; }
    bool Started(const std::string& source) const {
        return std::filesystem::exists(app.Posix("gates/" + source + ".started"));
    }
    void LetGo(const std::string& source) const { app.Write("gates/" + source + ".go", ""); }


    std::string Log() const { return app.Read("cmd.log"); }

    BackgroundStarter background{app.Posix("cmd.log")};
    std::string lame_;

private:
    std::string oldPath_;
};

const QString kDash = QStringLiteral(" \u2014 ");

TEST_F(LiveJobTest, EachItemGoesFromWaitingThroughConvertingToHowItFared) {
    if (lame_.empty()) GTEST_SKIP() << "Debian's lame is not installed";
    FileListView* list = StartTwoFileJob();
    ASSERT_GT(background.pid, 0) << "cadenzor-cmd was not started";
    ASSERT_EQ(list->topLevelItemCount(), 2);

    // One file at a time: the first converts, the second waits.
    ASSERT_TRUE(AwaitWindow([&] { return StateOf(list, 0) == QStringLiteral("converting"); }))
        << StateOf(list, 0).toStdString() << "\n"
        << Log();
    EXPECT_EQ(StateOf(list, 1), QStringLiteral("waiting"));
    EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
              QStringLiteral("converting"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cadenzor") + kDash + QStringLiteral("0 of 2 done"));

    // The first is done: the second converts, and the time left is guessed.
    LetGo("whole.wav");
    ASSERT_TRUE(AwaitWindow([&] { return StateOf(list, 1) == QStringLiteral("converting"); }))
        << StateOf(list, 1).toStdString() << "\n"
        << Log();
    EXPECT_EQ(StateOf(list, 0), QStringLiteral("done"));
    const QRegularExpression oneDone(QStringLiteral("^Cadenzor \u2014 1 of 2 done, about \\d+:\\d\\d left$"));
    EXPECT_TRUE(AwaitWindow([&] { return oneDone.match(window->windowTitle()).hasMatch(); }))
        << window->windowTitle().toStdString();

    // The second fails its check: the reason is its tooltip, and the
    // window's title tells the job's end.
    LetGo("cut.wav");
    ASSERT_TRUE(AwaitWindow([&] { return window->windowTitle() == QStringLiteral("Cadenzor \u2014 1 done, 1 failed"); }))
        << window->windowTitle().toStdString() << "\n"
        << Log();
    EXPECT_EQ(StateOf(list, 0), QStringLiteral("done"));
    EXPECT_EQ(StateOf(list, 1), QStringLiteral("failed"));
    EXPECT_TRUE(list->topLevelItem(1)->data(0, FileListView::kJobFailedRole).toBool());
    EXPECT_TRUE(list->topLevelItem(1)->toolTip(0).endsWith(
        QStringLiteral("cut.mp3: the output holds 0.2 s of 0.5 s")))
        << list->topLevelItem(1)->toolTip(0).toStdString();
    EXPECT_EQ(background.Wait(), 0x100) << Log();  // exit status 1: a block failed
}

// A console killed outright writes no end: the window sees the job's lock
// let go, and the item that was converting will never finish.
TEST_F(LiveJobTest, AKilledConsoleLeavesItsRunningItemNotFinished) {
    if (lame_.empty()) GTEST_SKIP() << "Debian's lame is not installed";
    FileListView* list = StartTwoFileJob();
    ASSERT_GT(background.pid, 0) << "cadenzor-cmd was not started";
    ASSERT_TRUE(AwaitWindow([&] { return StateOf(list, 0) == QStringLiteral("converting"); }))
        << StateOf(list, 0).toStdString() << "\n"
        << Log();
    ASSERT_TRUE(AwaitWindow([&] { return Started("whole.wav"); }));
    ASSERT_EQ(::kill(background.pid, SIGKILL), 0);
    background.Wait();
    // The program the killed console had started still waits at its gate.
    ASSERT_TRUE(AwaitWindow([&] { return StateOf(list, 0) == QStringLiteral("not finished"); }))
        << StateOf(list, 0).toStdString();
    EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
              QStringLiteral("not finished"));
    EXPECT_EQ(StateOf(list, 1), QStringLiteral("waiting"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cadenzor \u2014 0 done, 2 not finished"));
    // The orphaned program is not left to outlive the test.
    const pid_t orphan = std::atoi(app.Read("gates/whole.wav.pid").c_str());
    ASSERT_GT(orphan, 0);
    ::kill(orphan, SIGKILL);
}

}  // namespace
}  // namespace cadenzor::testing
