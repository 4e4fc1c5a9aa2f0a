#include "platform/posix/debian_programs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/posix/posix_platform.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::posix {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

TEST(DebianPrograms, DebianNamesBehindTheWindowsNames) {
    const struct {
        std::string windows;
        std::optional<std::string_view> debian;
    } cases[] = {
        {"mppenc.exe", "mpcenc"},       {"MPPDEC.EXE", "mpcdec"},   {"toolame.exe", "twolame"},
        {"replaygain.exe", "mpcgain"},  {"tag.exe", "cadenzor-tag"}, {"lame.exe", "lame"},
        {"wvunpack.exe", "wvunpack"},   {"faac.exe", std::nullopt},  {"mppenc", std::nullopt},
        {"C:\\Tools\\mppenc.exe", std::nullopt},  // a path is the user's own program
    };
    for (const auto& c : cases) EXPECT_EQ(DebianNameFor(c.windows), c.debian) << c.windows;
}

// The rewrite follows the program that was found, whatever the script
// called it; the arguments are the mapped POSIX ones.
TEST(DebianPrograms, RewritesTheArgumentsOfTheProgramFound) {
    const struct {
        std::string program;
        Arguments in;
        Arguments out;
    } cases[] = {
        // WavPack: "-o" before a second file in every form; never a prompt;
        // a pipe's WAV header names no true length.
        {"/usr/bin/wavpack", {"-q", "/m/a.wav", "/o/a.wv"}, {"-y", "-q", "/m/a.wav", "-o", "/o/a.wv"}},
        {"/usr/bin/wavpack", {"-q", "/m/a.wav"}, {"-y", "-q", "/m/a.wav"}},
        {"/usr/bin/wavpack", {"-q", "-", "/o/a.wv"}, {"-y", "-i", "-q", "-", "-o", "/o/a.wv"}},
        {"/usr/bin/wavpack", {"-w", "Artist=X", "/m/a.wav"}, {"-y", "-w", "Artist=X", "/m/a.wav"}},
        // A program bearing the Windows name is not Debian's.
        {"/opt/wp/wavpack.exe", {"/m/a.wav", "/o/a.wv"}, {"/m/a.wav", "/o/a.wv"}},
        {"/usr/bin/wvunpack", {"/m/a.wv", "/o/a.wav"}, {"/m/a.wv", "-o", "/o/a.wav"}},
        {"/usr/bin/wvunpack", {"/m/a.wv", "-"}, {"/m/a.wv", "-o", "-"}},
        {"/usr/bin/wvunpack", {"-q", "/m/a.wv"}, {"-q", "/m/a.wv"}},
        {"/usr/bin/wvunpack", {"/m/a.wv", "-o", "/o/a.wav"}, {"/m/a.wv", "-o", "/o/a.wav"}},
        // oggdec's pipe form, and its other forms left alone.
        {"/usr/bin/oggdec", {"-o", "/m/a.ogg"}, {"-Q", "-o", "-", "/m/a.ogg"}},
        {"/usr/bin/oggdec", {"/m/a.ogg"}, {"/m/a.ogg"}},
        {"/usr/bin/oggdec", {"-Q", "-o", "/o/x.wav", "/m/a.ogg"}, {"-Q", "-o", "/o/x.wav", "/m/a.ogg"}},
        // mpcdec lacks --silent, --raw and --raw-be; it writes WAV to a pipe.
        {"/usr/bin/mpcdec", {"--silent", "--raw-be", "/m/a.mpc", "-"}, {"/m/a.mpc", "-"}},
        {"/usr/bin/mpcdec", {"--silent", "--raw", "/m/a.mpc", "-"}, {"/m/a.mpc", "-"}},
        // The pipe into oggenc carries WAV, whose format oggenc reads; lame
        // decoding to a file, or encoding, keeps its -t.
        {"/usr/bin/lame", {"--decode", "-t", "--quiet", "/m/a.mp3", "-"}, {"--decode", "--quiet", "/m/a.mp3", "-"}},
        {"/usr/bin/lame", {"--decode", "-t", "/m/a.mp3", "/o/a.wav"}, {"--decode", "-t", "/m/a.mp3", "/o/a.wav"}},
        {"/usr/bin/lame", {"-t", "-V2", "-", "/o/a.mp3"}, {"-t", "-V2", "-", "/o/a.mp3"}},
        {"/usr/bin/oggenc", {"-r", "-q", "2", "-", "-o", "/o/a.ogg"}, {"--ignorelength", "-q", "2", "-", "-o", "/o/a.ogg"}},
        {"/usr/bin/oggenc", {"-r", "/m/a.raw", "-o", "/o/a.ogg"}, {"-r", "/m/a.raw", "-o", "/o/a.ogg"}},
        {"/usr/bin/mpcdec", {"/m/a.mpc", "/o/a.wav"}, {"/m/a.mpc", "/o/a.wav"}},
        // flac reading a pipe ignores the sizes in the WAV header.
        {"/usr/bin/flac", {"-s", "-o", "/o/a.flac", "-"}, {"--ignore-chunk-sizes", "-s", "-o", "/o/a.flac", "-"}},
        {"/usr/bin/flac", {"-dcs", "/m/a.flac"}, {"-dcs", "/m/a.flac"}},
        // Programs without a rewrite, and programs without a row.
        {"/usr/bin/lame", {"-V2", "/m/a.wav", "/o/a.mp3"}, {"-V2", "/m/a.wav", "/o/a.mp3"}},
        // opusenc reads a piped WAV to its end, whatever length its header names.
        {"/usr/bin/opusenc", {"--bitrate", "96", "-", "/o/a.opus"}, {"--ignorelength", "--bitrate", "96", "-", "/o/a.opus"}},
        {"/usr/bin/opusenc", {"/m/a.flac", "/o/a.opus"}, {"/m/a.flac", "/o/a.opus"}},
        // loudgain gets only the files an input folder's patterns matched.
        {"/usr/bin/loudgain", {"-a", "/m/*.mp3", "/m/a.flac", "/m/b?.ogg"}, {"-a", "/m/a.flac"}},
        {"/usr/bin/true", {"-o", "/m/a.ogg"}, {"-o", "/m/a.ogg"}},
    };
    for (const auto& c : cases) {
        Arguments arguments{c.program};
        arguments.insert(arguments.end(), c.in.begin(), c.in.end());
        BridgeArguments(c.program, arguments);
        Arguments expected{c.program};
        expected.insert(expected.end(), c.out.begin(), c.out.end());
        EXPECT_EQ(arguments, expected) << c.program << " " << ::testing::PrintToString(c.in);
    }
}

class InstalledPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("cadenzor_installed_" + std::to_string(getpid()));
        fs::remove_all(root_);
        for (const char* folder : {"app", "bin", "other"}) fs::create_directories(root_ / folder);
        for (const char* program : {"app/cadenzor-tag", "bin/lame", "bin/twolame", "other/flac.exe"}) {
            MakeFile(program, fs::perms::owner_all);
        }
        MakeFile("bin/oggenc", fs::perms::owner_read | fs::perms::owner_write);  // not executable
    }
    void TearDown() override { fs::remove_all(root_); }

    void MakeFile(const std::string& name, fs::perms permissions) {
        std::ofstream(root_ / name) << "#!/bin/sh\n";
        fs::permissions(root_ / name, permissions);
    }
    std::optional<std::string> Find(const std::string& programFile) const {
        const std::string path = (root_ / "nothing").string() + ":" + (root_ / "bin").string();
        return FindInstalledProgram(programFile, ToWindowsPath((root_ / "app").string()), path);
    }
    std::string At(const std::string& name) const { return (root_ / name).string(); }

    fs::path root_;
};

TEST_F(InstalledPrograms, FoundBesideTheExecutableThroughTheTableOrOnPath) {
    EXPECT_EQ(Find("lame.exe"), At("bin/lame"));
    EXPECT_EQ(Find("toolame.exe"), At("bin/twolame"));
    EXPECT_EQ(Find("tag.exe"), At("app/cadenzor-tag"));
    EXPECT_EQ(Find("faac.exe"), std::nullopt);
    EXPECT_EQ(Find("oggenc.exe"), std::nullopt) << "a file that cannot run";
    EXPECT_EQ(Find(ToWindowsPath(At("other/flac.exe"))), At("other/flac.exe"));
    EXPECT_EQ(Find(ToWindowsPath(At("bin/lame.exe"))), At("bin/lame"));
    EXPECT_EQ(Find(At("bin/twolame")), At("bin/twolame")) << "a POSIX path as typed";
    EXPECT_EQ(Find("..\\bin\\lame"), At("app/../bin/lame")) << "from the executable's folder";
    EXPECT_EQ(Find(""), std::nullopt);
    EXPECT_EQ(Find("C:\\Tools\\lame.exe"), std::nullopt);
}

// An empty Locations box stands for its catalogue program: its hint names
// the file the interpreter runs, or the package that would bring it.
TEST_F(InstalledPrograms, AnEmptyPathBoxHintsAtTheProgramThatRunsOrItsPackage) {
    struct AppPlatform : PosixPlatform {
        std::string appFolder;
        std::string ExecutableFolder() override { return appFolder; }
    } platform;
    platform.appFolder = ToWindowsPath(At("app"));
    const char* oldPath = std::getenv("PATH");
    const std::string kept = oldPath ? oldPath : "";
    setenv("PATH", ((root_ / "nothing").string() + ":" + (root_ / "bin").string()).c_str(), 1);
    const struct {
        const char* program;
        std::string hint;
    } cases[] = {
        {"lame.exe", At("bin/lame")},
        {"toolame.exe", At("bin/twolame")},
        {"tag.exe", At("app/cadenzor-tag")},
        {"mppenc.exe", "not installed (Debian package: musepack-tools)"},
        {"oggenc.exe", "not installed (Debian package: vorbis-tools)"},
        {"mac.exe", "not installed (Debian 12 does not package mac)"},
        {"faac.exe", "not installed"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform.EmptyProgramBoxHint(c.program), c.hint) << c.program;
    setenv("PATH", kept.c_str(), 1);
}

}  // namespace
}  // namespace cadenzor::posix
