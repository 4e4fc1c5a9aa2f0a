/*
 * Tests for finding a program on PATH and for building the command that runs an argument list
 * inside a terminal program. The FakePath fixture saves PATH in SetUp and puts it back in
 * TearDown, so each test can point PATH at its own folders "a" and "b" under a fresh temporary
 * folder. Add places a small executable script there, standing in for whichever terminal or tool a
 * test needs.
 */
#include "platform/posix/terminal_command.h"

#include <cstdlib>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/posix/detached_process.h"
#include "platform/temp_folder.h"

namespace cadenzor::posix {
namespace {

// A PATH of fake programs, restored afterwards.
class FakePath : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        // getenv returns null when PATH is unset; it is then saved as empty text, so TearDown
        // leaves PATH set but empty.
        saved_ = path != nullptr ? path : "";
        temp.MakeFolder("a");
        temp.MakeFolder("b");
    }
    void TearDown() override { ::setenv("PATH", saved_.c_str(), 1); }

    void Add(const std::string& name) {
        // A script holding nothing but its first line, made executable with mode 0755, is enough:
        // the tests below show that FindOnPath passes over a file without execute permission.
        temp.Write(name, "#!/bin/sh\n");
        ::chmod(temp.Posix(name).c_str(), 0755);
    }
    void UsePath(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

    testing::TempFolder temp;

private:
    std::string saved_;
};

TEST_F(FakePath, EachTerminalGetsItsOwnRunOption) {
    const struct {
        const char* program;
        const char* option;
    } cases[] = {
        {"x-terminal-emulator", "-e"}, {"xterm", "-e"},          {"gnome-terminal", "--"},
        {"konsole", "-e"},             {"xfce4-terminal", "-x"}, {"mate-terminal", "-x"},
    };
    // Each round adds a single terminal and deletes it afterwards, so the next round can find only
    // its own program. The expected command is the terminal's full path, then its run option, then
    // the arguments unchanged, with "my script" kept as one argument despite its space.
    for (const auto& c : cases) {
        Add(std::string("a/") + c.program);
        UsePath(temp.Posix("a"));
        EXPECT_EQ(TerminalCommand({"/bin/cmd", "my script"}),
                  (std::vector<std::string>{temp.Posix("a/") + c.program, c.option, "/bin/cmd", "my script"}));
        std::remove(temp.Posix(std::string("a/") + c.program).c_str());
    }
}

TEST_F(FakePath, DebiansChoiceComesFirstWhateverThePathOrder) {
    Add("a/konsole");
    Add("b/x-terminal-emulator");
    // konsole sits in the earlier folder, yet the test expects x-terminal-emulator from the later
    // folder.
    UsePath(temp.Posix("a") + ":" + temp.Posix("b"));
    EXPECT_EQ(TerminalCommand({"/bin/cmd"}).value().front(), temp.Posix("b/x-terminal-emulator"));
}

TEST_F(FakePath, NoTerminalNoCommand) {
    UsePath(temp.Posix("a"));
    EXPECT_EQ(TerminalCommand({"/bin/cmd"}), std::nullopt);
}

TEST_F(FakePath, FindOnPathSkipsRelativeEntriesAndNonExecutables) {
    temp.Write("b/tool", "not executable");
    // The empty entry, "." and "relative" are all skipped, and b/tool has no execute bit, so
    // nothing is found.
    UsePath(":.:relative:" + temp.Posix("b"));
    EXPECT_EQ(FindOnPath("tool"), std::nullopt);
    Add("a/tool");
    UsePath(temp.Posix("b") + ":" + temp.Posix("a"));
    EXPECT_EQ(FindOnPath("tool"), temp.Posix("a/tool"));
    // An absolute name is returned as it stands when it is executable; a non-executable absolute
    // name and the empty name give nothing.
    EXPECT_EQ(FindOnPath(temp.Posix("a/tool")), temp.Posix("a/tool"));
    EXPECT_EQ(FindOnPath(temp.Posix("b/tool")), std::nullopt);
    EXPECT_EQ(FindOnPath(""), std::nullopt);
}

}  // namespace
}  // namespace cadenzor::posix
