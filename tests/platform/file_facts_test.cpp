#include "platform/file_facts.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/look_counting_platform.h"
#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor::testing {
namespace {


// Paths looked at together answer every later question without another
// look, each with its own facts; a folder among them does not yet count as
// missing for the files in it, while one known missing before spares its
// files a look.
TEST(FileFactsCacheTest, PathsLookedAtTogetherAreNotLookedAtAgain) {
    TempFolder dir;
    dir.MakeFolder("album");
    dir.Write("album/01.flac", "abc");
    LookCounting<PosixPlatform> platform;
    FileFactsCache facts(platform);
    const std::string album = dir.Windows("album");
    const std::string gone = dir.Windows("gone");
    EXPECT_FALSE(facts.Of(gone));

    facts.LookAt({album, album + "\\01.flac", album + "\\02.flac", album + "\\01.flac", gone + "\\01.mp3"});
    EXPECT_TRUE(facts.IsFolder(album));
    ASSERT_TRUE(facts.Of(album + "\\01.flac"));
    EXPECT_EQ(facts.Of(album + "\\01.flac")->size, 3u);
    EXPECT_FALSE(facts.Of(album + "\\02.flac"));
    EXPECT_FALSE(facts.Of(gone + "\\01.mp3"));

    const std::map<std::string, int> once = {{album, 1}, {album + "\\01.flac", 1}, {album + "\\02.flac", 1}, {gone, 1}};
    EXPECT_EQ(platform.looks, once);
}

}  // namespace
}  // namespace cadenzor::testing
