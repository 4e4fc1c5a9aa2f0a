// The whole road on Linux: a WAV file added through the dialog, LAME chosen
// with its default path box, Go; the written go.bat is run to its end by
// cadenzor-cmd (in place of a console window) and Debian's lame makes the MP3.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRadioButton>
#include <cstdint>
#include <filesystem>

#include "dialogs/options_dialog.h"
#include "main_window_fixture.h"

extern char** environ;

namespace cadenzor::testing {
namespace {

// Runs the interpreter on the script and waits, input from /dev/null so
// that "pause" returns at once.
class RunningPlatform : public TestPlatform {
public:
    int exitStatus = -1;
    bool StartScript(const std::string& scriptPath, bool idle) override {
        TestPlatform::StartScript(scriptPath, idle);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::string interpreter = CADENZOR_CMD_PATH;
        std::string script = scriptPath;
        char* argv[] = {interpreter.data(), script.data(), nullptr};
        pid_t pid = 0;
        const bool spawned = posix_spawn(&pid, interpreter.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!spawned) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
};

// Half a second of 16-bit stereo silence at 44.1 kHz.
std::string SilentWav() {
    const std::uint32_t dataSize = 44100 * 2 * 2 / 2;
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    return "RIFF" + le(36 + dataSize, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
           le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(dataSize, 4) + std::string(dataSize, '\0');
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (::access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

class LameJobTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetCurrentPlatform(&running);
        running.appFolder = platform.appFolder;
    }
    RunningPlatform running;
};

TEST_F(LameJobTest, GoWithLameTurnsAWavFileIntoAnMp3) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    app.Write("song.wav", SilentWav());
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    DialogSeams::QueueOpenAnswer({app.Posix("song.wav")});
    Find<QPushButton>("cmdAdd")->click();
    Find<QPushButton>("cmdGo")->click();

    EXPECT_TRUE(DialogSeams::Messages().empty());
    ASSERT_EQ(running.started.size(), 1u);
    EXPECT_EQ(running.exitStatus, 0);
    ASSERT_TRUE(std::filesystem::exists(app.Posix("song.mp3")));
    EXPECT_GT(std::filesystem::file_size(app.Posix("song.mp3")), 0u);
}

}  // namespace
}  // namespace cadenzor::testing
