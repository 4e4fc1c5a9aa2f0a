// Whole jobs: a job record becomes go.bat through BuildJobScript, cadenzor-cmd
// runs it without a terminal, and the back-end programs' own tools check
// what came out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e_fixture.h"
#include "jobscript/build_job_script.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;

using e2e::Installed;
using e2e::WindowsFolder;
using e2e::WriteWav;

class JobTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests are named "Test/0"
        root_ = fs::temp_directory_path() / ("cadenzor_e2e_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(root_);
        for (const char* folder : {"app", "music", "out", "tmp"}) fs::create_directories(root_ / folder);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }

    fs::path Music(const std::string& name) const { return root_ / "music" / name; }
    fs::path Out(const std::string& name) const { return root_ / "out" / name; }

    JobRecord Record(const std::string& codec, const std::string& options,
                     const std::vector<std::string>& names, bool outputFolder) const {
        JobRecord record;
        record.codecName = codec;
        record.optionsLine = options;
        for (const std::string& name : names) record.items.push_back({WindowsFolder(root_ / "music"), name});
        record.folderText = outputFolder ? WindowsFolder(root_ / "out") : "";
        record.closeWhenDone = true;  // no "pause" at the end
        record.appFolder = posix::ToWindowsPath((root_ / "app").string());
        record.tempFolder = WindowsFolder(root_ / "tmp");
        return record;
    }

    // Builds the script, writes go.bat as Go does and runs it; the errorlevel.
    // interpreterOptions go before the script, as --jobs 2.
    int RunJob(const JobRecord& record, const std::vector<std::string>& interpreterOptions = {}) {
        const JobOutcome outcome = BuildJobScript(record);
        EXPECT_FALSE(outcome.Refused()) << outcome.refusal->message;
        const fs::path script = root_ / "app" / "go.bat";
        std::ofstream(script, std::ios::binary) << outcome.scriptText << "\r\n";
        std::vector<std::string> argv{CADENZOR_CMD_PATH};
        argv.insert(argv.end(), interpreterOptions.begin(), interpreterOptions.end());
        argv.push_back(posix::ToWindowsPath(script.string()));
        return RunTool(argv, "go.bat.log");
    }

    // Runs a program with standard input from /dev/null; its exit status.
    int RunTool(std::vector<std::string> argv, const std::string& logName = "tool.log") {
        return e2e::RunProgram(std::move(argv), root_ / logName);
    }

    // A compressed source of half a second, made by the format's own encoder.
    void MakeSource(const fs::path& path) {
        const std::string tone = (root_ / "tmp" / "tone.wav").string();
        WriteWav(tone);
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::vector<std::string> argv =
            ext == ".flac"  ? std::vector<std::string>{"flac", "-s", "-f", "-o", path.string(), tone}
            : ext == ".ogg" ? std::vector<std::string>{"oggenc", "-Q", "-o", path.string(), tone}
            : ext == ".spx" ? std::vector<std::string>{"speexenc", tone, path.string()}
            : ext == ".wv"  ? std::vector<std::string>{"wavpack", "-q", "-y", tone, "-o", path.string()}
                            : std::vector<std::string>{"lame", "--quiet", tone, path.string()};
        ASSERT_EQ(RunTool(argv), 0) << path;
    }

    // A WAV file as the back-end tools expect: RIFF header and some data.
    static bool LooksLikeWav(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        char header[4] = {};
        file.read(header, 4);
        return file && std::string(header, 4) == "RIFF" && fs::file_size(path) > 1000;
    }

    fs::path root_;
};

struct EncodeCase {
    const char* codec;
    const char* options;
    const char* output;     // output file name in the output folder
    const char* encoder;    // program that must be installed
    std::vector<std::string> check;  // argv checking the output; "@" stands for its path, "@wav" for a WAV to decode to
};

class EncodeTest : public JobTest, public testing::WithParamInterface<EncodeCase> {};

TEST_P(EncodeTest, EncodesWavIntoTheOutputFolder) {
    const EncodeCase& c = GetParam();
    REQUIRE_PROGRAMS(c.encoder, c.check[0].c_str());
    WriteWav(Music("a.wav"));
    JobRecord record = Record(c.codec, c.options, {"a.wav"}, /*outputFolder=*/true);
    if (std::string(c.codec) == "TooLAME") record.programPaths["toolame"] = "twolame";
    ASSERT_EQ(RunJob(record), 0);
    ASSERT_TRUE(fs::exists(Out(c.output)));
    std::vector<std::string> check = c.check;
    bool decodes = false;
    for (std::string& argument : check) {
        if (argument == "@") argument = Out(c.output).string();
        if (const auto at = argument.find("@wav"); at != std::string::npos) {
            argument.replace(at, 4, (root_ / "check.wav").string());
            decodes = true;
        }
    }
    EXPECT_EQ(RunTool(check), 0);
    if (decodes) {
        EXPECT_TRUE(fs::exists(root_ / "check.wav")) << "the check decoded the output";
    }
    EXPECT_TRUE(fs::exists(Music("a.wav")));
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, EncodeTest,
    testing::Values(EncodeCase{"LAME", "-V5", "a.mp3", "lame", {"lame", "--quiet", "--decode", "@", "@wav"}},
                    EncodeCase{"FLAC", "", "a.flac", "flac", {"flac", "-t", "-s", "@"}},
                    EncodeCase{"Ogg Vorbis encoder", "-q 2", "a.ogg", "oggenc", {"oggdec", "-Q", "-o", "@wav", "@"}},
                    EncodeCase{"Speex encoder", "", "a.spx", "speexenc", {"speexdec", "@", "@wav"}},
                    EncodeCase{"TooLAME", "-b 192", "a.mp2", "twolame", {"madplay", "-Q", "-o", "wave:@wav", "@"}}),
    [](const testing::TestParamInfo<EncodeCase>& info) {
        std::string name = info.param.output;
        name.erase(0, 2);
        return name;
    });

// The form without an output folder: wavpack names the output beside the
// source itself (the matrix runs the other forms).
TEST_F(JobTest, WavPackWritesBesideTheSourceWithoutAnOutputFolder) {
    REQUIRE_PROGRAMS("wavpack", "wvunpack");
    WriteWav(Music("a.wav"));
    ASSERT_EQ(RunJob(Record("WavPack encoder", "-q", {"a.wav"}, false)), 0);
    EXPECT_EQ(RunTool({"wvunpack", "-q", "-v", Music("a.wv").string()}), 0);
}

struct DecodeCase {
    const char* codec;
    const char* options;
    const char* source;
    bool outputFolder;
    std::vector<const char*> programs;
};

class DecodeTest : public JobTest, public testing::WithParamInterface<DecodeCase> {};

TEST_P(DecodeTest, DecodesToWav) {
    const DecodeCase& c = GetParam();
    REQUIRE_PROGRAM_LIST(c.programs);
    MakeSource(Music(c.source));
    ASSERT_EQ(RunJob(Record(c.codec, c.options, {c.source}, c.outputFolder)), 0);
    const fs::path wav = (c.outputFolder ? root_ / "out" : root_ / "music") / "a.wav";
    EXPECT_TRUE(LooksLikeWav(wav)) << wav;
}

INSTANTIATE_TEST_SUITE_P(Decoders, DecodeTest,
                         testing::Values(DecodeCase{"FLAC", "-d", "a.flac", true, {"flac"}},
                                         DecodeCase{"FLAC", "-d", "a.flac", false, {"flac"}},
                                         DecodeCase{"LAME", "--decode", "a.mp3", true, {"lame"}},
                                         DecodeCase{"LAME", "--decode", "a.mp3", false, {"lame"}},
                                         DecodeCase{"MAD", "", "a.mp3", true, {"lame", "madplay"}},
                                         DecodeCase{"MAD", "", "a.mp3", false, {"lame", "madplay"}},
                                         // oggdec writes beside the source; the move line fetches it.
                                         DecodeCase{"Ogg Vorbis decoder", "", "a.ogg", true, {"oggenc", "oggdec"}},
                                         DecodeCase{"Ogg Vorbis decoder", "", "a.ogg", false, {"oggenc", "oggdec"}},
                                         DecodeCase{"Speex decoder", "", "a.spx", true, {"speexenc", "speexdec"}},
                                         // wvunpack names the WAV itself; the matrix runs the other form.
                                         DecodeCase{"WavPack decoder", "", "a.wv", false, {"wavpack", "wvunpack"}}));

TEST_F(JobTest, TranscodesFlacToMp3ThroughAPipe) {
    REQUIRE_PROGRAMS("flac", "lame");
    MakeSource(Music("a.flac"));
    JobRecord record = Record("LAME", "-V5", {"a.flac"}, true);
    record.transcodeMode = TranscodeMode::Pipe;
    ASSERT_EQ(RunJob(record), 0);
    EXPECT_EQ(RunTool({"lame", "--quiet", "--decode", Out("a.mp3").string(), (root_ / "check.wav").string()}), 0);
    EXPECT_TRUE(LooksLikeWav(root_ / "check.wav"));
}

// The pipes into the Ogg Vorbis encoder keep the source's rate and channels:
// read as headerless 44.1 kHz stereo, a 48 kHz mono source came out at
// another speed and length.
TEST_F(JobTest, TranscodingToOggThroughAPipeKeepsRateAndChannels) {
    REQUIRE_PROGRAMS("lame", "mpcenc", "mpcdec", "oggenc", "oggdec");
    const std::string tone = (root_ / "tmp" / "mono48.wav").string();
    WriteWav(tone, 48000, 1);
    ASSERT_EQ(RunTool({"lame", "--quiet", tone, Music("a.mp3").string()}), 0);
    ASSERT_EQ(RunTool({"mpcenc", "--silent", tone, Music("b.mpc").string()}), 0);
    JobRecord record = Record("Ogg Vorbis encoder", "-q 2", {"a.mp3", "b.mpc"}, true);
    record.transcodeMode = TranscodeMode::Pipe;
    ASSERT_EQ(RunJob(record), 0);
    for (const char* name : {"a", "b"}) {
        const fs::path check = root_ / (std::string(name) + ".wav");
        ASSERT_EQ(RunTool({"oggdec", "-Q", "-o", check.string(), Out(std::string(name) + ".ogg").string()}), 0);
        const e2e::WavFacts facts = e2e::ReadWavFacts(check);
        EXPECT_EQ(facts.rate, 48000) << name;
        EXPECT_EQ(facts.channels, 1) << name;
        EXPECT_NEAR(facts.seconds, 0.5, 0.06) << name;
    }
}

// In pipe mode the Ogg Vorbis encoder reads FLAC sources itself.
TEST_F(JobTest, EncodesFlacToOggDirectly) {
    REQUIRE_PROGRAMS("flac", "oggenc", "oggdec");
    MakeSource(Music("a.flac"));
    ASSERT_EQ(RunJob(Record("Ogg Vorbis encoder", "-q 2", {"a.flac"}, true)), 0);
    EXPECT_EQ(RunTool({"oggdec", "-Q", "-o", (root_ / "check.wav").string(), Out("a.ogg").string()}), 0);
}

// oggdec writes its WAV file beside the source; the script's move line
// brings it to the output folder, where FLAC reads it and del removes it.
TEST_F(JobTest, TranscodesOggToFlacThroughAnIntermediateWavInTheOutputFolder) {
    REQUIRE_PROGRAMS("oggenc", "oggdec", "flac");
    MakeSource(Music("a.ogg"));
    JobRecord record = Record("FLAC", "", {"a.ogg"}, true);
    record.transcodeMode = TranscodeMode::Intermediate;
    record.pipeSelected = false;
    ASSERT_EQ(RunJob(record), 0);
    EXPECT_EQ(RunTool({"flac", "-t", "-s", Out("a.flac").string()}), 0);
    EXPECT_FALSE(fs::exists(Out("a.wav")));
    EXPECT_FALSE(fs::exists(Music("a.wav")));
    EXPECT_TRUE(fs::exists(Music("a.ogg")));
}

TEST_F(JobTest, DeletesASourceOnlyWhenItsBackEndSucceeded) {
    REQUIRE_PROGRAMS("flac");
    MakeSource(Music("good.flac"));
    std::ofstream(Music("broken.flac"), std::ios::binary) << "this is no FLAC stream";
    MakeSource(Music("later.flac"));
    JobRecord record = Record("FLAC", "-d", {"good.flac", "broken.flac", "later.flac"}, true);
    record.deleteSources = true;
    RunJob(record);
    EXPECT_FALSE(fs::exists(Music("good.flac")));
    EXPECT_TRUE(fs::exists(Music("broken.flac")));
    EXPECT_FALSE(fs::exists(Music("later.flac")));
    EXPECT_TRUE(LooksLikeWav(Out("good.wav")));
    EXPECT_TRUE(LooksLikeWav(Out("later.wav")));
}

// A source whose end is cut off, as an interrupted copy leaves it.
void CutOffItsEnd(const fs::path& path) { fs::resize_file(path, fs::file_size(path) * 2 / 3); }

// wvunpack fails on a cut-off file but leaves the WAV it got so far; LAME
// would encode that part without complaint. The decoder's own check keeps
// the source.
TEST_F(JobTest, ADecoderThatFailsInIntermediateModeKeepsItsSource) {
    REQUIRE_PROGRAMS("wavpack", "wvunpack", "lame");
    MakeSource(Music("cut.wv"));
    CutOffItsEnd(Music("cut.wv"));
    // The WAV is the one wvunpack names by itself: no output folder.
    JobRecord record = Record("LAME", "-V5", {"cut.wv"}, false);
    record.transcodeMode = TranscodeMode::Intermediate;
    record.pipeSelected = false;
    record.deleteSources = true;
    RunJob(record);
    EXPECT_TRUE(fs::exists(Music("cut.wv")));
    EXPECT_FALSE(fs::exists(Music("cut.mp3"))) << "the encoder ran on a partial WAV";
}

// With "Add tags" ticked the last program before the delete lines is the
// tagger, which succeeds whatever the steps before it did (a tagger that
// always succeeds stands in for one tagging a partial output).
TEST_F(JobTest, FailedStepsBeforeTheTaggerKeepTheSource) {
    REQUIRE_PROGRAMS("flac", "lame", "true");
    MakeSource(Music("cut.flac"));
    CutOffItsEnd(Music("cut.flac"));
    MakeSource(Music("whole.flac"));
    JobRecord record = Record("LAME", "-V5", {"cut.flac", "whole.flac"}, true);
    record.transcodeMode = TranscodeMode::Intermediate;
    record.pipeSelected = false;
    record.tagsEnabled = record.tagsTicked = true;
    record.tagSource = TagSource::Auto;
    record.programPaths["tag"] = "true";
    record.deleteSources = true;
    RunJob(record);
    EXPECT_TRUE(fs::exists(Music("cut.flac")));
    EXPECT_FALSE(fs::exists(Out("cut.mp3")));
    EXPECT_FALSE(fs::exists(Music("whole.flac")));
    EXPECT_TRUE(fs::exists(Out("whole.mp3")));
    EXPECT_FALSE(fs::exists(Out("whole.wav")));
}

TEST_F(JobTest, DeletesEncodedWavSources) {
    REQUIRE_PROGRAMS("lame");
    WriteWav(Music("a.wav"));
    JobRecord record = Record("LAME", "-V5", {"a.wav"}, true);
    record.deleteSources = true;
    ASSERT_EQ(RunJob(record), 0);
    EXPECT_TRUE(fs::exists(Out("a.mp3")));
    EXPECT_FALSE(fs::exists(Music("a.wav")));
}

// The script adds the executable's folder to the path, changes into the
// input folder and names the pattern *.mp3, which the interpreter expands
// as a Windows program would.
TEST_F(JobTest, Mp3GainWorksOverAnInputFolder) {
    REQUIRE_PROGRAMS("lame", "mp3gain");
    for (const char* name : {"one.mp3", "two & three.MP3"}) MakeSource(Music(name));
    const auto sizeBefore = fs::file_size(Music("one.mp3"));
    const auto otherBefore = fs::file_size(Music("two & three.MP3"));
    JobRecord record = Record("MP3Gain", "", {}, false);
    record.inputBoxShown = true;
    record.inputFolderTicked = true;
    record.folderText = WindowsFolder(root_ / "music");
    ASSERT_EQ(RunJob(record), 0);
    // mp3gain stores its analysis in a tag at the end of each file.
    EXPECT_GT(fs::file_size(Music("one.mp3")), sizeBefore);
    EXPECT_GT(fs::file_size(Music("two & three.MP3")), otherBefore);
}

// The quoted pattern carries the folder; Windows programs expand it
// themselves, so the interpreter does it for vorbisgain.
TEST_F(JobTest, VorbisGainWorksOverAnInputFolder) {
    REQUIRE_PROGRAMS("oggenc", "vorbisgain");
    for (const char* name : {"one.ogg", "two & three.OGG"}) MakeSource(Music(name));
    const auto sizeBefore = fs::file_size(Music("one.ogg"));
    const auto otherBefore = fs::file_size(Music("two & three.OGG"));
    JobRecord record = Record("VorbisGain", "", {}, false);
    record.inputBoxShown = true;
    record.inputFolderTicked = true;
    record.folderText = WindowsFolder(root_ / "music");
    ASSERT_EQ(RunJob(record), 0);
    // vorbisgain writes its results as comments into each file.
    EXPECT_NE(fs::file_size(Music("one.ogg")), sizeBefore);
    EXPECT_NE(fs::file_size(Music("two & three.OGG")), otherBefore);
}

TEST_F(JobTest, SourceNamesWithSpecialCharactersReachTheBackEnd) {
    REQUIRE_PROGRAMS("lame");
    const std::vector<std::string> names = {"with blanks.wav", "rock & roll.wav", "50% off.wav", "%PATH% x.wav",
                                            "hey!.wav", "caf\xc3\xa9 \xc3\xbc.wav", "a ^ b (1).wav"};
    for (const std::string& name : names) WriteWav(Music(name));
    ASSERT_EQ(RunJob(Record("LAME", "-V5", names, true)), 0);
    for (const std::string& name : names) {
        const fs::path mp3 = Out(fs::path(name).replace_extension(".mp3").string());
        EXPECT_TRUE(fs::exists(mp3)) << mp3;
    }
}

TEST_F(JobTest, AMissingBackEndGivesCmdsMessageAndTheNextFileStillRuns) {
    REQUIRE_PROGRAMS("lame");
    WriteWav(Music("a.wav"));
    WriteWav(Music("b.wav"));
    JobRecord record = Record("LAME", "", {"a.wav", "b.wav"}, true);
    record.programPaths["lame"] = "no-such-encoder.exe";
    record.deleteSources = true;
    EXPECT_NE(RunJob(record), 0);
    EXPECT_TRUE(fs::exists(Music("a.wav")));
    EXPECT_TRUE(fs::exists(Music("b.wav")));
    std::ifstream log(root_ / "go.bat.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("'no-such-encoder.exe' is not recognized as an internal or external command,\n"
                              "operable program or batch file.\n"),
              std::string::npos);
}

// Two files at a time: every good file is encoded and its source deleted,
// the missing one keeps the job from deleting anything of its own and is
// named in the summary, and the console reads in list order.
TEST_F(JobTest, ALameJobRunsTwoFilesAtATime) {
    REQUIRE_PROGRAMS("lame");
    const std::vector<std::string> names{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"};
    for (const std::string& name : names) {
        if (name != "c.wav") WriteWav(Music(name));
    }
    JobRecord record = Record("LAME", "-V2", names, true);
    record.deleteSources = true;
    EXPECT_NE(RunJob(record, {"--jobs", "2"}), 0);
    std::size_t previous = 0;
    std::ifstream log(root_ / "go.bat.log");
    std::stringstream text;
    text << log.rdbuf();
    for (const std::string& name : names) {
        const std::string stem = fs::path(name).stem().string();
        EXPECT_EQ(fs::exists(Out(stem + ".mp3")), name != "c.wav") << name;
        EXPECT_FALSE(fs::exists(Music(name))) << name;
        const std::size_t at = text.str().find(name);
        EXPECT_GT(at, previous) << name << " in\n" << text.str();
        previous = at;
    }
    const std::string lame = "lame -V2 \"" + Music("c.wav").string() + "\" \"" + Out("c.mp3").string() + "\"";
    EXPECT_NE(text.str().find("4 of 5 done, 1 failed\nBlock 3 failed (errorlevel 255): " + lame + "\n  lame: "),
              std::string::npos)
        << text.str();
}

}  // namespace
}  // namespace cadenzor
