#pragma once

// A starter that runs go.bat to its end with cadenzor-cmd (in place of a
// console window), so that a job started from the window does real work
// with Debian's back-end programs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "main_window_fixture.h"

extern char** environ;

namespace cadenzor::testing {

// Input comes from /dev/null, so that "pause" returns at once.
class RunningStarter : public ScriptRecorder {
public:
    int exitStatus = -1;
    // Called with the interpreter's process once it runs, before it is
    // waited for (to interrupt it, say); nothing when unset.
    std::function<void(pid_t)> whileRunning;
    bool Start(const ScriptStart& start) override {
        ScriptRecorder::Start(start);
        if (!start.console) return true;  // a windowless script is only recorded
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::string interpreter = CADENZOR_CMD_PATH;
        std::string script = start.scriptPath;
        char* argv[] = {interpreter.data(), script.data(), nullptr};
        pid_t pid = 0;
        const bool spawned = posix_spawn(&pid, interpreter.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!spawned) return false;
        if (whileRunning) whileRunning(pid);
        int status = 0;
        waitpid(pid, &status, 0);
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
};

// A starter that leaves cadenzor-cmd running in the background, as a
// console window does, so that a test can watch the window while the job
// runs; its output goes to a log file. Whatever still runs at the end is
// killed.
class BackgroundStarter : public ScriptRecorder {
public:
    explicit BackgroundStarter(std::string logPath) : logPath_(std::move(logPath)) {}
    ~BackgroundStarter() override {
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) Wait();
    }
    pid_t pid = -1;
    bool Start(const ScriptStart& start) override {
        ScriptRecorder::Start(start);
        if (!start.console) return true;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string interpreter = CADENZOR_CMD_PATH;
        std::string script = start.scriptPath;
        char* argv[] = {interpreter.data(), script.data(), nullptr};
        const bool spawned = posix_spawn(&pid, interpreter.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return spawned;
    }
    // Reaps the interpreter; its wait status.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

private:
    std::string logPath_;
};

// Half a second (or as many seconds as given) of 16-bit stereo silence at
// 44.1 kHz.
inline std::string SilentWav(double seconds = 0.5) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(44100 * seconds) * 2 * 2;
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    return "RIFF" + le(36 + dataSize, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
           le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(dataSize, 4) + std::string(dataSize, '\0');
}

inline bool OnPath(const std::string& program) {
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

// A fixture whose Go runs the job for real.
class RealJobTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        windowStarter = &running;
    }
    RunningStarter running;
};

}  // namespace cadenzor::testing
