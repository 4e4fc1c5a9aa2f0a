// cadenzor-tag on real files made by Debian's encoders; the tags are read
// back with the formats' own tools and mutagen (read_tags.py), and the
// audio is decoded before and after to show that it stays byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tagger/run.h"

namespace cadenzor::tagger {
namespace {

namespace fs = std::filesystem;

const std::string kHere = CADENZOR_TAGGER_TEST_DIR;
const std::string kPython = "/usr/bin/python3 ";  // Debian's, which has mutagen

// Single quotes keep blanks and other characters of the test's names intact.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

std::string Bytes(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// One row per format: how Debian's programs make and decode it ({in} and
// {out} are replaced by quoted paths), and the tag kinds its players read.
struct Format {
    const char* extension;
    const char* encode;
    const char* decode;
    std::vector<const char*> kinds;
};

const Format kFormats[] = {
    {"mp3", "lame --quiet {in} {out}", "madplay -Q -o wave:{out} {in}", {"ID3v2.3", "ID3v1"}},
    {"mp2", "twolame --quiet {in} {out}", "madplay -Q -o wave:{out} {in}", {"ID3v2.3", "ID3v1"}},
    {"flac", "flac --silent -o {out} {in}", "flac --silent -d -o {out} {in}", {"Vorbis"}},
    {"ogg", "oggenc -Q -o {out} {in}", "oggdec -Q -o {out} {in}", {"Vorbis"}},
    {"spx", "speexenc {in} {out}", "speexdec {in} {out}", {"Vorbis"}},
    {"wv", "wavpack -q {in} -o {out}", "wvunpack -q {in} -o {out}", {"APEv2"}},
    {"mpc", "mpcenc --silent {in} {out}", "mpcdec {in} {out}", {"APEv2"}},
    // Debian has no MP4 encoder: a hand-made file whose one sample stands
    // for the audio.
    {"m4a", "/usr/bin/python3 " CADENZOR_TAGGER_TEST_DIR "/mp4_file.py make {out}",
     "/usr/bin/python3 " CADENZOR_TAGGER_TEST_DIR "/mp4_file.py audio {in} > {out}", {"MP4"}},
};

std::string Filled(std::string command, const fs::path& in, const fs::path& out) {
    for (const auto& [key, path] : {std::pair<std::string, fs::path>{"{in}", in}, {"{out}", out}}) {
        for (auto at = command.find(key); at != std::string::npos; at = command.find(key)) {
            command.replace(at, key.size(), Quoted(path));
        }
    }
    return command;
}

class TagFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tone_ = new fs::path(fs::temp_directory_path() / ("cadenzor-tag-tone-" + std::to_string(getpid())));
        fs::create_directories(*tone_);
        std::system(("sox -n -r 44100 -c 2 -b 16 " + Quoted(*tone_ / "tone.wav") + " synth 0.5 sine 440").c_str());
        for (const Format& format : kFormats) {
            const fs::path made = *tone_ / (std::string("tone.") + format.extension);
            std::system((Filled(format.encode, *tone_ / "tone.wav", made) + " >/dev/null 2>&1").c_str());
        }
    }
    static void TearDownTestSuite() {
        fs::remove_all(*tone_);
        delete tone_;
    }
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("cadenzor-tag-test-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A fresh copy of the format's encoded tone under the test folder.
    fs::path Copy(const Format& format, const fs::path& relative) {
        const fs::path made = *tone_ / (std::string("tone.") + format.extension);
        EXPECT_TRUE(fs::exists(made)) << "the encoder did not run: " << format.encode;
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        fs::copy_file(made, path, fs::copy_options::overwrite_existing);
        return path;
    }

    std::string Decoded(const Format& format, const fs::path& path) {
        const fs::path out = root_ / "decoded.out";
        fs::remove(out);
        std::system((Filled(format.decode, path, out) + " 2>/dev/null").c_str());
        const std::string audio = Bytes(out);
        EXPECT_FALSE(audio.empty()) << format.decode;
        return audio;
    }

    int Tag(const std::vector<std::string>& arguments) {
        out_.str({});
        err_.str({});
        return tagger::Run(arguments, out_, err_);
    }

    static std::string Tags(const fs::path& path) { return Output(kPython + kHere + "/read_tags.py " + Quoted(path)); }

    static fs::path* tone_;
    fs::path root_;
    std::ostringstream out_, err_;
};

fs::path* TagFiles::tone_ = nullptr;

// Each kind's line for the same fields; ID3v1 holds the genre's number.
std::string Expected(const std::vector<const char*>& kinds, std::string fields, const std::string& genre,
                     int genreNumber) {
    const auto at = fields.find("{genre}");
    std::string text;
    for (const std::string kind : kinds) {
        text += kind + " " + fields.substr(0, at) + (kind == "ID3v1" ? "#" + std::to_string(genreNumber) : genre) +
                fields.substr(at + 7) + "\n";
    }
    return text;
}

TEST_F(TagFiles, EachFormatGetsItsPlayersTagsAndKeepsItsAudio) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.extension);
        const fs::path path =
            Copy(format, fs::path("Some Artist") / "Some Album (1999)" / (std::string("03 - Some Title.") + format.extension));
        const std::string audio = Decoded(format, path);
        ASSERT_EQ(Tag({"--auto", "--genre", "Folk/Rock", "--comment", "Kommentar \xc3\xbc", path.string()}), 0)
            << err_.str();
        EXPECT_EQ(out_.str(), "Tagged " + path.string() + "\n");
        const std::string fields =
            "album=Some Album artist=Some Artist comment=Kommentar \xc3\xbc genre={genre} title=Some Title track=3 "
            "year=1999";
        EXPECT_EQ(Tags(path), Expected(format.kinds, fields, "Folk/Rock", 81));
        EXPECT_EQ(Decoded(format, path), audio);
        // Tagging again replaces the values and adds no second tag.
        ASSERT_EQ(Tag({"--title", "Other", "--genre", "0", "--track", "12", path.string()}), 0) << err_.str();
        EXPECT_EQ(Tags(path), Expected(format.kinds,
                                       "album=Some Album artist=Some Artist comment=Kommentar \xc3\xbc genre={genre} "
                                       "title=Other track=12 year=1999",
                                       "Blues", 0));
        EXPECT_EQ(Decoded(format, path), audio);
    }
}

}  // namespace
}  // namespace cadenzor::tagger
