// The end of a job, where a user will see it: the window's title says how it
// fared, the list shows the first failure, and the desktop's notification
// service (a fake one on the test's own session bus) hears of it while the
// window is not in front. While the job runs, the list keeps the row being
// converted in view until the user scrolls it.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QScrollBar>
#include <QTest>
#include <QVariantMap>
#include <filesystem>
#include <functional>

#include "dialogs/options_controls.h"
#include "dialogs/options_dialog.h"
#include "platform/qt/desktop_notice.h"
#include "running_platform.h"

namespace cadenzor::testing {
namespace {

// org.freedesktop.Notifications as a desktop offers it, on a connection of
// its own, keeping each notice it is sent.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        QString app, summary, body;
    };
    std::vector<Notice> notices;

    bool Register() {
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications")));
        return bus_->isConnected() && bus_->registerService(QString::fromLatin1(kNotificationService)) &&
               bus_->registerObject(QString::fromLatin1(kNotificationPath), this, QDBusConnection::ExportAllSlots);
    }
    ~FakeNotifications() override {
        if (!bus_) return;
        bus_->unregisterObject(QString::fromLatin1(kNotificationPath));
        bus_->unregisterService(QString::fromLatin1(kNotificationService));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    }

public slots:
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        notices.push_back({app, summary, body});
        return uint(notices.size());
    }
    // Answered only after every call sent before it has been.
    QString Ping() { return QStringLiteral("pong"); }

private:
    std::unique_ptr<QDBusConnection> bus_;
};

// Pumps the window's events until the condition holds; false after a minute,
// a time no healthy run comes near.
bool AwaitWindow(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition()) return true;
        QTest::qWait(20);
    }
    return condition();
}

QString StateOf(FileListView* list, int row) {
    return list->topLevelItem(row)->data(0, FileListView::kJobStateRole).toString();
}

bool InView(FileListView* list, int row) {
    return list->viewport()->rect().intersects(list->visualItemRect(list->topLevelItem(row)));
}

std::string Name(int row) { return "t" + std::string(row < 10 ? "0" : "") + std::to_string(row) + ".wav"; }

// Forty sources through the window's Go, one at a time, LAME without tags;
// "t26.wav" is cut short and fails the check of its output. The job's lame
// is a stand-in on PATH that, for a source with a gate ("<name>.gate"), says
// it started ("<name>.started") and waits until the test lets it go
// ("<name>.go") before it runs Debian's lame.
class JobFinishTest : public MainWindowTest {
protected:
    static constexpr int kRows = 40;
    static constexpr int kCut = 26;

    void SetUp() override {
        MainWindowTest::SetUp();
        if (QDBusConnection::sessionBus().isConnected()) {
            ASSERT_TRUE(notifications.Register());
        }
        windowStarter = &background;
        app.MakeFolder("stand-in");
        app.MakeFolder("gates");
        app.MakeFolder("music");
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (lame_.empty() && ::access((std::string(folder) + "/lame").c_str(), X_OK) == 0)
                lame_ = std::string(folder) + "/lame";
        app.Write("stand-in/lame", "#!/bin/sh\n"
                                   "for argument; do case \"$argument\" in *.wav) name=${argument##*/};; esac; done\n"
                                   "if [ -e '" + Gate("$name.gate") + "' ]; then\n"
                                   "  : > '" + Gate("$name.started") + "'\n"
                                   "  while [ ! -e '" + Gate("$name.go") + "' ]; do sleep 0.02; done\n"
                                   "fi\n"
                                   "exec '" + lame_ + "' \"$@\"\n");
        std::filesystem::permissions(app.Posix("stand-in/lame"), std::filesystem::perms::owner_all);
        setenv("PATH", (app.Posix("stand-in") + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        MainWindowTest::TearDown();
    }

    // The gate's name in the stand-in's own script ($name stays for it).
    std::string Gate(const std::string& name) const { return app.Posix("gates") + "'\"/" + name + "\"'"; }
    void Close(int row) const { app.Write("gates/" + Name(row) + ".gate", ""); }
    void LetGo(int row) const { app.Write("gates/" + Name(row) + ".go", ""); }

    FileListView* StartJob() {
        const std::string whole = SilentWav();
        std::vector<std::string> paths;
        for (int row = 0; row < kRows; ++row) {
            app.Write("music/" + Name(row), row == kCut ? whole.substr(0, whole.size() / 2) : whole);
            paths.push_back(app.Posix("music/" + Name(row)));
        }
        Start();
        SelectCodec("LAME");
        Box("cmblame")->setEditText(QStringLiteral("--silent"));
        Find<QCheckBox>("chkTag")->setChecked(false);
        OptionsControls(Options()).cmbJobs->setCurrentIndex(0);  // one file at a time
        DialogSeams::QueueOpenAnswer(paths);
        Find<QPushButton>("cmdAdd")->click();
        Find<QPushButton>("cmdGo")->click();
        return window->FileList();
    }

    // Every notice sent so far has reached the fake service.
    void SettleNotices() {
        if (!QDBusConnection::sessionBus().isConnected()) return;
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            QString::fromLatin1(kNotificationService), QString::fromLatin1(kNotificationPath),
            QString::fromLatin1(kNotificationService), QStringLiteral("Ping"));
        const QDBusMessage answer = QDBusConnection::sessionBus().call(ping, QDBus::BlockWithGui);
        ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
        QApplication::processEvents();
    }

    FakeNotifications notifications;
    BackgroundStarter background{app.Posix("cmd.log")};
    std::string lame_;

private:
    std::string oldPath_;
};

TEST_F(JobFinishTest, TheListFollowsTheJobUntilScrolledAndTheEndIsNoticed) {
    if (lame_.empty()) GTEST_SKIP() << "Debian's lame is not installed";
    Close(20);
    Close(32);
    FileListView* list = StartJob();
    ASSERT_GT(background.pid, 0) << "cadenzor-cmd was not started";
    ASSERT_EQ(list->topLevelItemCount(), kRows);
    ASSERT_FALSE(InView(list, 32)) << "the list shows all its rows at once";

    // The row being converted is kept in view.
    ASSERT_TRUE(AwaitWindow([&] { return StateOf(list, 20) == QStringLiteral("converting"); })) << app.Read("cmd.log");
    EXPECT_TRUE(InView(list, 20));
    EXPECT_FALSE(InView(list, 0));

    // Scrolled by the user, the list stays where it was put.
    list->verticalScrollBar()->setValue(0);
    LetGo(20);
    ASSERT_TRUE(AwaitWindow([&] { return StateOf(list, 32) == QStringLiteral("converting"); })) << app.Read("cmd.log");
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(InView(list, 32));

    // Another window in front: the desktop hears of the end.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(AwaitWindow([&] { return !window->isActiveWindow(); }));
    LetGo(32);
    const QString finish = QStringLiteral("Cadenzor \u2014 39 done, 1 failed");
    ASSERT_TRUE(AwaitWindow([&] { return window->windowTitle() == finish; }))
        << window->windowTitle().toStdString() << "\n"
        << app.Read("cmd.log");
    // The first failure is shown, wherever the user left the list.
    EXPECT_EQ(StateOf(list, kCut), QStringLiteral("failed"));
    EXPECT_TRUE(InView(list, kCut));
    EXPECT_EQ(background.Wait(), 0x100) << app.Read("cmd.log");

    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus to notify";
    ASSERT_TRUE(AwaitWindow([&] { return !notifications.notices.empty(); }));
    SettleNotices();
    ASSERT_EQ(notifications.notices.size(), 1u);
    EXPECT_EQ(notifications.notices[0].app, QStringLiteral("Cadenzor"));
    EXPECT_EQ(notifications.notices[0].summary, QStringLiteral("The job is finished"));
    EXPECT_EQ(notifications.notices[0].body, QStringLiteral("39 done, 1 failed"));

    // The title keeps the end until the list changes.
    Find<QPushButton>("cmdClear")->click();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cadenzor"));
}

// A window in front needs no notice: the title and the list say it all.
TEST_F(JobFinishTest, AWindowInFrontIsNotNotified) {
    if (lame_.empty()) GTEST_SKIP() << "Debian's lame is not installed";
    FileListView* list = StartJob();
    window->activateWindow();
    ASSERT_TRUE(AwaitWindow([&] { return window->isActiveWindow(); }));
    ASSERT_TRUE(AwaitWindow([&] { return window->windowTitle() == QStringLiteral("Cadenzor \u2014 39 done, 1 failed"); }))
        << window->windowTitle().toStdString() << "\n"
        << app.Read("cmd.log");
    EXPECT_TRUE(InView(list, kCut));
    EXPECT_EQ(background.Wait(), 0x100) << app.Read("cmd.log");
    SettleNotices();
    EXPECT_TRUE(notifications.notices.empty());
}

}  // namespace
}  // namespace cadenzor::testing

#include "job_finish_test.moc"
