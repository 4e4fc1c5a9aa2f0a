// cadenzor-cmd called in-process: its arguments and its standard descriptors.

#include "cmd/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "captured_output.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {
namespace {

using test_support::CapturedOutput;

// The script uses CRLF line ends, and "exit /b 3" becomes Run's return value.
TEST(CmdRun, WritesToTheDescriptorsItIsGiven) {
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "cadenzor-run-test.bat";
    std::ofstream(script, std::ios::binary) << "@echo off\r\necho hello\r\nexit /b 3\r\n";
    CapturedOutput out;
    CapturedOutput err;
    // Standard input is descriptor 0 of the test process, while output and errors go to the two
    // captures.
    const StdHandles io{0, out.Fd(), err.Fd()};

    EXPECT_EQ(cmd::Run({script.string()}, io), 3);
    EXPECT_EQ(out.Take(), "hello\n");

    // Each refused call returns 1. A job count of 0, or one that is not wholly a number, is
    // refused with the usage text before the script is read.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } refused[] = {
        {{}, "Usage: cadenzor-cmd"},
        {{"--jobs", "0", script.string()}, "Usage: cadenzor-cmd"},
        {{"--jobs", "2x", script.string()}, "Usage: cadenzor-cmd"},
        {{"/no/such/script.bat"}, "The system cannot find the file specified."},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(cmd::Run(c.arguments, {0, out.Fd(), err.Fd()}), 1);
        // rfind with start 0 matches only at the beginning, so this checks that the error output
        // starts with the message.
        EXPECT_EQ(err.Take().rfind(c.message, 0), 0u) << c.message;
    }
    std::filesystem::remove(script);
}

// Reads the whole file as bytes, with no line-end translation.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// "cd" moves the interpreter alone: the files its commands name and the
// programs it starts are in its folder, while the calling process stays
// where it was.
TEST(CmdRun, KeepsACurrentFolderOfItsOwn) {
    namespace fs = std::filesystem;
    // The process id in the name keeps concurrent runs apart, and remove_all clears what an
    // earlier run with the same id left.
    const fs::path root = fs::temp_directory_path() / ("cadenzor-run-folder-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    // canonical resolves links, so sub compares equal to what pwd and the show script print.
    const fs::path sub = fs::canonical(root / "sub");
    std::ofstream(sub / "show", std::ios::binary) << "#!/bin/sh\npwd\n";
    // owner_all makes show executable, so ".\show" can be run as a program.
    fs::permissions(sub / "show", fs::perms::owner_all);
    std::ofstream(sub / "inner.bat", std::ios::binary) << "@echo inner %cd%>called.txt\r\n";
    std::ofstream(sub / "old.txt", std::ios::binary) << "old";
    // The script moves with "cd /d" to the Windows form of root, then with a relative "cd sub".
    // Every later command must then act in sub: echo of %cd%, an external /bin/pwd, a relative
    // program, a called script, "if exist", move and del.
    std::ofstream(root / "go.bat", std::ios::binary)
        << "@echo off\r\ncd /d \"" << posix::ToWindowsPath(root.string()) << "\"\r\ncd sub\r\n"
        << "echo %cd%>where.txt\r\n/bin/pwd>pwd.txt\r\n.\\show>show.txt\r\ncall .\\inner.bat\r\n"
           "if exist where.txt echo exists>exists.txt\r\nmove where.txt moved.txt\r\ndel old.txt\r\n";
    CapturedOutput out;
    const fs::path before = fs::current_path();

    EXPECT_EQ(cmd::Run({(root / "go.bat").string()}, {0, out.Fd(), out.Fd()}), 0);
    // With echo off, only move's own message reaches the output.
    EXPECT_EQ(out.Take(), "        1 file(s) moved.\n");
    // The test process's current folder must be the one it had before Run.
    EXPECT_EQ(fs::current_path(), before);
    const std::string windowsSub = posix::ToWindowsPath(sub.string());
    // %cd% expands to the Windows form of the folder, and moved.txt is where.txt after the move.
    EXPECT_EQ(FileText(sub / "moved.txt"), windowsSub + "\n");
    EXPECT_EQ(FileText(sub / "pwd.txt"), sub.string() + "\n");
    EXPECT_EQ(FileText(sub / "show.txt"), sub.string() + "\n");
    EXPECT_EQ(FileText(sub / "called.txt"), "inner " + windowsSub + "\n");
    EXPECT_EQ(FileText(sub / "exists.txt"), "exists\n");
    EXPECT_FALSE(fs::exists(sub / "where.txt"));
    EXPECT_FALSE(fs::exists(sub / "old.txt"));
    // No file may have been written to the test process's own folder.
    EXPECT_FALSE(fs::exists(before / "where.txt"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace cadenzor::cmd
