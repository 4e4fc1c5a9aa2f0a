// The socket over which `cadenzor PATH...` hands its paths to the running
// window is the user's alone: another user, run for real as "nobody", can
// neither take its place and receive the paths nor send the window any.

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "main_window_fixture.h"
#include "platform/qt/open_paths_link.h"
#include "platform/unprivileged.h"

namespace cadenzor::testing {
namespace {

// other_user_socket (beside this test) run as the user nobody.
class OtherUser {
public:
    ~OtherUser() {
        if (listener_.state() != QProcess::NotRunning) {
            listener_.kill();
            listener_.waitForFinished();
        }
    }
    // Listens at path until Heard().
    bool Listen(const std::string& path) {
        listener_.start(QStringLiteral("runuser"), Arguments({"listen", path}));
        while (listener_.waitForStarted() && !listener_.canReadLine()) {
            if (!listener_.waitForReadyRead()) return false;
        }
        return listener_.readLine() == "ready\n";
    }
    // Everything that reached it.
    QByteArray Heard() {
        listener_.closeWriteChannel();
        listener_.waitForFinished();
        return listener_.readAllStandardOutput();
    }
    // Whether it connected to path (and sent the text, as far as the other
    // end took it); the window's events are handled meanwhile, until the
    // window has closed the connection.
    static bool Send(const std::string& path, const std::string& text) {
        QProcess sender;
        sender.start(QStringLiteral("runuser"), Arguments({"send", path, text}));
        return QTest::qWaitFor([&] { return sender.state() == QProcess::NotRunning; }, 60000) &&
               sender.exitStatus() == QProcess::NormalExit && sender.exitCode() == 0;
    }

private:
    static QStringList Arguments(std::initializer_list<std::string> helperArguments) {
        QStringList arguments{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                              QStringLiteral(OTHER_USER_SOCKET_PATH)};
        for (const std::string& argument : helperArguments) arguments << QString::fromStdString(argument);
        return arguments;
    }
    QProcess listener_;
};

class OpenPathsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root to run it";
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
            ::unsetenv(name);
        }
        ::chmod(places.Posix().c_str(), 0755);
        app.Write("a.wav", "RIFF");
        app.Write("b.wav", "RIFF");
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("TMPDIR");
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        MainWindowTest::TearDown();
    }
    // A fresh shared temporary folder, as /tmp is: anyone may add to it, the
    // sticky bit keeps each to their own; TMPDIR points at it.
    std::string SharedTemp(const std::string& name) {
        places.MakeFolder(name);
        ::chmod(places.Posix(name).c_str(), 01777);
        ::setenv("TMPDIR", places.Posix(name).c_str(), 1);
        return places.Posix(name);
    }
    std::string Hash() const {
        return QCryptographicHash::hash(Q(app.Windows()).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16)
            .toStdString();
    }
    std::vector<std::pair<std::string, std::string>> Listed() {
        std::vector<std::pair<std::string, std::string>> items;
        for (const JobItem& item : window->FileList()->Files()) items.emplace_back(item.folder, item.name);
        return items;
    }

    TempFolder places;
    std::vector<std::pair<std::string, std::string>> saved_;
};

struct TakenCase {
    const char* what;
    // Prepares the shared temporary folder and gives where the other user
    // listens; the user's own folder there is usual.
    std::function<std::string(const std::string& tmp, const std::string& usual, const std::string& hash)>
        plant;
    bool folderUsable;
};

// The other user listens first where the paths might go: they do not go
// there, and the second start opens a window of its own.
TEST_F(OpenPathsTest, AnotherUserListeningFirstGetsNoPaths) {
    const std::string uid = std::to_string(::geteuid());
    const TakenCase cases[] = {
        {"the name every user can compute, in the shared temporary folder",
         [&](const std::string& tmp, const std::string&, const std::string& hash) {
             return tmp + "/cadenzor-" + uid + "-" + hash;
         },
         true},
        {"the user's usual folder, made by the other user first",
         [](const std::string&, const std::string& usual, const std::string& hash) {
             ::mkdir(usual.c_str(), 0700);
             GiveToUnprivileged(usual);
             return usual + "/cadenzor-" + hash;
         },
         false},
        {"the user's usual folder, open to everyone",
         [](const std::string&, const std::string& usual, const std::string& hash) {
             ::mkdir(usual.c_str(), 0777);
             ::chmod(usual.c_str(), 0777);
             return usual + "/cadenzor-" + hash;
         },
         false},
        {"a link in the user's own folder to the other user's socket",
         [](const std::string& tmp, const std::string& usual, const std::string& hash) {
             ::mkdir(usual.c_str(), 0700);
             ::symlink((tmp + "/other").c_str(), (usual + "/cadenzor-" + hash).c_str());
             return tmp + "/other";
         },
         true},
    };
    int i = 0;
    for (const TakenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tmp = SharedTemp("tmp" + std::to_string(i++));
        OtherUser other;
        ASSERT_TRUE(other.Listen(c.plant(tmp, tmp + "/cadenzor-" + uid, Hash())));
        const QString name = OpenPathsServerName(app.Windows());
        EXPECT_FALSE(SendPathsToRunningWindow(name, {Q(app.Posix("a.wav"))}));
        if (!c.folderUsable) {
            EXPECT_TRUE(name.isEmpty()) << name.toStdString();
            const OpenPathsServer server(
                name, [](const QStringList&) {}, nullptr);
            EXPECT_FALSE(server.Listening());
        }
        EXPECT_EQ(other.Heard(), "");
    }
}

// Even where the other user can reach the window's socket (its folder and
// the socket opened up here, as a careless chmod might), what they send is
// not taken; the user's own paths still are.
TEST_F(OpenPathsTest, AnotherUserCannotSendPathsToTheWindow) {
    SharedTemp("tmp");
    Start();
    const QString name = OpenPathsServerName(app.Windows());
    ASSERT_FALSE(name.isEmpty());
    window->AcceptPathsFrom(name);
    const std::string socket = QFile::encodeName(name).toStdString();
    const std::string folder = QFile::encodeName(QFileInfo(name).path()).toStdString();
    ASSERT_EQ(::chmod(folder.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(socket.c_str(), 0777), 0);
    // It connects, and writes unless the window has hung up already.
    EXPECT_TRUE(OtherUser::Send(socket, app.Posix("b.wav") + "\n"));
    EXPECT_TRUE(Listed().empty());
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);

    ASSERT_TRUE(SendPathsToRunningWindow(name, {Q(app.Posix("a.wav"))}));
    for (int i = 0; i < 200 && Listed().empty(); ++i) QTest::qWait(10);
    EXPECT_EQ(Listed(), (std::vector<std::pair<std::string, std::string>>{{app.Windows() + "\\", "a.wav"}}));
}

// With a runtime folder of the session's, the socket lies there.
TEST_F(OpenPathsTest, TheRuntimeFolderHoldsTheSocketWhenThereIsOne) {
    SharedTemp("tmp");
    places.MakeFolder("run");
    ::chmod(places.Posix("run").c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", places.Posix("run").c_str(), 1);
    Start();
    const QString name = OpenPathsServerName(app.Windows());
    EXPECT_EQ(name.toStdString(), places.Posix("run") + "/cadenzor-" + Hash());
    window->AcceptPathsFrom(name);
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(name).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    ASSERT_TRUE(SendPathsToRunningWindow(name, {Q(app.Posix("a.wav"))}));
    for (int i = 0; i < 200 && Listed().empty(); ++i) QTest::qWait(10);
    EXPECT_EQ(Listed().size(), 1u);
}

}  // namespace
}  // namespace cadenzor::testing
