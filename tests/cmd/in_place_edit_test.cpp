// A program that edits its files in place (loudgain, as the table of
// Debian's programs marks it) runs with each file's original kept beside
// it: a stand-in by that name cuts, fails or tags the files it is given.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cmd/interpreter.h"
#include "script_fixture.h"

namespace cadenzor::cmd {
namespace {

using testing_support::ScriptResult;
using testing_support::ScriptTest;

// One second of silence, 8 kHz mono 16-bit.
std::string SilentWav() {
    const auto le = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xff);
        return text;
    };
    const std::uint32_t data = 16000;
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

struct EditCase {
    const char* name;
    const char* doesToEachFile;  // shell commands on "$f"
    int exitStatus;
    int errorLevel;
    bool putBack;      // else the program's edit stays
    const char* says;  // %B: b.wav
};

class InPlaceEditTest : public ScriptTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InPlaceEditTest, KeepsTheFilesWholeOrAsTheyWere) {
    const EditCase& c = GetParam();
    const std::string wav = SilentWav();
    WriteFile("a.wav", wav);
    WriteFile("b.wav", wav);
    WriteFile("loudgain", std::string("#!/bin/sh\nfor f; do case \"$f\" in *.wav) ") + c.doesToEachFile +
                              ";; esac; done\nexit " + std::to_string(c.exitStatus) + "\n");
    std::filesystem::permissions(folder_ / "loudgain", std::filesystem::perms::owner_all);
    const ScriptResult r = Run("@echo off\r\n\"" + WindowsPath("loudgain") + "\" -a -k *.wav\r\n");
    EXPECT_EQ(r.errorLevel, c.errorLevel);
    std::string says = c.says;
    if (const std::size_t at = says.find("%B"); at != std::string::npos)
        says.replace(at, 2, WindowsPath("b.wav"));
    EXPECT_EQ(r.err, says);
    for (const char* name : {"a.wav", "b.wav"}) {
        if (c.putBack)
            EXPECT_TRUE(ReadFile(name) == wav) << name << " was not put back";
        else
            EXPECT_EQ(ReadFile(name), wav + "TAG") << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".cadenzor-kept"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, InPlaceEditTest,
    ::testing::Values(
        EditCase{"Tags", "printf TAG >>\"$f\"", 0, 0, false, ""},
        // The second file cut as a full disk cuts it, and the program content.
        EditCase{"CutsOneAndSucceeds",
                 "printf TAG >>\"$f\"; case \"$f\" in b.wav) truncate -s 8044 \"$f\";; esac", 0, 1, true,
                 "loudgain cut %B (it holds 0.5 s of 1.0 s); its files were put back as they were.\n"},
        EditCase{"Fails", "printf TAG >>\"$f\"", 3, 3, true,
                 "loudgain ended with errorlevel 3; its files were put back as they were.\n"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Given no file (asked for its help, say), it fails as any program does.
TEST_F(ScriptTest, AnInPlaceEditorGivenNoFileFailsAsItself) {
    WriteFile("loudgain", "#!/bin/sh\necho usage >&2\nexit 1\n");
    std::filesystem::permissions(folder_ / "loudgain", std::filesystem::perms::owner_all);
    const ScriptResult r = Run("@echo off\r\n\"" + WindowsPath("loudgain") + "\" --help\r\n");
    EXPECT_EQ(r.errorLevel, 1);
    EXPECT_EQ(r.err, "usage\n");
}

}  // namespace
}  // namespace cadenzor::cmd
