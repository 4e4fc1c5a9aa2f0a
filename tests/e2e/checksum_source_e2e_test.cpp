// A TTA source with one flipped bit decodes to its full length, so the
// length check alone lets it be deleted: it is deleted only after a test
// of its frame checksums passed, whichever program decoded it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e_fixture.h"
#include "job_folders.h"

namespace cadenzor::e2e {
namespace {

// Flips one bit in the middle of a file, in its audio: the length stays.
void FlipOneBit(const fs::path& path) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    const auto middle = static_cast<std::streamoff>(fs::file_size(path) / 2);
    file.seekg(middle);
    const int byte = file.get();
    file.seekp(middle);
    file.put(static_cast<char>(byte ^ 0x10));
}

struct TtaCase {
    const char* name;
    bool damaged;
    // The user's own decoder, which checks nothing (ffmpeg as it decodes
    // by default), instead of Cadenzor's stand-in for the missing ttaenc.
    bool ownDecoder;
};

class TtaSourceTest : public JobFoldersTest, public testing::WithParamInterface<TtaCase> {};

TEST_P(TtaSourceTest, IsDeletedOnlyWhenItsChecksumsPass) {
    const TtaCase& c = GetParam();
    REQUIRE_PROGRAMS("ffmpeg", "lame");
    const fs::path tone = Tmp("tone.wav");
    WriteWav(tone, 44100, 2, 10);
    ASSERT_EQ(RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", tone.string(), "-c:a", "tta",
                          Music("a.tta").string()},
                         Tmp("ffmpeg.log")),
              0);
    if (c.damaged) FlipOneBit(Music("a.tta"));
    const std::string before = Contents(Music("a.tta"));
    JobRecord record = Record("LAME", "--quiet", {"a.tta"});
    record.deleteSources = true;
    if (c.ownDecoder)
        record.programPaths["tta"] =
            WriteProgram("ttaenc", "#!/bin/sh\nexec ffmpeg -nostdin -v error -y -i \"$2\" -f wav \"$4\"\n");
    const int status = Run(record);
    if (c.damaged) {
        EXPECT_NE(status, 0);
        EXPECT_TRUE(Contents(Music("a.tta")) == before) << "the damaged source was deleted or changed";
        EXPECT_FALSE(fs::exists(Out("a.mp3")));
        EXPECT_NE(Log().find("Block 1 failed ("), std::string::npos) << Log();
    } else {
        EXPECT_EQ(status, 0) << Log();
        EXPECT_FALSE(fs::exists(Music("a.tta")));
        EXPECT_TRUE(fs::exists(Out("a.mp3")));
    }
}

INSTANTIATE_TEST_SUITE_P(Decoders, TtaSourceTest,
                         testing::Values(TtaCase{"DamagedThroughTheStandIn", true, false},
                                         TtaCase{"DamagedThroughTheUsersDecoder", true, true},
                                         TtaCase{"WholeThroughTheStandIn", false, false},
                                         TtaCase{"WholeThroughTheUsersDecoder", false, true}),
                         [](const testing::TestParamInfo<TtaCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace cadenzor::e2e
