// Which sources are tested against their own checksums before they are
// deleted, and that the test for TTA sees one flipped bit that a plain
// decode passes over.

#include "cmd/source_checksums.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cadenzor::cmd {
namespace {

namespace fs = std::filesystem;
using Line = std::vector<std::string>;

// A test line is chosen by the last extension alone, and upper-case extensions count too.
// "a.tta.ogg" gets none, and neither does a file in a folder that happens to be named "x.flac".
// Formats without a test of their own get nullopt.
TEST(SourceChecksums, EveryFormatWithChecksumsHasItsTest) {
    // -xerror makes ffmpeg stop with an error status at the first decoding error, and -err_detect
    // with crccheck makes it verify the checksums stored in the stream.
    const Line strictFfmpeg{
        "ffmpeg", "-nostdin", "-v", "error", "-xerror", "-err_detect", "crccheck+bitstream+buffer+explode",
        "-i"};
    const auto ffmpegOn = [&](const std::string& source) {
        Line line = strictFfmpeg;
        // The source is decoded into the null muxer, whose output "-" is discarded, so only the
        // check matters.
        line.insert(line.end(), {source, "-f", "null", "-"});
        return line;
    };
    const struct {
        std::string source;
        std::optional<Line> test;
    } cases[] = {
        {"/m/a.flac", Line{"flac", "-t", "-s", "/m/a.flac"}},
        {"/m/a.wv", Line{"wvunpack", "-q", "-v", "/m/a.wv"}},
        {"/m/a.tta", ffmpegOn("/m/a.tta")},
        {"/m/a.ape", ffmpegOn("/m/a.ape")},
        {"/m/B.APE", ffmpegOn("/m/B.APE")},
        // No checksums: the length check alone.
        {"/m/a.wav", std::nullopt},
        {"/m/a.mp3", std::nullopt},
        {"/m/a.ogg", std::nullopt},
        {"/m/a.mpc", std::nullopt},
        {"/m/a.tta.ogg", std::nullopt},
        {"/m/x.flac/a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ChecksumTestLine(c.source), c.test) << c.source;
}

// Builds a five-second stereo TTA file from a 440 Hz sine with ffmpeg, skipping the test when
// ffmpeg is not on the path.
class TtaChecksums : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v ffmpeg >/dev/null") != 0) GTEST_SKIP() << "ffmpeg is not installed";
        root_ = fs::temp_directory_path() / ("cadenzor-checksums-" + std::to_string(getpid()));
        fs::create_directories(root_);
        tta_ = (root_ / "a.tta").string();
        ASSERT_EQ(
            Shell("ffmpeg -nostdin -v error -f lavfi -i sine=frequency=440:duration=5 -ac 2 -c:a tta '" +
                  tta_ + "'"),
            0);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Hides the command's error output and returns std::system's status, which is zero when the
    // command succeeds.
    static int Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

    // XOR with 0x10 flips one bit of the byte at half the file size; the read and the write seek
    // to the same offset separately.
    void FlipOneBitInTheMiddle() const {
        std::fstream file(tta_, std::ios::binary | std::ios::in | std::ios::out);
        const auto middle = static_cast<std::streamoff>(fs::file_size(tta_) / 2);
        file.seekg(middle);
        const int byte = file.get();
        file.seekp(middle);
        file.put(static_cast<char>(byte ^ 0x10));
    }

    fs::path root_;
    std::string tta_;
};

TEST_F(TtaChecksums, AFlippedBitFailsTheTestThatAPlainDecodePasses) {
    // An untouched file must pass before the damage is made.
    EXPECT_EQ(ChecksumRefusal(tta_), std::nullopt);
    FlipOneBitInTheMiddle();
    // A plain decode must still accept the damaged file, so the refusal that follows comes from
    // the strict checks alone.
    ASSERT_EQ(Shell("ffmpeg -nostdin -v error -i '" + tta_ + "' -f null -"), 0)
        << "ffmpeg checks by default now";
    EXPECT_EQ(ChecksumRefusal(tta_), "the source fails its own checksum test (ffmpeg)");
}

}  // namespace
}  // namespace cadenzor::cmd
