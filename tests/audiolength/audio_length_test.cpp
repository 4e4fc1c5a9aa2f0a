// DeclaredLength, ContentLength and OutputComplete on real files that
// Debian's encoders make from a sine tone, whole and cut to 40 % of their
// size as an interrupted job leaves them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "audiolength/audio_length.h"
#include "platform/pipe_rescue.h"

namespace cadenzor::audiolength {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kSeconds = 10.0;

void PutLittleEndian(std::string& bytes, std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 16-bit stereo WAV of a 440 Hz sine under noise, which keeps the
// encoders' pages and packets small against the file, with a LIST chunk after its audio
// as some writers leave one: the content must not count it as samples.
std::string SineWav() {
    const std::uint32_t frames = static_cast<std::uint32_t>(kSeconds * kRate);
    const std::uint32_t dataBytes = frames * kChannels * 2;
    const std::string list = std::string("LIST") + std::string("\x0c\0\0\0INFOISFT\0\0\0\0", 16);
    std::string wav = "RIFF";
    PutLittleEndian(wav, 4 + 24 + 8 + dataBytes + static_cast<std::uint32_t>(list.size()), 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);  // PCM
    PutLittleEndian(wav, kChannels, 2);
    PutLittleEndian(wav, kRate, 4);
    PutLittleEndian(wav, kRate * kChannels * 2, 4);
    PutLittleEndian(wav, kChannels * 2, 2);
    PutLittleEndian(wav, 16, 2);
    wav += "data";
    PutLittleEndian(wav, dataBytes, 4);
    std::uint32_t noise = 1;
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double tone = 12000 * std::sin(2 * M_PI * 440 * i / kRate);
            const auto sample = static_cast<std::int16_t>(tone + static_cast<double>(noise >> 20) - 2048);
            PutLittleEndian(wav, static_cast<std::uint16_t>(sample), 2);
        }
    }
    return wav + list;
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// {in} and {out} replaced by quoted paths; true when the command succeeded.
bool Ran(std::string command, const fs::path& in, const fs::path& out) {
    for (const auto& [key, path] : {std::pair<std::string, fs::path>{"{in}", in}, {"{out}", out}}) {
        for (auto at = command.find(key); at != std::string::npos; at = command.find(key)) {
            command.replace(at, key.size(), Quoted(path));
        }
    }
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

void CutTo40Percent(const fs::path& path) { fs::resize_file(path, fs::file_size(path) * 4 / 10); }

// One row per format: the program that makes it and how; whether the file
// knows its exact samples (a gapless format, or an MP3 with a LAME tag);
// whether its header still declares the whole length once the file is cut
// (not where TagLib reads the declaration from the last page, nor for a CBR
// MP3 without a VBR header, whose size is its declaration); and a decoder
// that decodes exactly the intact part of a cut file, where Debian has one.
struct Format {
    const char* name;
    const char* program;  // nullptr: the test's own WAV
    const char* encode;
    bool exact;
    bool declarationSurvivesCut;
    const char* decodeCut = nullptr;
    // Samples of encoder delay that a file without gapless information plays
    // before the tone, and the most it pads the last frame with.
    int extraSamples = 0;
};

const Format kFormats[] = {
    {"wav", nullptr, nullptr, true, true},
    {"flac", "flac", "flac --silent -o {out} {in}", true, true, "flac -s -d -F -o {out} {in}"},
    {"mp3", "lame", "lame --quiet -V 2 {in} {out}", true, true},
    {"cbr.mp3", "lame", "lame --quiet -b 128 -t {in} {out}", false, false, nullptr, 576 + 1152},
    {"mp2", "twolame", "twolame --quiet {in} {out}", false, false, nullptr, 1152},
    {"ogg", "oggenc", "oggenc -Q -o {out} {in}", true, false, "oggdec -Q -o {out} {in}"},
    {"opus", "opusenc", "opusenc --quiet {in} {out}", true, false},
    {"spx", "speexenc", "speexenc {in} {out}", true, false},
    {"mpc", "mpcenc", "mpcenc --silent {in} {out}", true, true},
    {"wv", "wavpack", "wavpack -q {in} -o {out}", true, true, "wvunpack -q -y {in} -o {out}"},
};

// Within a millisecond: closer than any frame, looser than rounding.
constexpr double kExact = 0.001;

class AudioLength : public ::testing::TestWithParam<Format> {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("cadenzor-audiolength-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / "tone.wav", std::ios::binary) << SineWav();
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    // The format's file made from the tone; empty when the encoder is missing.
    static fs::path Made(const Format& format) {
        if (!format.program) return folder_ / "tone.wav";
        const fs::path out = folder_ / (std::string("tone.") + format.name);
        if (!fs::exists(out)) {
            EXPECT_TRUE(Ran(format.encode, folder_ / "tone.wav", out)) << format.encode;
        }
        return out;
    }

    static inline fs::path folder_;
};

std::string Name(const ::testing::TestParamInfo<Format>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

TEST_P(AudioLength, DeclaredAndContentAgreeWithTheToneWithinAFrame) {
    const Format& format = GetParam();
    if (format.program && !Installed(format.program)) GTEST_SKIP() << format.program << " is not installed";
    const fs::path file = Made(format);
    const double extra = static_cast<double>(format.extraSamples) / kRate;
    for (const auto& [what, length] : {std::pair{"declared", DeclaredLength(file)}, {"content", ContentLength(file)}}) {
        ASSERT_TRUE(length) << what;
        EXPECT_GT(length->frameSeconds, 0) << what;
        EXPECT_LE(length->frameSeconds, 0.1) << what;
        const double slack = format.exact ? kExact : length->frameSeconds;
        EXPECT_GE(length->seconds, kSeconds - slack) << what;
        EXPECT_LE(length->seconds, kSeconds + extra + slack) << what;
    }
}

TEST_P(AudioLength, ACutFileHoldsLessThanItDeclares) {
    const Format& format = GetParam();
    if (format.program && !Installed(format.program)) GTEST_SKIP() << format.program << " is not installed";
    const fs::path cut = folder_ / (std::string("cut.") + format.name);
    fs::copy_file(Made(format), cut, fs::copy_options::overwrite_existing);
    CutTo40Percent(cut);

    const auto content = ContentLength(cut);
    ASSERT_TRUE(content);
    EXPECT_GT(content->seconds, 0.1 * kSeconds);
    EXPECT_LT(content->seconds, 0.6 * kSeconds);
    const std::string decoder = format.decodeCut ? format.decodeCut : "";
    if (!decoder.empty() && Installed(decoder.substr(0, decoder.find(' ')))) {
        const fs::path decoded = folder_ / (std::string("cut-decoded.") + format.name + ".wav");
        Ran(format.decodeCut, cut, decoded);  // complains of the missing end, and decodes the rest
        const auto heard = ContentLength(decoded);
        ASSERT_TRUE(heard) << format.decodeCut;
        EXPECT_NEAR(content->seconds, heard->seconds, kExact);
    }
    if (format.declarationSurvivesCut) {
        const auto declared = DeclaredLength(cut);
        ASSERT_TRUE(declared);
        EXPECT_NEAR(declared->seconds, kSeconds, declared->frameSeconds + static_cast<double>(format.extraSamples) / kRate);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioLength, ::testing::ValuesIn(kFormats), Name);

// Go asks for a source's length in the window's thread: a named pipe under
// an audio name, ours to parse or TagLib's, has none and is not waited on.
TEST(AudioLengthOfAPipe, IsNothingAndNeverWaits) {
    const fs::path folder = fs::temp_directory_path() / ("cadenzor-pipes-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* name : {"02.wav", "02.flac", "02.opus", "02.ape"}) {
        SCOPED_TRACE(name);
        const fs::path pipe = folder / name;
        ASSERT_TRUE(testing::MakePipe(pipe.string()));
        const testing::PipeRescue rescue({pipe.string()});
        EXPECT_FALSE(DeclaredLength(pipe.string()));
        EXPECT_FALSE(ContentLength(pipe.string()));
        EXPECT_FALSE(rescue.Rescued());
    }
    fs::remove_all(folder);
}

// A FLAC source and its MP3 made by decoding and encoding again, as a job
// does; the outputs that must not let the source go are made from it.
struct Completion {
    const char* name;
    const char* source;
    const char* output;
    bool complete;
    const char* why;  // a regular expression the reason matches
};

const Completion kCompletions[] = {
    {"FullTranscode", "tone.flac", "tone.mp3", true, ""},
    {"CutOutput", "tone.flac", "cut.mp3", false, R"(the output holds [0-9]\.[0-9] s of 10\.0 s)"},
    {"SourceWrittenToAPipe", "piped.flac", "tone.mp3", false, "the source declares no length"},
    {"MissingOutput", "tone.flac", "missing.mp3", false, "the output cannot be read"},
    {"OutputOfText", "tone.flac", "notes.txt", false, "the output cannot be read"},
};

class OutputCompleteness : public ::testing::TestWithParam<Completion> {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("cadenzor-completeness-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / "tone.wav", std::ios::binary) << SineWav();
        std::ofstream(folder_ / "notes.txt") << "not audio\n";
        if (!Installed("flac") || !Installed("lame")) return;
        const fs::path wav = folder_ / "tone.wav";
        made_ = Ran("flac --silent -o {out} {in}", wav, folder_ / "tone.flac") &&
                Ran("flac --silent -d -o {out} {in}", folder_ / "tone.flac", folder_ / "decoded.wav") &&
                Ran("lame --quiet -V 2 {in} {out}", folder_ / "decoded.wav", folder_ / "tone.mp3") &&
                // Raw samples through a pipe: the encoder cannot go back to write the total.
                Ran("cat {in} | flac --silent --force-raw-format --endian=little --sign=signed --channels=2 "
                    "--bps=16 --sample-rate=44100 -c - | cat > {out}",
                    wav, folder_ / "piped.flac");
        if (made_) {
            fs::copy_file(folder_ / "tone.mp3", folder_ / "cut.mp3");
            CutTo40Percent(folder_ / "cut.mp3");
        }
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static inline fs::path folder_;
    static inline bool made_ = false;
};

TEST_P(OutputCompleteness, TellsWhetherTheOutputHoldsTheSource) {
    if (!Installed("flac") || !Installed("lame")) GTEST_SKIP() << "flac and lame make the files";
    ASSERT_TRUE(made_);
    const Completion& row = GetParam();
    std::string why = "left over";
    EXPECT_EQ(OutputComplete((folder_ / row.source).string(), (folder_ / row.output).string(), why), row.complete);
    EXPECT_TRUE(std::regex_match(why, std::regex(row.why))) << why;
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputCompleteness, ::testing::ValuesIn(kCompletions),
                         [](const ::testing::TestParamInfo<Completion>& info) { return info.param.name; });

}  // namespace
}  // namespace cadenzor::audiolength
