/*
 * Implements the fixture that runs the built cadenzor-cmd in a fresh folder per test. Start writes
 * the standard input text to a file, starts the program with that file as input and one log file
 * for both output and error, waits for it, and returns the exit status and log. The stdin and log
 * files lie beside the folder, not inside, so tests that list the folder see only what the script
 * made.
 */
#include "executable_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cmd/process_launch.h"
#include "platform/posix/windows_paths.h"

// Declared here so Start can copy the test process's environment into the child's.
extern char** environ;

namespace cadenzor::cmd::testing_support {

namespace fs = std::filesystem;

void ExecutableTest::SetUp() {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Adding the test name gives each test its own folder, and removing it first clears anything
    // left by an earlier run with the same process id.
    folder_ = fs::temp_directory_path() / ("cmd_exe_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

void ExecutableTest::TearDown() { fs::remove_all(folder_); }

void ExecutableTest::Write(const std::string& name, const std::string& text, bool executable) {
    // Parent folders are created so names such as "bin/mpcenc" can be written directly.
    fs::create_directories((folder_ / name).parent_path());
    // Binary mode keeps the scripts' \r\n line ends exactly as given.
    std::ofstream(folder_ / name, std::ios::binary) << text;
    if (executable)
        fs::permissions(folder_ / name, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

bool ExecutableTest::Exists(const std::string& name) const {
    // symlink_status makes a dangling link count as existing.
    return fs::exists(fs::symlink_status(folder_ / name));
}

std::string ExecutableTest::Read(const std::string& name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ExecutableTest::WindowsPath(const std::string& name) const {
    return posix::ToWindowsPath((folder_ / name).string());
}

std::string ExecutableTest::WindowsFolder() const { return posix::ToWindowsPath(folder_.string()); }

Finished ExecutableTest::Start(const std::vector<std::string>& arguments, const std::string& stdinText,
                               const std::string& executable) {
    std::vector<std::string> argv{executable};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const fs::path inPath = folder_.parent_path() / (folder_.filename().string() + ".stdin");
    const fs::path logPath = folder_.parent_path() / (folder_.filename().string() + ".log");
    std::ofstream(inPath, std::ios::binary) << stdinText;
    // O_CLOEXEC keeps these descriptors out of any program run after exec unless they are placed
    // as its standard descriptors.
    const int in = open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    // The same log descriptor serves as output and error, so both land in one file in the order
    // written.
    const pid_t pid = StartProgram(argv[0], argv, environment, {in, log, log});
    close(in);
    close(log);
    Finished run;
    // A failed start gives status -1; otherwise the status is whatever WaitForExit reports.
    run.status = pid > 0 ? WaitForExit(pid) : -1;
    std::ifstream file(logPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    run.output = text.str();
    fs::remove(inPath);
    fs::remove(logPath);
    return run;
}

}  // namespace cadenzor::cmd::testing_support
