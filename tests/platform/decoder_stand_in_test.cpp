// ffmpeg in the place of mac, shorten and ttaenc: which command lines it
// takes over, the arguments it gets, and the sample size it keeps.

#include "platform/posix/decoder_stand_in.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cadenzor::posix {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// The stand-in's command line: quiet, never asking, and stopping with a
// non-zero exit at the first frame whose checksum fails, then the rest.
Arguments StandIn(const std::string& ffmpeg, const Arguments& rest) {
    Arguments line{ffmpeg,  "-nostdin", "-y",          "-v",
                   "error", "-xerror",  "-err_detect", "crccheck+bitstream+buffer+explode"};
    line.insert(line.end(), rest.begin(), rest.end());
    return line;
}

// The decoding forms the job scripts write for each program, and their
// encoding forms, which no stand-in may run.
TEST(DecoderStandIn, TakesTheDecodingFormsOnly) {
    const struct {
        Arguments line;
        Arguments standIn;  // empty: not a decoding form
    } cases[] = {
        {{"mac.exe", "/m/a.ape", "/o/a.wav", "-d"},
         StandIn("/usr/bin/ffmpeg", {"-i", "/m/a.ape", "-f", "wav", "/o/a.wav"})},
        {{"C:\\Tools\\MAC.EXE", "/m/a.ape", "-", "-d"},
         StandIn("/usr/bin/ffmpeg", {"-i", "/m/a.ape", "-f", "wav", "-"})},
        {{"mac.exe", "/m/a.ape", "-v"}, StandIn("/usr/bin/ffmpeg", {"-i", "/m/a.ape", "-f", "null", "-"})},
        {{"shorten.exe", "-x", "/m/a.shn", "/o/a.wav"},
         StandIn("/usr/bin/ffmpeg", {"-i", "/m/a.shn", "-f", "wav", "/o/a.wav"})},
        {{"shorten", "-x", "/m/a.shn", "-"},
         StandIn("/usr/bin/ffmpeg", {"-i", "/m/a.shn", "-f", "wav", "-"})},
        {{"ttaenc.exe", "-d", "/m/a.tta", "-o", "/o/a.wav"},
         StandIn("/usr/bin/ffmpeg", {"-i", "/m/a.tta", "-f", "wav", "/o/a.wav"})},
        // Encoding forms, and forms with options the stand-in cannot follow.
        {{"mac.exe", "/m/a.wav", "/o/a.ape", "-c2000"}, {}},
        {{"mac.exe", "-", "/o/a.ape", "-c2000"}, {}},
        {{"shorten.exe", "/m/a.wav", "/o/a.shn"}, {}},
        {{"shorten.exe", "-x", "-b256", "/m/a.shn", "/o/a.wav"}, {}},
        {{"ttaenc.exe", "-e", "/m/a.wav", "-o", "/o/a.tta"}, {}},
        {{"ttaenc.exe", "/m/a.wav", "-o", "/o/a.tta"}, {}},
        {{"lame.exe", "--decode", "/m/a.mp3", "/o/a.wav"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StandInDecodes(c.line), !c.standIn.empty()) << ::testing::PrintToString(c.line);
        Arguments arguments = c.line;
        StandInArguments("/usr/bin/ffmpeg", arguments);
        EXPECT_EQ(arguments, c.standIn.empty() ? c.line : c.standIn) << ::testing::PrintToString(c.line);
    }
}

class StandInFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("cadenzor-stand-in-" + std::to_string(getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string At(const std::string& name) const { return (root_ / name).string(); }
    void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    fs::path root_;
};

// TTA files as Debian's ffmpeg writes them; a 24-bit source stays 24-bit.
TEST_F(StandInFiles, KeepsTheSampleSizeOfATtaSource) {
    if (std::system("command -v ffmpeg >/dev/null && command -v sox >/dev/null") != 0)
        GTEST_SKIP() << "ffmpeg and sox make the TTA files";
    for (const int bits : {16, 24}) {
        const std::string wav = At(std::to_string(bits) + ".wav"), tta = At(std::to_string(bits) + ".tta");
        ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b " + std::to_string(bits) + " '" + wav +
                               "' synth 0.2 sine 440 && ffmpeg -nostdin -v error -i '" + wav + "' '" + tta + "'")
                                  .c_str()),
                  0);
        EXPECT_EQ(DeclaredBitsPerSample(tta), bits);
        Arguments arguments{"ttaenc.exe", "-d", tta, "-o", At("out.wav")};
        StandInArguments("ffmpeg", arguments);
        EXPECT_EQ(arguments, (StandIn("ffmpeg", {"-i", tta, "-c:a", bits == 24 ? "pcm_s24le" : "pcm_s16le",
                                                 "-f", "wav", At("out.wav")})));
        ASSERT_EQ(std::system(([&] {
                      std::string line;
                      for (const std::string& a : arguments) line += "'" + a + "' ";
                      return line;
                  }())
                                  .c_str()),
                  0);
        // The WAV's fmt chunk: bits per sample at byte 34.
        std::ifstream out(At("out.wav"), std::ios::binary);
        std::string header(36, '\0');
        out.read(header.data(), 36);
        EXPECT_EQ(static_cast<unsigned char>(header[34]), bits);
    }
}

// Monkey's Audio headers (no encoder here writes them): 3.98 and later give
// the sample size in the header after the descriptor, earlier files by flags.
TEST_F(StandInFiles, ReadsTheSampleSizeOfMonkeysAudioHeaders) {
    std::string modern("MAC \xa0\x0f\0\0", 8);          // version 4000
    modern += std::string("\x34\0\0\0", 4);              // descriptor of 52 bytes
    modern += std::string(40, '\0');
    modern += std::string("\x02\0\0\0", 4) + std::string(12, '\0') + std::string("\x18\0\x02\0", 4);
    WriteBytes("modern.ape", std::string("ID3\x03\0\0\0\0\0\x02", 10) + std::string(2, '\0') + modern);
    EXPECT_EQ(DeclaredBitsPerSample(At("modern.ape")), 24) << "after an ID3v2 tag";

    WriteBytes("old8.ape", std::string("MAC \x82\x0f\x01\0\x01\0\x02\0", 12) + std::string(20, '\0'));
    WriteBytes("old16.ape", std::string("MAC \x82\x0f\x01\0\0\0\x02\0", 12) + std::string(20, '\0'));
    WriteBytes("old24.ape", std::string("MAC \x82\x0f\x01\0\x08\0\x02\0", 12) + std::string(20, '\0'));
    EXPECT_EQ(DeclaredBitsPerSample(At("old8.ape")), 8);
    EXPECT_EQ(DeclaredBitsPerSample(At("old16.ape")), 16);
    EXPECT_EQ(DeclaredBitsPerSample(At("old24.ape")), 24);

    WriteBytes("a.shn", "ajkg\x02");
    EXPECT_EQ(DeclaredBitsPerSample(At("a.shn")), 0);
    EXPECT_EQ(DeclaredBitsPerSample(At("missing.tta")), 0);
    Arguments arguments{"shorten.exe", "-x", At("a.shn"), "-"};
    StandInArguments("ffmpeg", arguments);
    EXPECT_EQ(arguments, (StandIn("ffmpeg", {"-i", At("a.shn"), "-f", "wav", "-"})))
        << "ffmpeg's own 16-bit for a source that declares no size here";
}

}  // namespace
}  // namespace cadenzor::posix
