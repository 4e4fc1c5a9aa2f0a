// cadenzor-tag --fromfile between real files of Debian's encoders: every
// field and picture a source holds (written with mutagen, full_tags.py)
// arrives in each kind of target, and no gain, loudness or encoder field
// does. A source without tags is named as --auto reads names.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tagger/shell_command.h"

namespace cadenzor::tagger {
namespace {

namespace fs = std::filesystem;

const std::string kFullTags = "/usr/bin/python3 " CADENZOR_TAGGER_TEST_DIR "/full_tags.py ";

// One row per kind of tag: the program that makes the file from a WAV ({in}
// and {out} are replaced by quoted paths), and what its pictures hold.
struct Format {
    const char* extension;
    const char* program;
    const char* encode;
    bool picturesHoldTypes;   // type and description; MP4 holds neither
    bool onePicturePerType;   // APEv2
    bool uniqueDescriptions;  // ID3v2: a repeated description gets a blank appended
};

const Format kFormats[] = {
    {"flac", "flac", "flac --silent -o {out} {in}", true, false, false},
    {"mp3", "lame", "lame --quiet {in} {out}", true, false, true},
    {"ogg", "oggenc", "oggenc -Q -o {out} {in}", true, false, false},
    {"opus", "opusenc", "opusenc --quiet {in} {out}", true, false, false},
    {"wv", "wavpack", "wavpack -q {in} -o {out}", true, true, false},
    {"m4a", "ffmpeg", "ffmpeg -v error -i {in} -c:a aac {out}", false, false, false},
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Filled(std::string command, const fs::path& in, const fs::path& out) {
    for (const auto& [key, path] : {std::pair<std::string, fs::path>{"{in}", in}, {"{out}", out}})
        for (auto at = command.find(key); at != std::string::npos; at = command.find(key))
            command.replace(at, key.size(), Quoted(path));
    return command;
}

bool Installed(const char* program) {
    return Started(std::string("command -v ") + program + " >/dev/null").status == 0;
}

const std::string kFields =
    "album=Source Album albumartist=Various \xc3\x84rtists artist=Source Artist comment=Source comment "
    "\xc3\xbc "
    "composer=Source Composer disc=1 disctotal=2 genre=Jazz title=Source Title track=3 tracktotal=12 "
    "year=2004\n";

struct SourcePicture {
    int type;
    const char* description;
    const char* mimeType;
    const char* bytes;  // size and the start of the SHA-1, as full_tags.py prints them
};
const SourcePicture kPictures[] = {
    {3, "Front \xc3\xbc", "image/png", "1032:bb6f22506fc1"},
    {4, "Back", "image/jpeg", "774:888b116ded2d"},
};

// The picture lines a target reads: a source without types gives front
// covers without descriptions, of which APEv2 keeps the first.
std::string ExpectedPictures(const Format& source, const Format& target) {
    std::vector<std::string> lines;
    for (const SourcePicture& picture : kPictures) {
        const int type = source.picturesHoldTypes ? picture.type : 3;
        std::string description = source.picturesHoldTypes ? picture.description : "";
        if (!source.picturesHoldTypes && !lines.empty()) {
            if (target.onePicturePerType) continue;
            if (target.uniqueDescriptions) description += ' ';
        }
        const std::string held = target.picturesHoldTypes
                                     ? "type=" + std::to_string(type) + " description=" + description + " "
                                     : "";
        lines.push_back("picture " + held + "mime=" + picture.mimeType + " bytes=" + picture.bytes + "\n");
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

class CopyTags : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("cadenzor-copy-tags-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        tone_ = root_ / "tone.wav";
        Started("sox -n -r 44100 -c 2 -b 16 " + Quoted(tone_) + " synth 0.3 sine 440");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Encoded(const Format& format, const std::string& name) {
        const fs::path path = root_ / (name + "." + format.extension);
        EXPECT_EQ(Started(Filled(format.encode, tone_, path)).status, 0) << format.encode;
        return path;
    }

    static Finished Tagger(const std::string& arguments) {
        return Started(std::string(CADENZOR_TAG_PATH) + " " + arguments + " 2>&1");
    }

    fs::path root_, tone_;
};

TEST_F(CopyTags, EveryFieldAndPictureArrivesInEachKindOfTargetButNoGainOrEncoderField) {
    std::vector<const Format*> formats;
    std::string missing;
    for (const Format& format : kFormats) {
        if (Installed(format.program))
            formats.push_back(&format);
        else
            missing += std::string(" ") + format.program;
    }
    for (const Format* source : formats) {
        const fs::path sourcePath = Encoded(*source, std::string("source-") + source->extension);
        ASSERT_EQ(Started(kFullTags + "write " + Quoted(sourcePath)).status, 0);
        for (const Format* target : formats) {
            SCOPED_TRACE(std::string(source->extension) + " to " + target->extension);
            const fs::path targetPath = Encoded(*target, "target");
            const Finished run = Tagger("--fromfile " + Quoted(sourcePath) + " " + Quoted(targetPath));
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(Started(kFullTags + "read " + Quoted(targetPath)).output,
                      kFields + ExpectedPictures(*source, *target));
            fs::remove(targetPath);
        }
    }
    if (!missing.empty()) GTEST_SKIP() << "not installed, their formats left out:" << missing;
}

// A WAV holds no tags: its path gives them, as --auto reads it, so that
// "Copy tags from source files" serves a list of WAV and tagged files.
TEST_F(CopyTags, ASourceWithoutTagsIsNamedAsAutoReadsItsPath) {
    const fs::path folder = root_ / "Wave Artist" / "Wave Album (1999)";
    fs::create_directories(folder);
    const fs::path wave = folder / "05 - Wave Title.wav";
    fs::copy_file(tone_, wave);
    for (const Format& target : kFormats) {
        if (!Installed(target.program)) continue;
        SCOPED_TRACE(target.extension);
        const fs::path targetPath = Encoded(target, "target");
        const Finished run = Tagger("--fromfile " + Quoted(wave) + " --comment Given " + Quoted(targetPath));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(Started(kFullTags + "read " + Quoted(targetPath)).output,
                  "album=Wave Album artist=Wave Artist comment=Given title=Wave Title track=5 year=1999\n");
        fs::remove(targetPath);
    }
}

}  // namespace
}  // namespace cadenzor::tagger
