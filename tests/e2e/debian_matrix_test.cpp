// Every back-end that Debian packages, in every kind of job it takes part in:
// the script comes from BuildJobScript as Go makes it on POSIX, cadenzor-cmd
// runs it with Debian's own programs on a half-second tone, and each output
// is decoded by its format's own tool and measured. Tags are read back with
// the formats' tools and mutagen. Cells that Debian's programs cannot do
// must be refused with a message.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_fixture.h"
#include "jobscript/build_job_script.h"
#include "jobscript/job_files.h"
#include "journal/job_plan.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor {
namespace {

using namespace e2e;

// A format's own tools: how a source of it is made from the tone ({in}) and
// how an output of it ({in}) is decoded to a WAV file ({out}).
struct Format {
    std::string ext;
    std::vector<std::string> make;    // empty: written by WriteAacSilence
    std::vector<std::string> decode;  // empty: the file is a WAV file
};

// clang-format off
const Format kFormats[] = {
    {"wav",  {},                                          {}},
    {"mp3",  {"lame", "--quiet", "{in}", "{out}"},        {"lame", "--quiet", "--decode", "{in}", "{out}"}},
    {"mp2",  {"twolame", "--quiet", "{in}", "{out}"},     {"madplay", "-Q", "-o", "wave:{out}", "{in}"}},
    {"ogg",  {"oggenc", "-Q", "-o", "{out}", "{in}"},     {"oggdec", "-Q", "-o", "{out}", "{in}"}},
    {"spx",  {"speexenc", "{in}", "{out}"},               {"speexdec", "{in}", "{out}"}},
    {"mpc",  {"mpcenc", "--silent", "{in}", "{out}"},     {"mpcdec", "{in}", "{out}"}},
    {"flac", {"flac", "-s", "-o", "{out}", "{in}"},       {"flac", "-s", "-d", "-o", "{out}", "{in}"}},
    {"wv",   {"wavpack", "-q", "{in}", "-o", "{out}"},    {"wvunpack", "-q", "{in}", "-o", "{out}"}},
    {"aac",  {},                                          {"faad", "-q", "-o", "{out}", "{in}"}},
    {"opus", {"opusenc", "--quiet", "{in}", "{out}"},     {"opusdec", "--quiet", "{in}", "{out}"}},
    // Debian has no ttaenc: ffmpeg writes the sources, and stands in for its decoder.
    {"tta",  {"ffmpeg", "-nostdin", "-v", "error", "-i", "{in}", "{out}"}, {"ffmpeg", "-nostdin", "-v", "error", "-i", "{in}", "{out}"}},
    // MP4 sources for the gain tools: Debian's ffmpeg writes and reads AAC in MP4.
    {"m4a",  {"ffmpeg", "-nostdin", "-v", "error", "-i", "{in}", "-c:a", "aac", "{out}"}, {"ffmpeg", "-nostdin", "-v", "error", "-i", "{in}", "{out}"}},
};

// A codec with options that keep its program quiet, and the extension of
// the files it writes (an encoder) or reads (a decoder).
struct Codec {
    std::string codec;
    std::string ext;
    std::string options;
};

// The encoders and two-way codecs.
const Codec kEncoders[] = {
    {"LAME", "mp3", "--quiet"},         {"MusePack encoder", "mpc", "--silent"}, {"Ogg Vorbis encoder", "ogg", "-Q"},
    {"Speex encoder", "spx", ""},       {"TooLAME", "mp2", "--quiet"},           {"FLAC", "flac", "-s"},
    {"WavPack encoder", "wv", "-q"},      {"Opus encoder", "opus", "--quiet"},
};

// The selected decoders (and the codecs decoding their own files) with a source each.
const Codec kDecoders[] = {
    {"MAD", "mp3", "-Q"},      {"MusePack decoder", "mpc", ""}, {"Ogg Vorbis decoder", "ogg", "-Q"},
    {"Speex decoder", "spx", ""}, {"WavPack decoder", "wv", "-q"}, {"FAAD", "aac", ""},
    {"LAME", "mp3", "--decode"}, {"FLAC", "flac", "-d -s"}, {"Opus decoder", "opus", "--quiet"},
};

// Transcoding sources: one per source decoder that Debian packages.
const char* const kSources[] = {"ogg", "mp3", "mp2", "aac", "mpc", "flac", "wv", "spx", "opus", "tta"};

// The cells that must be refused; an empty field matches anything.
struct RefusedCell {
    std::string source;
    std::string codec;
    bool pipeOnly;
};
const RefusedCell kRefused[] = {
    {"wv",  "WavPack encoder", false},  // "Please use wvunpack"
    {"",    "TooLAME",         true},   // twolame reads no pipe
    {"spx", "",                true},   // speexdec writes raw samples to a pipe
    {"aac", "Speex encoder",   true},   // speexenc misreads faad's WAV header
    {"tta", "",                true},   // the TTA codec has no pipe
};

// A file kind a gain tool works on, and the gain field read back from it
// after the job (none where the format's tag reader does not show it).
struct GainFile {
    std::string ext;
    std::string gainField;
};
// A gain tool, with the program whose absence skips its cells (none: the
// programs every cell needs).
struct GainTool {
    std::string codec;
    std::string options;
    std::string program;
    std::vector<GainFile> files;
};
const GainTool kGainTools[] = {
    {"MP3Gain",              "", "", {{"mp3", ""}}},
    {"ReplayGain (for MPC)", "", "", {{"mpc", ""}}},
    {"VorbisGain",           "", "", {{"ogg", ""}}},
    // loudgain writes R128 gains on Opus, ReplayGain 2.0 tags elsewhere.
    {"Loudness gain (ReplayGain 2.0)", "-a -k -s e -I 3", "loudgain",
     {{"mp3", "replaygain_track_gain"}, {"flac", "replaygain_track_gain"}, {"ogg", "replaygain_track_gain"},
      {"opus", "r128_track_gain"}, {"m4a", "replaygain_track_gain"}}},
};
// clang-format on

const std::vector<std::string> kPrograms = {"lame",   "twolame",  "madplay", "oggenc",  "oggdec",   "speexenc",
                                            "speexdec", "mpcenc", "mpcdec",  "mpcgain", "flac",     "metaflac",
                                            "wavpack", "wvunpack", "faad",   "mp3gain", "vorbisgain", "vorbiscomment",
                                            "opusenc", "opusdec", "ffmpeg"};

const char kAlbum[] = "Cadenzor Album";
const char kNamedWav[] = "03 - Some Artist - Some Title.wav";
const std::vector<std::string> kNamedTags = {"title=Some Title", "artist=Some Artist", "track=3",
                                             std::string("album=") + kAlbum};
const std::vector<std::string> kCopiedTags = {"title=Copied Title", "artist=Copied Artist", "track=7",
                                              std::string("album=") + kAlbum};

struct Cell {
    std::string name;
    std::string codec;
    std::string options;
    // Files put into the music folder: {file of the made sources, name there}.
    std::vector<std::pair<std::string, std::string>> sources;
    bool outputFolder = true;
    std::optional<TranscodeMode> mode;  // nothing: pipe selected, as Go's default
    bool inputFolder = false;
    std::optional<TagSource> tagging;
    bool refused = false;
    std::vector<std::string> outputs;  // below the test's root: "out/a.mp3"
    std::vector<std::string> tags;     // what every tag kind of every output holds
    std::string gainField;             // a field some tag kind of every output holds, whatever its value
    bool changesSources = false;       // gain tools and the Tag codec work on the sources
    std::map<std::string, std::string, std::less<>> programPaths;  // typed in Locations
    std::string program;  // a program beyond those every cell needs: skipped without it
};

void PrintTo(const Cell& cell, std::ostream* out) { *out << cell.name; }

Cell NewCell(std::string name, std::string codec, std::string options) {
    Cell cell;
    cell.name = std::move(name);
    cell.codec = std::move(codec);
    cell.options = std::move(options);
    return cell;
}

std::string TestName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

bool Refused(const std::string& source, const std::string& codec, TranscodeMode mode) {
    return std::ranges::any_of(kRefused, [&](const RefusedCell& cell) {
        return (cell.source.empty() || cell.source == source) && (cell.codec.empty() || cell.codec == codec) &&
               (!cell.pipeOnly || mode == TranscodeMode::Pipe);
    });
}

void AddEncodeCells(std::vector<Cell>& cells) {
    for (const Codec& e : kEncoders) {
        for (bool folder : {true, false}) {
            Cell cell = NewCell("Encode_" + e.codec + (folder ? "_into_folder" : "_beside_source"), e.codec, e.options);
            cell.sources = {{"tone.wav", "a.wav"}};
            cell.outputFolder = folder;
            cell.outputs = {(folder ? "out/a." : "music/a.") + e.ext};
            cells.push_back(cell);
        }
    }
}

void AddDecodeCells(std::vector<Cell>& cells) {
    for (const Codec& d : kDecoders) {
        for (bool folder : {true, false}) {
            Cell cell = NewCell("Decode_" + d.codec + "_" + d.ext + (folder ? "_into_folder" : "_beside_source"), d.codec,
                      d.options);
            cell.sources = {{"a." + d.ext, "a." + d.ext}};
            cell.outputFolder = folder;
            cell.outputs = {folder ? "out/a.wav" : "music/a.wav"};
            cells.push_back(cell);
        }
    }
}

// Every source into every encoder, from the 44.1 kHz stereo sources and again
// from 48 kHz mono ones ("a48.*"): a program in a pipe that took the samples
// for another format would give another length.
void AddTranscodeCells(std::vector<Cell>& cells, bool mono48) {
    for (TranscodeMode mode : {TranscodeMode::Pipe, TranscodeMode::Intermediate}) {
        for (const char* source : kSources) {
            if (mono48 && std::string(source) == "aac") continue;  // the AAC source is made 44.1 kHz stereo
            for (const Codec& e : kEncoders) {
                if (e.codec == "FLAC" && std::string(source) == "flac") continue;  // decoding, above
                Cell cell = NewCell(std::string(mode == TranscodeMode::Pipe ? "Pipe_" : "Intermediate_") +
                                        (mono48 ? "48k_mono_" : "") + source + "_to_" + e.codec,
                                    e.codec, e.options);
                cell.sources = {{std::string(mono48 ? "a48." : "a.") + source, std::string("a.") + source}};
                cell.mode = mode;
                cell.refused = Refused(source, e.codec, mode);
                if (!cell.refused) cell.outputs = {"out/a." + e.ext};
                cells.push_back(cell);
            }
        }
    }
}

// Debian's programs typed in Locations get the same changes to their
// command lines as the Windows names behind which they are found.
void AddTypedPathCells(std::vector<Cell>& cells) {
    Cell encode = NewCell("Typed_POSIX_path_WavPack_encoder", "WavPack encoder", "-q");
    encode.sources = {{"tone.wav", "a.wav"}};
    encode.programPaths = {{"wavpack", "/usr/bin/wavpack"}};
    encode.outputs = {"out/a.wv"};
    Cell decode = NewCell("Typed_Windows_path_WavPack_decoder", "WavPack decoder", "-q");
    decode.sources = {{"a.wv", "a.wv"}};
    decode.programPaths = {{"wvunpack", "Z:\\usr\\bin\\wvunpack"}};
    decode.outputs = {"out/a.wav"};
    Cell pipe = NewCell("Typed_paths_pipe_ogg_to_FLAC", "FLAC", "-s");
    pipe.sources = {{"a.ogg", "a.ogg"}};
    pipe.programPaths = {{"oggdec", "/usr/bin/oggdec"}, {"flac", "/usr/bin/flac"}};
    pipe.outputs = {"out/a.flac"};
    cells.insert(cells.end(), {encode, decode, pipe});
}

void AddGainCells(std::vector<Cell>& cells) {
    for (const GainTool& g : kGainTools) {
        for (const auto& [ext, gainField] : g.files) {
            // A tool of one file kind keeps the cell names it had before.
            const std::string kind = g.files.size() > 1 ? "_" + ext : "";
            for (bool folder : {false, true}) {
                Cell cell = NewCell("Gain_" + g.codec + kind + (folder ? "_input_folder" : "_list"), g.codec,
                                    g.options);
                cell.sources = {{"a." + ext, "a." + ext}, {"a." + ext, "b c." + ext}};
                cell.inputFolder = folder;
                cell.outputs = {"music/a." + ext, "music/b c." + ext};
                cell.changesSources = true;
                cell.gainField = gainField;
                cell.program = g.program;
                cells.push_back(cell);
            }
        }
    }
}

// The tagging step after each encoder, with each tag source: the file's
// name, a custom scheme, and the tags of the source (a tagged FLAC file,
// or a tagged Ogg file for FLAC itself).
void AddTaggingCells(std::vector<Cell>& cells) {
    for (const Codec& e : kEncoders) {
        for (TagSource source : {TagSource::Auto, TagSource::Custom, TagSource::Copy}) {
            Cell cell = NewCell("Tags_" + std::string(source == TagSource::Auto     ? "auto"
                                            : source == TagSource::Custom ? "scheme"
                                                                          : "copied") +
                          "_" + e.codec,
                      e.codec, e.options);
            cell.tagging = source;
            if (source == TagSource::Copy) {
                const std::string tagged = e.ext == "flac" ? "tagged.ogg" : "tagged.flac";
                cell.sources = {{tagged, "a" + tagged.substr(tagged.find('.'))}};
                cell.mode = TranscodeMode::Intermediate;
                cell.outputs = {"out/a." + e.ext};
                cell.tags = kCopiedTags;
            } else {
                cell.sources = {{"tone.wav", kNamedWav}};
                cell.outputs = {"out/03 - Some Artist - Some Title." + e.ext};
                cell.tags = kNamedTags;
            }
            cells.push_back(cell);
        }
    }
}

void AddTagCodecCell(std::vector<Cell>& cells) {
    Cell cell = NewCell("Tag_codec_list_file", "Tag", std::string("--auto --album \"") + kAlbum + "\"");
    for (const char* ext : {"mp3", "mp2", "ogg", "spx", "mpc", "flac", "wv"}) {
        const std::string name = std::string("03 - Some Artist - Some Title.") + ext;
        cell.sources.emplace_back(std::string("a.") + ext, name);
        cell.outputs.push_back("music/" + name);
    }
    cell.tags = kNamedTags;
    cell.changesSources = true;
    cells.push_back(cell);
}

std::vector<Cell> AllCells() {
    std::vector<Cell> cells;
    AddEncodeCells(cells);
    AddDecodeCells(cells);
    AddTranscodeCells(cells, false);
    AddTranscodeCells(cells, true);
    AddTypedPathCells(cells);
    AddGainCells(cells);
    AddTaggingCells(cells);
    AddTagCodecCell(cells);
    return cells;
}

std::vector<std::string> Filled(std::vector<std::string> argv, const fs::path& in, const fs::path& out) {
    for (std::string& argument : argv) {
        for (const auto& [mark, path] : {std::pair<std::string_view, fs::path>{"{in}", in}, {"{out}", out}}) {
            if (const auto at = argument.find(mark); at != std::string::npos) argument.replace(at, mark.size(), path.string());
        }
    }
    return argv;
}

const Format& FormatOf(const fs::path& file) {
    std::string ext = file.extension().string().substr(1);
    std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return *std::ranges::find(kFormats, ext, &Format::ext);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DebianMatrix : public testing::TestWithParam<Cell> {
public:
    // The sources every cell copies: made once by the formats' own encoders.
    static void SetUpTestSuite() {
        made_ = fs::temp_directory_path() / ("cadenzor_matrix_" + std::to_string(getpid()));
        fs::remove_all(made_);
        fs::create_directories(made_);
        for (const std::string& program : kPrograms) {
            if (!Installed(program)) return;
        }
        const fs::path tone = made_ / "tone.wav";
        const fs::path tone48 = made_ / "tone48.wav";
        const fs::path log = made_ / "make.log";
        WriteWav(tone);
        WriteWav(tone48, 48000, 1);
        for (const Format& format : kFormats) {
            const fs::path file = made_ / ("a." + format.ext);
            if (format.ext == "aac") WriteAacSilence(file);
            if (format.make.empty()) continue;
            if (RunProgram(Filled(format.make, tone, file), log) != 0) return;
            if (RunProgram(Filled(format.make, tone48, made_ / ("a48." + format.ext)), log) != 0) return;
        }
        fs::copy_file(made_ / "a.flac", made_ / "tagged.flac");
        fs::copy_file(made_ / "a.ogg", made_ / "tagged.ogg");
        const std::vector<std::string> tags = {"TITLE=Copied Title", "ARTIST=Copied Artist", "TRACKNUMBER=7"};
        std::vector<std::string> metaflac = {"metaflac"}, vorbiscomment = {"vorbiscomment", "-w"};
        for (const std::string& tag : tags) {
            metaflac.push_back("--set-tag=" + tag);
            vorbiscomment.insert(vorbiscomment.end(), {"-t", tag});
        }
        metaflac.push_back((made_ / "tagged.flac").string());
        vorbiscomment.push_back((made_ / "tagged.ogg").string());
        if (RunProgram(metaflac, log) != 0 || RunProgram(vorbiscomment, log) != 0) return;
        ready_ = true;
    }
    // The folders of failed cells stay for a look.
    static void TearDownTestSuite() {
        for (const fs::directory_entry& entry : fs::directory_iterator(made_)) {
            if (!entry.is_directory()) fs::remove(entry.path());
        }
        std::error_code notEmpty;
        fs::remove(made_, notEmpty);
    }

protected:
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "Debian's back-end programs are not all installed";
        if (!GetParam().program.empty() && !Installed(GetParam().program))
            GTEST_SKIP() << GetParam().program << " is not installed";
        root_ = made_ / TestName(GetParam().name);
        for (const char* folder : {"app", "music", "out", "tmp"}) fs::create_directories(root_ / folder);
    }
    void TearDown() override {
        if (!HasFailure() && !root_.empty()) fs::remove_all(root_);
    }

    JobRecord Record(const Cell& cell) const {
        JobRecord record;
        record.codecName = cell.codec;
        record.optionsLine = cell.options;
        for (const auto& [made, name] : cell.sources) {
            fs::copy_file(made_ / made, root_ / "music" / name);
            if (!cell.inputFolder) record.items.push_back({WindowsFolder(root_ / "music"), name});
        }
        record.folderText = cell.outputFolder ? WindowsFolder(root_ / "out") : "";
        if (cell.inputFolder) {
            record.inputBoxShown = record.inputFolderTicked = true;
            record.folderText = WindowsFolder(root_ / "music");
        }
        if (cell.mode) {
            record.transcodeMode = *cell.mode;
            record.pipeSelected = *cell.mode == TranscodeMode::Pipe;
        }
        if (cell.tagging) {
            record.tagsEnabled = record.tagsTicked = true;
            record.tagSource = *cell.tagging;
            record.schemeText = "N - A - T";
            record.album = kAlbum;
        }
        record.programPaths = cell.programPaths;
        record.closeWhenDone = true;  // no "pause" at the end
        record.appFolder = posix::ToWindowsPath((root_ / "app").string());
        record.tempFolder = WindowsFolder(root_ / "tmp");
        record.posix = true;
        return record;
    }

    void ExpectHalfASecond(const fs::path& output) {
        const fs::path wav = root_ / "check.wav";
        fs::remove(wav);
        const Format& format = FormatOf(output);
        if (!format.decode.empty()) {
            ASSERT_EQ(RunProgram(Filled(format.decode, output, wav), root_ / "check.log"), 0) << output;
        }
        const double seconds = WavSeconds(format.decode.empty() ? output : wav);
        EXPECT_GT(seconds, 0.4) << output;
        EXPECT_LT(seconds, 0.65) << output;
    }

    // The tag kinds of a file, one line each, as read_tags.py prints them.
    std::vector<std::string> TagLines(const fs::path& output) {
        const fs::path listing = root_ / "tags.txt";
        fs::remove(listing);
        EXPECT_EQ(RunProgram({"/usr/bin/python3", CADENZOR_READ_TAGS, output.string()}, listing), 0);
        std::istringstream text(ReadFile(listing));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line + " ");
        return lines;
    }

    void ExpectTags(const fs::path& output, const std::vector<std::string>& expected) {
        const std::vector<std::string> lines = TagLines(output);
        for (const std::string& line : lines) {
            for (const std::string& field : expected)
                EXPECT_NE(line.find(" " + field + " "), std::string::npos) << output << ": " << line;
        }
        EXPECT_FALSE(lines.empty()) << output << " has no tags";
    }

    void ExpectGainField(const fs::path& output, const std::string& field) {
        const std::vector<std::string> lines = TagLines(output);
        EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
            return line.find(" " + field + "=") != std::string::npos;
        })) << output << " has no " << field << ":\n" << ReadFile(root_ / "tags.txt");
    }

    static inline fs::path made_;
    static inline bool ready_ = false;
    fs::path root_;
};

TEST_P(DebianMatrix, RunsWithDebiansProgramsOrIsRefused) {
    const Cell& cell = GetParam();
    const JobRecord record = Record(cell);
    const JobOutcome outcome = BuildJobScript(record);
    if (cell.refused) {
        ASSERT_TRUE(outcome.Refused()) << outcome.scriptText;
        EXPECT_FALSE(outcome.refusal->message.empty());
        return;
    }
    ASSERT_FALSE(outcome.Refused()) << outcome.refusal->message;
    if (!outcome.listFileText.empty()) std::ofstream(root_ / "tmp" / "Filelist.txt", std::ios::binary) << outcome.listFileText << "\r\n";
    std::ofstream(root_ / "app" / "go.bat", std::ios::binary) << outcome.scriptText << "\r\n";
    // The journal Go writes beside it: every cell runs under its checks.
    std::ofstream(root_ / "app" / "go.job", std::ios::binary)
        << journal::PlanText(journal::PlanFor(JobFiles(record), outcome.scriptText));
    const std::string before = cell.changesSources ? ReadFile(root_ / cell.outputs.front()) : "";
    EXPECT_EQ(RunProgram({CADENZOR_CMD_PATH, "--trace", (root_ / "app" / "go.bat").string()}, root_ / "go.log"), 0);
    const std::optional<journal::Journal> journal = journal::ReadJournal(ReadFile(root_ / "app" / "go.job"));
    ASSERT_TRUE(journal && journal->endedMs) << "the job ran under its journal";
    for (const journal::BlockState state : journal->States()) EXPECT_EQ(state, journal::BlockState::Finished);

    for (const std::string& output : cell.outputs) {
        ASSERT_TRUE(fs::exists(root_ / output)) << output << "\n" << ReadFile(root_ / "go.log");
        ExpectHalfASecond(root_ / output);
        if (!cell.tags.empty()) ExpectTags(root_ / output, cell.tags);
        if (!cell.gainField.empty()) ExpectGainField(root_ / output, cell.gainField);
    }
    if (cell.changesSources) {
        EXPECT_NE(ReadFile(root_ / cell.outputs.front()), before) << "the tool left the file as it was";
        return;
    }
    for (const auto& [made, name] : cell.sources) EXPECT_TRUE(fs::exists(root_ / "music" / name)) << name;
    // An intermediate WAV file is made in the output folder, or beside the
    // source (an Ogg source's always is) and then moved.
    const bool wavExpected = std::ranges::any_of(cell.outputs, [](const std::string& o) { return o.ends_with(".wav"); }) ||
                             std::ranges::any_of(cell.sources, [](const auto& s) { return s.second.ends_with(".wav"); });
    if (!wavExpected) {
        EXPECT_FALSE(fs::exists(root_ / "out" / "a.wav")) << "an intermediate WAV file was left";
        EXPECT_FALSE(fs::exists(root_ / "music" / "a.wav")) << "an intermediate WAV file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, DebianMatrix, testing::ValuesIn(AllCells()),
                         [](const testing::TestParamInfo<Cell>& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace cadenzor
