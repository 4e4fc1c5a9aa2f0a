// The cadenzor-cmd executable itself: how it takes its script argument, and
// batch files that start other batch files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cmd/process_launch.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::cmd {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = 0;
    std::string output;  // standard output and error together
};

class ExecutableTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = fs::temp_directory_path() / ("cmd_exe_" + std::to_string(getpid()) + "_" + name);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    Finished Start(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{CADENZOR_CMD_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const std::string logPath = (folder_ / "log.txt").string();
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
        const pid_t pid = StartProgram(argv[0], argv, environment, {in, log, log});
        close(in);
        close(log);
        Finished run;
        run.status = pid > 0 ? WaitForExit(pid) : -1;
        std::ifstream file(logPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        run.output = text.str();
        return run;
    }

    fs::path folder_;
};

TEST_F(ExecutableTest, TakesTheScriptAsAPosixOrAWindowsPath) {
    Write("go.bat", "@echo off\r\necho ran %0\r\n/bin/false\r\n");
    const std::string posixPath = (folder_ / "go.bat").string();
    const std::string windowsPath = posix::ToWindowsPath(posixPath);
    const Finished posixRun = Start({posixPath});
    EXPECT_EQ(posixRun.output, "ran " + posixPath + "\n");
    EXPECT_EQ(posixRun.status, 1);  // the last errorlevel
    EXPECT_EQ(Start({windowsPath}).output, "ran " + windowsPath + "\n");
}

TEST_F(ExecutableTest, AMissingScriptIsReported) {
    const Finished run = Start({(folder_ / "missing.bat").string()});
    EXPECT_EQ(run.output, "The system cannot find the file specified.\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Start({}).status, 1);
}

// Without "call", cmd does not return to the first script.
TEST_F(ExecutableTest, ABatchFileHandsOverToAnotherOne) {
    Write("inner.bat", "@echo off\r\necho inner\r\nexit /b 4\r\n");
    Write("outer.bat", "@echo off\r\ncd \"" + posix::ToWindowsPath(folder_.string()) +
                           "\"\r\ninner.bat\r\necho not reached\r\n");
    const Finished run = Start({(folder_ / "outer.bat").string()});
    EXPECT_EQ(run.output, "inner\n");
    EXPECT_EQ(run.status, 4);
}

// The help script's form: a program's help piped into more.
TEST_F(ExecutableTest, RunsAHelpScriptPipedIntoMore) {
    Write("help.bat", "@echo off\r\nZ:\r\ncd \"" + posix::ToWindowsPath(folder_.string()) +
                          "\"\r\n\"printf.exe\" \"usage: %%s\\n\" -h | more\r\necho.\r\npause\r\n");
    EXPECT_EQ(Start({(folder_ / "help.bat").string()}).output,
              "usage: -h\n\nPress any key to continue . . . \n");
}

}  // namespace
}  // namespace cadenzor::cmd
