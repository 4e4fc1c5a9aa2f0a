// Scripts that try to make cadenzor-cmd run, write or delete what they
// should not, or to crash it.

#include <filesystem>
#include <set>

#include "cmd/interpreter.h"
#include "executable_fixture.h"

namespace cadenzor::cmd {
namespace {

namespace fs = std::filesystem;
using testing_support::ExecutableTest;
using testing_support::Finished;

const std::string kNotRecognised =
    "' is not recognized as an internal or external command,\noperable program or batch file.\n";

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A gain job changes into the album folder before it runs its program; a
// program planted there under the same name must not run. Bare names come
// from cadenzor-cmd's own folder, where Cadenzor's programs lie, and then
// from PATH.
TEST_F(ExecutableTest, BareNamesComeFromItsOwnFolderAndPathNeverTheCurrentOne) {
    fs::create_directories(folder_ / "app");
    fs::copy_file(CADENZOR_CMD_PATH, folder_ / "app" / "cadenzor-cmd");
    Write("app/beside", "#!/bin/sh\necho beside ran\n", true);
    const std::string planted = "#!/bin/sh\necho planted >>\"" + (folder_ / "planted.txt").string() + "\"\n";
    for (const char* name : {"album/printf", "album/printf.exe", "album/beside", "album/onlyhere"}) {
        Write(name, planted, true);
    }
    Write("go.bat",
          "@echo off\r\ncd \"" + WindowsPath("album") +
              "\"\r\nprintf \"%%s\\n\" bare\r\nprintf.exe \"%%s\\n\" exe\r\n\"printf\" \"%%s\\n\" quoted\r\n"
              "beside.exe\r\nonlyhere\r\necho %errorlevel%\r\n");
    const Finished run =
        Start({(folder_ / "go.bat").string()}, {}, (folder_ / "app" / "cadenzor-cmd").string());
    EXPECT_EQ(run.output, "bare\nexe\nquoted\nbeside ran\n'onlyhere" + kNotRecognised + "9009\n");
    EXPECT_FALSE(Exists("planted.txt"));
}

// Nesting costs no stack: deeply nested "if" runs, and only a line longer
// than the interpreter takes is refused, with a message and errorlevel 1.
TEST_F(ExecutableTest, DeeplyNestedIfNeitherCrashesNorStops) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "if 1==1 ";
    std::string tooLong;
    while (tooLong.size() <= kMaxLineLength) tooLong += "if 1==1 ";
    Write("deep.bat",
          "@echo off\r\n" + deep + "echo deep\r\n" + tooLong + "echo long\r\necho next %errorlevel%\r\n");
    const Finished run = Start({(folder_ / "deep.bat").string()});
    EXPECT_EQ(run.output, "deep\nThe input line is too long.\nnext 1\n");
    EXPECT_EQ(run.status, 1);
}

struct DeviceCase {
    const char* line;
    const char* output;  // what reaches the console
};

// DOS device names redirect to the console or to nothing, with any case,
// extension, colon or folder, and never make a file of that name.
TEST_F(ExecutableTest, DeviceNamesRedirectToTheConsoleOrToNothing) {
    const DeviceCase cases[] = {
        {"echo to console>con", "to console\n"},
        {"echo to CON:>CON:", "to CON:\n"},
        {"echo error to console 2>con 1>&2", "error to console  \n"},  // echo keeps the blanks
        {"echo x>nul", ""},
        {"echo x>NUL.txt", ""},
        {"echo x>nul:", ""},
        {"echo x>C:\\x\\nul", ""},
        {"echo x>\"sub\\Nul .wav\"", ""},
        {"echo x>>prn", ""},
        {"echo x>aux.log", ""},
        {"echo x>com1", ""},
        {"echo x>LPT9.txt", ""},
        {"wc -c <nul", "0\n"},
        {"wc -c <con", "6\n"},
        {"echo a file>console.txt", ""},
        {"echo a file>com10", ""},
        {"echo a file>nulls", ""},
    };
    std::string script;
    std::string expected;
    for (const DeviceCase& c : cases) {
        script += std::string(c.line) + "\r\n";
        expected += c.output;
    }
    Write("sub/keep", "");
    Write("go.bat", "@echo off\r\ncd \"" + WindowsFolder() + "\"\r\n" + script);
    const Finished run = Start({(folder_ / "go.bat").string()}, "typed\n");
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(FilesIn(folder_), (std::set<std::string>{"go.bat", "sub", "console.txt", "com10", "nulls"}));
    EXPECT_EQ(FilesIn(folder_ / "sub"), std::set<std::string>{"keep"});
    EXPECT_EQ(Read("console.txt"), "a file\n");
}

// del reads its switches as switches: a known one never names a file, and
// an unknown or unsupported one deletes nothing at all.
TEST_F(ExecutableTest, DelSwitchesAreNeverFileNames) {
    for (const char* name : {"q", "Q", "f", "s", "x", "y", "keep", "kept", "asked", "forced", "sub/a.tmp"}) {
        Write(name, "");
    }
    Write("readonly", "");
    fs::permissions(folder_ / "readonly", fs::perms::owner_read);
    Write("forced", "");
    fs::permissions(folder_ / "forced", fs::perms::owner_read);
    Write("go.bat", "@echo off\r\ncd \"" + WindowsFolder() +
                        "\"\r\n"
                        "del /q x\r\n"
                        "del /Q/F y\r\n"
                        "del /s keep\r\n"
                        "del /x keep\r\n"
                        "del keep /a:h\r\n"
                        "del /q/z kept\r\n"
                        "echo %errorlevel%\r\n"
                        "del readonly\r\n"
                        "del /f forced\r\n"
                        "del /p asked\r\n"
                        "del sub\\*\r\n");
    const Finished run = Start({(folder_ / "go.bat").string()}, "y\n");
    EXPECT_EQ(run.output,
              "The switch /s of del is not supported; nothing was deleted.\n"
              "Invalid switch - /x\n"
              "The switch /a:h of del is not supported; nothing was deleted.\n"
              "Invalid switch - /q/z\n"
              "1\n"
              "Access is denied.\n" +
                  WindowsPath("asked") + ", Delete (Y/N)? " + WindowsPath("sub/*") +
                  ", Are you sure (Y/N)? ");
    EXPECT_EQ(FilesIn(folder_),
              (std::set<std::string>{"go.bat", "q", "Q", "f", "s", "keep", "kept", "readonly", "sub"}));
    EXPECT_TRUE(Exists("sub/a.tmp"));
}

}  // namespace
}  // namespace cadenzor::cmd
