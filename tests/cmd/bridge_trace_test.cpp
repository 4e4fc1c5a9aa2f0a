// cadenzor-cmd runs Debian's programs behind the Windows names of the job
// scripts, and --trace shows the argument list each program really gets.

#include <filesystem>

#include "executable_fixture.h"

namespace cadenzor::cmd {
namespace {

using testing_support::ExecutableTest;
using testing_support::Finished;

// A stand-in for WavPack that prints what it got; the rewrite follows the
// program found (by its name, or by the file a link leads to), never the
// name in the script.
TEST_F(ExecutableTest, TraceShowsTheBridgedArgumentsOfTheProgramFound) {
    Write("wavpack", "#!/bin/sh\necho \"got $*\"\n", true);
    std::filesystem::create_symlink(folder_ / "wavpack", folder_ / "my-packer");
    const std::string files = " \"" + WindowsPath("a b.wav") + "\" \"" + WindowsPath("a.wv") + "\"";
    const std::string in = (folder_ / "a b.wav").string(), out = (folder_ / "a.wv").string();
    Write("go.bat", "@echo off\r\n\"" + WindowsPath("wavpack") + "\" -q" + files + "\r\n\"" + WindowsPath("my-packer") +
                        "\"" + files + "\r\n");
    const std::string script = (folder_ / "go.bat").string();

    const Finished traced = Start({"--trace", script});
    EXPECT_EQ(traced.output, "+ " + (folder_ / "wavpack").string() + " -y -q \"" + in + "\" -o " + out + "\n" +
                                 "got -y -q " + in + " -o " + out + "\n" + "+ " + (folder_ / "my-packer").string() +
                                 " -y \"" + in + "\" -o " + out + "\n" + "got -y " + in + " -o " + out + "\n");
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(Start({script}).output, "got -y -q " + in + " -o " + out + "\n" + "got -y " + in + " -o " + out + "\n");
}

// Debian names some programs differently: mppenc.exe is mpcenc. A name
// with no program behind it gets cmd's own message.
TEST_F(ExecutableTest, FindsDebiansProgramBehindTheWindowsName) {
    Write("bin/mpcenc", "#!/bin/sh\necho \"mpcenc $*\"\n", true);
    Write("go.bat", "@echo off\r\npath=" + WindowsPath("bin") + "\r\n\"mppenc.exe\" - x.mpc\r\n\"toolame.exe\"\r\n");
    const Finished run = Start({(folder_ / "go.bat").string()});
    EXPECT_EQ(run.output, "mpcenc - x.mpc\n'toolame.exe' is not recognized as an internal or external command,\n"
                          "operable program or batch file.\n");
}

// Debian packages no mac: ffmpeg decodes in its place, shown by --trace; its
// encoding form has no stand-in and gets cmd's own message.
TEST_F(ExecutableTest, FfmpegStandsInForTheDecodingFormsOfAMissingDecoder) {
    Write("bin/ffmpeg", "#!/bin/sh\necho \"ffmpeg $*\"\n", true);
    const std::string ape = WindowsPath("a.ape"), wav = WindowsPath("a.wav");
    Write("go.bat", "@echo off\r\npath=" + WindowsPath("bin") + "\r\n\"mac.exe\" \"" + ape + "\" \"" + wav +
                        "\" -d\r\n\"mac.exe\" \"" + wav + "\" \"" + ape + "\" -c2000\r\n");
    const std::string in = (folder_ / "a.ape").string(), out = (folder_ / "a.wav").string();
    const std::string ffmpeg = (folder_ / "bin" / "ffmpeg").string();
    // Strict: a frame whose checksum fails stops it with a non-zero exit.
    const std::string arguments =
        " -nostdin -y -v error -xerror -err_detect crccheck+bitstream+buffer+explode -i " + in + " -f wav " +
        out + "\n";
    const Finished traced = Start({"--trace", (folder_ / "go.bat").string()});
    EXPECT_EQ(traced.output, "+ " + ffmpeg + arguments + "ffmpeg" + arguments +
                                 "'mac.exe' is not recognized as an internal or external command,\n"
                                 "operable program or batch file.\n");
}

}  // namespace
}  // namespace cadenzor::cmd
