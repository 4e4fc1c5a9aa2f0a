// cadenzor-tag on real files made by Debian's encoders; the tags are read
// back with the formats' own tools and mutagen (read_tags.py), and the
// audio is decoded before and after to show that it stays byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "captured_output.h"
#include "tagger/run.h"
#include "tagger/shell_command.h"

namespace cadenzor::tagger {
namespace {

namespace fs = std::filesystem;

// Folder of the test's helper scripts; Tags joins it with read_tags.py.
const std::string kHere = CADENZOR_TAGGER_TEST_DIR;
const std::string kPython = "/usr/bin/python3 ";  // Debian's, which has mutagen

// Single quotes keep blanks and other characters of the test's names intact.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, which
// Decoded reports as a failed decode.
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
    // The tag kinds in the order read_tags.py prints them; Expected writes one line per kind in
    // this same order.
    std::vector<const char*> kinds;
};

// SetUpTestSuite encodes the tone once for each row; the tests then look rows up by extension with
// FormatOf.
const Format kFormats[] = {
    {"mp3", "lame --quiet {in} {out}", "madplay -Q -o wave:{out} {in}", {"ID3v2.3", "ID3v1"}},
    {"mp2", "twolame --quiet {in} {out}", "madplay -Q -o wave:{out} {in}", {"ID3v2.3", "ID3v1"}},
    {"flac", "flac --silent -o {out} {in}", "flac --silent -d -o {out} {in}", {"Vorbis"}},
    {"ogg", "oggenc -Q -o {out} {in}", "oggdec -Q -o {out} {in}", {"Vorbis"}},
    {"spx", "speexenc {in} {out}", "speexdec {in} {out}", {"Vorbis"}},
    {"opus", "opusenc --quiet {in} {out}", "opusdec --quiet --no-dither {in} {out}", {"Vorbis"}},
    {"wv", "wavpack -q {in} -o {out}", "wvunpack -q {in} -o {out}", {"APEv2"}},
    {"mpc", "mpcenc --silent {in} {out}", "mpcdec {in} {out}", {"APEv2"}},
    // Debian has no MP4 encoder: a hand-made file whose one sample stands
    // for the audio.
    {"m4a",
     "/usr/bin/python3 " CADENZOR_TAGGER_TEST_DIR "/mp4_file.py make {out}",
     "/usr/bin/python3 " CADENZOR_TAGGER_TEST_DIR "/mp4_file.py audio {in} > {out}",
     {"MP4"}},
};

// Replaces every {in} first, then every {out}, each with the single-quoted path; for example "flac
// --silent -o {out} {in}" with in /t/a.wav and out /t/b.flac becomes "flac --silent -o '/t/b.flac'
// '/t/a.wav'".
std::string Filled(std::string command, const fs::path& in, const fs::path& out) {
    for (const auto& [key, path] : {std::pair<std::string, fs::path>{"{in}", in}, {"{out}", out}}) {
        for (auto at = command.find(key); at != std::string::npos; at = command.find(key)) {
            command.replace(at, key.size(), Quoted(path));
        }
    }
    return command;
}

// The encoded tones live in one folder for the whole suite; each test gets root_, a fresh folder
// emptied before and after it.
class TagFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps two runs of the suite at the same time from sharing a
        // folder.
        tone_ = new fs::path(fs::temp_directory_path() / ("cadenzor-tag-tone-" + std::to_string(getpid())));
        fs::create_directories(*tone_);
        // Neither sox nor the encoders are checked here; a file that was never made shows up later
        // in Copy's check.
        std::system(
            ("sox -n -r 44100 -c 2 -b 16 " + Quoted(*tone_ / "tone.wav") + " synth 0.5 sine 440").c_str());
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
        // Removed first so that files left by a test that stopped before TearDown cannot leak into
        // this one.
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
        // overwrite_existing lets a copy replace a file already at that name instead of throwing.
        fs::copy_file(made, path, fs::copy_options::overwrite_existing);
        return path;
    }

    std::string Decoded(const Format& format, const fs::path& path) {
        const fs::path out = root_ / "decoded.out";
        // Removing the old output keeps a decoder that fails from leaving the previous call's
        // audio to be read back as its own.
        fs::remove(out);
        std::system((Filled(format.decode, path, out) + " 2>/dev/null").c_str());
        const std::string audio = Bytes(out);
        EXPECT_FALSE(audio.empty()) << format.decode;
        return audio;
    }

    // Runs the tagger in-process; out_ and err_ hold what it wrote.
    int Tag(const std::vector<std::string>& arguments) {
        test_support::CapturedOutput out, err;
        // The tagger runs inside the test process with 0 as its input descriptor and the two
        // captures as its outputs.
        const int code = tagger::Run(arguments, {0, out.Fd(), err.Fd()});
        out_ = out.Take();
        err_ = err.Take();
        return code;
    }

    static std::string Tags(const fs::path& path) {
        // Only the script's standard output is kept: one line per tag kind, "kind key=value ...".
        return Started(kPython + kHere + "/read_tags.py " + Quoted(path) + " 2>/dev/null").output;
    }

    static fs::path* tone_;
    fs::path root_;
    std::string out_, err_;
};

// The suite's tone folder, created in SetUpTestSuite and freed in TearDownTestSuite.
fs::path* TagFiles::tone_ = nullptr;

// Each kind's line for the same fields; ID3v1 holds the genre's number.
std::string Expected(const std::vector<const char*>& kinds, std::string fields, const std::string& genre,
                     int genreNumber) {
    // fields must contain "{genre}"; the 7 used below is that marker's length.
    const auto at = fields.find("{genre}");
    std::string text;
    for (const std::string kind : kinds) {
        // For kinds {"ID3v2.3", "ID3v1"}, fields "genre={genre} x=1", genre "Jazz" and number 8
        // this gives "ID3v2.3 genre=Jazz x=1\nID3v1 genre=#8 x=1\n".
        text += kind + " " + fields.substr(0, at) +
                (kind == "ID3v1" ? "#" + std::to_string(genreNumber) : genre) + fields.substr(at + 7) + "\n";
    }
    return text;
}

TEST_F(TagFiles, EachFormatGetsItsPlayersTagsAndKeepsItsAudio) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.extension);
        // --auto takes artist from the first folder, album and year from "Some Album (1999)", and
        // track and title from "03 - Some Title", as the expected fields show.
        const fs::path path = Copy(format, fs::path("Some Artist") / "Some Album (1999)" /
                                               (std::string("03 - Some Title.") + format.extension));
        // Decoded before tagging, as the reference the audio must still match after each run.
        const std::string audio = Decoded(format, path);
        // The comment ends in a non-ASCII UTF-8 character, to show that each format keeps it.
        ASSERT_EQ(Tag({"--auto", "--genre", "Folk/Rock", "--comment", "Kommentar \xc3\xbc", path.string()}),
                  0)
            << err_;
        EXPECT_EQ(out_, "Tagged " + path.string() + "\n");
        const std::string fields =
            "album=Some Album artist=Some Artist comment=Kommentar \xc3\xbc genre={genre} title=Some Title "
            "track=3 "
            "year=1999";
        // ID3v1 keeps only a genre number, so Folk/Rock is read back there as #81.
        EXPECT_EQ(Tags(path), Expected(format.kinds, fields, "Folk/Rock", 81));
        EXPECT_EQ(Decoded(format, path), audio);
        // Tagging again replaces the values and adds no second tag.
        ASSERT_EQ(Tag({"--title", "Other", "--genre", "0", "--track", "12", path.string()}), 0) << err_;
        EXPECT_EQ(Tags(path),
                  Expected(format.kinds,
                           "album=Some Album artist=Some Artist comment=Kommentar \xc3\xbc genre={genre} "
                           "title=Other track=12 year=1999",
                           "Blues", 0));
        EXPECT_EQ(Decoded(format, path), audio);
    }
}

// The extension must be in kFormats, since the result of find_if is dereferenced without a check.
const Format& FormatOf(const std::string& extension) {
    return *std::find_if(std::begin(kFormats), std::end(kFormats),
                         [&](const Format& f) { return f.extension == extension; });
}

TEST_F(TagFiles, FromFileCopiesTheSevenTagsAcrossFormats) {
    // Each of the eight formats is the source once and the target once: the pairs form two cycles
    // of four.
    const std::pair<const char*, const char*> cases[] = {
        {"flac", "mp3"}, {"mp3", "ogg"}, {"ogg", "wv"},  {"wv", "flac"},
        {"spx", "mpc"},  {"mpc", "m4a"}, {"m4a", "opus"}, {"opus", "spx"},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        const fs::path source = Copy(FormatOf(from), std::string("source.") + from);
        const fs::path target = Copy(FormatOf(to), std::string("target.") + to);
        // The source first gets all seven fields in its own format.
        ASSERT_EQ(Tag({"--title", "T", "--artist", "A", "--album", "L", "--year", "2004", "--track", "9",
                       "--genre", "Jazz", "--comment", "C", source.string()}),
                  0)
            << err_;
        // A value given on the command line wins over the source's.
        ASSERT_EQ(Tag({"--fromfile", source.string(), "--artist", "Given", target.string()}), 0)
            << err_;
        // Every field comes from the source except artist; Jazz is genre 8 in ID3v1.
        EXPECT_EQ(
            Tags(target),
            Expected(FormatOf(to).kinds,
                     "album=L artist=Given comment=C genre={genre} title=T track=9 year=2004", "Jazz", 8));
    }
}

TEST_F(TagFiles, ListFileNamesWindowsPathsOneALine) {
    const fs::path mp3 = Copy(FormatOf("mp3"), "Artist/Album/01 - First.mp3");
    const fs::path ogg = Copy(FormatOf("ogg"), "Artist/Album/02 - Second.ogg");
    const fs::path list = root_ / "Filelist.txt";
    // A list in the form of a Windows player: drive prefix "Z:", quoted paths, CRLF and LF
    // endings, and a blank last line, all of which the tagger must skip.
    std::ofstream(list, std::ios::binary)
        << "\"Z:" << mp3.string() << "\"\r\n\"Z:" << ogg.string() << "\"\n\r\n";
    ASSERT_EQ(Tag({"--auto", "--year", "2010", "@" + list.string()}), 0) << err_;
    EXPECT_EQ(Tags(mp3),
              "ID3v2.3 album=Album artist=Artist title=First track=1 year=2010\n"
              "ID3v1 album=Album artist=Artist title=First track=1 year=2010\n");
    EXPECT_EQ(Tags(ogg), "Vorbis album=Album artist=Artist title=Second track=2 year=2010\n");
}

TEST_F(TagFiles, CustomSchemeReadsTheFoldersItNames) {
    const fs::path path = Copy(FormatOf("flac"), "Band/2003/Record/Disc One/4_Song.flac");
    // The scheme's backslashes separate folders; the folder matched by X appears in no field read
    // back.
    ASSERT_EQ(Tag({"--auto", "--scheme", "A\\Y\\L\\X\\N_T", "--nocheck", path.string()}), 0) << err_;
    EXPECT_EQ(Tags(path), "Vorbis album=Record artist=Band title=Song track=4 year=2003\n");
}

TEST_F(TagFiles, NoCheckPutsAnApeTagAtTheEndOfAnyOtherFormat) {
    const std::string audio(5000, '\x5a');
    // A 128-byte ID3v1 trailer: "TAG", a 30-byte title, 94 zero bytes and genre byte 7.
    const std::string id3v1 = "TAG" + std::string(30, 'x') + std::string(94, '\0') + "\x07";
    for (const auto& [name, trailer] : {std::pair<std::string, std::string>{"a.ofr", ""}, {"b.tta", id3v1}}) {
        SCOPED_TRACE(name);
        const fs::path path = root_ / name;
        std::ofstream(path, std::ios::binary) << audio << trailer;
        // Without --nocheck these formats are refused with exit code 2, and the next check shows
        // the bytes untouched.
        EXPECT_EQ(Tag({"--title", "First", "--year", "2000", path.string()}), 2);
        EXPECT_EQ(Bytes(path), audio + trailer);
        ASSERT_EQ(Tag({"--nocheck", "--title", "First", "--year", "2000", path.string()}), 0) << err_;
        // A second run adds artist and keeps the title and year already in the APE tag.
        ASSERT_EQ(Tag({"--nocheck", "--artist", "Second", path.string()}), 0) << err_;
        const std::string expected = "APEv2 artist=Second title=First year=2000\n";
        EXPECT_EQ(Tags(path), trailer.empty()
                                  ? expected
                                  : expected + "ID3v1 genre=#7 title=" + std::string(30, 'x') + "\n");
        const std::string tagged = Bytes(path);
        EXPECT_EQ(tagged.substr(0, audio.size()), audio);
        // The audio stays at the front and any ID3v1 trailer stays last, so the APE tag goes
        // between them; with no trailer the check compares two empty strings.
        EXPECT_EQ(tagged.substr(tagged.size() - trailer.size()), trailer);
    }
}

// Every refusal is one line and a non-zero exit, and leaves the files as
// they were.
TEST_F(TagFiles, FailuresSayOneLineAndChangeNothing) {
    const fs::path good = Copy(FormatOf("mp3"), "01 - Song.mp3");
    const fs::path fake = root_ / "02 - Text.mp3";
    std::ofstream(fake) << "not audio";
    const fs::path wave = root_ / "03 - Wave.wav";
    std::ofstream(wave) << "RIFF";
    const std::string goodBytes = Bytes(good);
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    // Bad switches, bad schemes and no files exit with 1; a file that cannot be read or tagged
    // exits with 2.
    const Case cases[] = {
        {{"--bogus", good.string()}, 1, "unknown switch --bogus (--help lists the switches)"},
        {{"--auto", "--scheme", "n - t", good.string()},
         1,
         "the scheme \"n - t\" names no tag (letters A L N T Y C G X)"},
        {{"--auto", "--scheme", "A - N - T", good.string()},
         2,
         "cannot tag " + good.string() + ": the name does not fit the scheme"},
        {{"--artist", "x", (root_ / "missing.mp3").string()},
         2,
         "cannot find " + (root_ / "missing.mp3").string()},
        {{"--artist", "x", fake.string()}, 2, "cannot tag " + fake.string() + ": not a valid mp3 file"},
        {{"--artist", "x", wave.string()},
         2,
         "cannot tag " + wave.string() + ": not a format the tagger writes"},
        {{"--fromfile", fake.string(), good.string()},
         2,
         "cannot read the tags of " + fake.string() + ": not an audio file with tags that can be read"},
        {{"--artist", "x", "@" + (root_ / "nolist.txt").string()},
         2,
         "cannot read the list file " + (root_ / "nolist.txt").string()},
        {{"--artist", "x"}, 1, "no file to tag (--help shows the usage)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Tag(c.arguments), c.exitCode);
        EXPECT_EQ(err_, "cadenzor-tag: " + c.message + "\n");
        // After every case, none of the three files may have changed.
        EXPECT_EQ(Bytes(good), goodBytes);
        EXPECT_EQ(Bytes(fake), "not audio");
        EXPECT_EQ(Bytes(wave), "RIFF");
    }
    // Nothing to write leaves the file byte for byte.
    const fs::path flac = Copy(FormatOf("flac"), "target.flac");
    const std::string flacBytes = Bytes(flac);
    // No tag switches means nothing to write: exit code 0, a "No tags for" line, and the bytes
    // unchanged.
    EXPECT_EQ(Tag({flac.string()}), 0);
    EXPECT_EQ(out_, "No tags for " + flac.string() + "\n");
    EXPECT_EQ(Bytes(flac), flacBytes);
    // A source without tags is named as --auto reads its path.
    const fs::path untagged = Copy(FormatOf("wv"), "Some Artist/Some Album/07 - Untagged.wv");
    // The untagged source has no values of its own, so its path is read as --auto would read it.
    EXPECT_EQ(Tag({"--fromfile", untagged.string(), flac.string()}), 0);
    EXPECT_EQ(out_, "Tagged " + flac.string() + "\n");
    EXPECT_EQ(Tags(flac), "Vorbis album=Some Album artist=Some Artist title=Untagged track=7\n");
    // The files that can be tagged still are, and the exit code tells of the rest.
    EXPECT_EQ(Tag({"--album", "Kept", fake.string(), good.string()}), 2);
    // Only album is read back, so the copy of the tone had no other tags.
    EXPECT_EQ(Tags(good), "ID3v2.3 album=Kept\nID3v1 album=Kept\n");
}

}  // namespace
}  // namespace cadenzor::tagger
