/*
 * Gives each test an empty folder of its own under the temporary directory, named by process id
 * and test name. SetUp records the current folder and creates the test folder; TearDown goes back
 * to the recorded folder and deletes the test folder. Run writes the given input to a file and
 * opens three files in the folder as the interpreter's standard descriptors. It then runs the
 * script with that folder current and returns both outputs along with the error level. The file
 * helpers all take names relative to the folder, so tests can prepare inputs before Run and
 * inspect results after it.
 */
#include "script_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cmd/interpreter.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::cmd::testing_support {

namespace fs = std::filesystem;

void ScriptTest::SetUp() {
    previousFolder_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests are named "Test/0"
    folder_ = fs::temp_directory_path() / ("cmd_script_" + std::to_string(getpid()) + "_" + name);
    // remove_all clears anything left by an earlier run under the same process id and test name.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

void ScriptTest::TearDown() {
    fs::current_path(previousFolder_);
    fs::remove_all(folder_);
}

ScriptResult ScriptTest::Run(const std::string& text, const std::string& stdinText, Machine& machine) {
    WriteFile(".stdin", stdinText);
    const std::string outPath = (folder_ / ".stdout").string();
    const std::string errPath = (folder_ / ".stderr").string();
    // O_CLOEXEC closes these descriptors in any program the script starts with exec, so only what
    // the interpreter passes on reaches those programs.
    const int in = open((folder_ / ".stdin").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The folder is current only while the script runs; the previous folder is restored straight
    // after, even before the outputs are read.
    fs::current_path(folder_);
    Interpreter interpreter(Environment::FromPosix(environ), StdHandles{in, out, err}, machine);
    ScriptResult result;
    result.errorLevel = interpreter.RunScript(text, {"test.bat"});
    fs::current_path(previousFolder_);
    close(in);
    close(out);
    close(err);
    // The outputs are read from their files after the descriptors are closed, so the result holds
    // everything the script wrote.
    result.out = ReadFile(".stdout");
    result.err = ReadFile(".stderr");
    return result;
}

void ScriptTest::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
}

std::string ScriptTest::ReadFile(const std::string& name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool ScriptTest::Exists(const std::string& name) const {
    return fs::exists(folder_ / name);
}

std::string ScriptTest::WindowsPath(const std::string& name) const {
    return posix::ToWindowsPath((folder_ / name).string());
}

}  // namespace cadenzor::cmd::testing_support
