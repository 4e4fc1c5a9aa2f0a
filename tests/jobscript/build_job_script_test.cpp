// The job script, byte for byte: the frame (header, blocks, footer), every
// program's command lines, and the refusals.

#include "jobscript/build_job_script.h"

#include <gtest/gtest.h>

#include "job_fixture.h"

namespace cadenzor {
namespace {

using testing::Body;
using testing::Job;
using testing::Lines;

// Separator that each block echoes when a job has more than one file. The expected lines build it
// as "echo " followed by these 79 dashes, so a change in the builder's width shows up in every
// multi-file test.
const std::string kDashes(79, '-');

JobRecord TaggedJob(const char* codec, const char* source) {
    JobRecord job = Job(codec, {source}, "D:\\O\\", "");
    job.tagsEnabled = true;
    job.tagsTicked = true;
    return job;
}

// Turns a job over to intermediate WAV files. Both fields change together because the builder
// reads them separately: TtaSourceWithNeitherTranscodingOptionIsRefused shows that Pipe mode with
// pipeSelected false counts as neither choice and is refused.
JobRecord ThroughWav(JobRecord job) {
    job.transcodeMode = TranscodeMode::Intermediate;
    job.pipeSelected = false;
    return job;
}

// The complete script of a two-file job with deletion on Windows XP. It starts with a header
// holding the code page and title, then the drive and a cd into the program folder. Each file gets
// its command, the errorlevel check, the conditional del, the :error label and the separator, and
// pause ends the script because the window stays open.
TEST(JobScript, WholeLameScriptOnWindowsXp) {
    JobRecord job = Job("LAME", {"C:\\Music\\a.wav", "C:\\Music\\b.wav"}, "D:\\Out\\", "-V2");
    job.deleteSources = true;
    job.closeWhenDone = false;
    job.os.IsWinXP = true;
    const JobOutcome outcome = BuildJobScript(job);
    // Stops here on a refusal, so the byte comparison below never runs against an empty script and
    // the failure message stays about the refusal.
    ASSERT_FALSE(outcome.Refused());
    EXPECT_EQ(outcome.scriptText,
              Lines({"@echo off", "chcp 1252 >nul", "title LAME", "C:", R"(cd "C:\Front")",
                     R"("lame.exe" -V2 "C:\Music\a.wav" "D:\Out\a.mp3")", "if errorlevel 1 goto error",
                     R"(if errorlevel 0 del "C:\Music\a.wav")", ":error", "echo " + kDashes,
                     R"("lame.exe" -V2 "C:\Music\b.wav" "D:\Out\b.mp3")", "if errorlevel 1 goto error",
                     R"(if errorlevel 0 del "C:\Music\b.wav")", ":error", "echo " + kDashes, "pause"}));
    // A list file belongs to the Tag codec's one-line call, as TagCodec.ListFileAndOneLine shows;
    // an encoder job leaves this text empty.
    EXPECT_TRUE(outcome.listFileText.empty());
}

// Header and footer by Windows family. XP and 2000 get chcp and title; 98 and NT 4 get no code
// page but run win2dos go.bat after the cd. The footer is pause when the window stays open on XP
// and later NT, cls when a 98 or NT 4 window closes, and nothing otherwise.
TEST(JobScript, HeaderAndFooterFollowTheWindowsVersion) {
    struct Case {
        const char* name;
        OsFacts os;
        bool closeWhenDone;
        std::string expected;
    };
    // With an empty folder the output lands beside the source, so the one block reads C:\M\a.wav
    // and writes C:\M\a.mp3.
    const std::string block = R"("lame.exe" "C:\M\a.wav" "C:\M\a.mp3")";
    // Each OsFacts sets only the flags of its row. The "later NT" row leaves all flags false and,
    // like XP, ends in pause. Its missing chcp and title lines match the next test's row for code
    // page 0.
    const Case cases[] = {
        {"XP, stays open", {.IsWinXP = true}, false,
         Lines({"@echo off", "chcp 1252 >nul", "title LAME", "C:", R"(cd "C:\Front")", block, "pause"})},
        {"XP, closes", {.IsWinXP = true}, true,
         Lines({"@echo off", "chcp 1252 >nul", "title LAME", "C:", R"(cd "C:\Front")", block})},
        {"2000", {.IsWin2000 = true}, true,
         Lines({"@echo off", "chcp 1252 >nul", "title LAME", "C:", R"(cd "C:\Front")", block})},
        {"98, closes", {.IsWin98OrLater = true}, true,
         Lines({"@echo off", "C:", R"(cd "C:\Front")", "win2dos go.bat", block, "cls"})},
        {"98, stays open", {.IsWin98OrLater = true}, false,
         Lines({"@echo off", "C:", R"(cd "C:\Front")", "win2dos go.bat", block})},
        {"NT 4", {.IsWinNT4 = true}, true,
         Lines({"@echo off", "C:", R"(cd "C:\Front")", "win2dos go.bat", block, "cls"})},
        {"later NT", {}, false, Lines({"@echo off", "C:", R"(cd "C:\Front")", block, "pause"})},
    };
    // A fresh job per case, so no flag set for one row leaks into the next; the name streamed
    // after the check tells which row failed.
    for (const Case& c : cases) {
        JobRecord job = Job("LAME", {"C:\\M\\a.wav"}, "", "");
        job.os = c.os;
        job.closeWhenDone = c.closeWhenDone;
        EXPECT_EQ(BuildJobScript(job).scriptText, c.expected) << c.name;
    }
}

// A known ANSI code page is set on 2000, XP and every later NT system, whose
// consoles would otherwise read the names in the OEM code page; the Windows
// 95 line and NT 4 keep their headers.
TEST(JobScript, KnownAnsiCodePageIsSetOnEveryNtFromWindows2000) {
    // One row per Windows family and code page; header holds the lines expected before the drive
    // change.
    struct Case {
        const char* name;
        OsFacts os;
        unsigned page;
        std::vector<std::string> header;
    };
    // These rows show three rules. Any nonzero page is written as given, 65001 included. XP writes
    // 1252 even when the page is unknown (0), while a later NT then writes neither chcp nor title.
    // NT 4, 98, ME and 95 write only @echo off, whatever the page.
    const Case cases[] = {
        {"XP, Western", {.IsWinXP = true}, 1252, {"@echo off", "chcp 1252 >nul", "title LAME"}},
        {"XP, Central European", {.IsWinXP = true}, 1250, {"@echo off", "chcp 1250 >nul", "title LAME"}},
        {"2000", {.IsWin2000 = true}, 1251, {"@echo off", "chcp 1251 >nul", "title LAME"}},
        {"later NT", {}, 1252, {"@echo off", "chcp 1252 >nul", "title LAME"}},
        {"POSIX", {}, 65001, {"@echo off", "chcp 65001 >nul", "title LAME"}},
        {"later NT, unknown", {}, 0, {"@echo off"}},
        {"XP, unknown", {.IsWinXP = true}, 0, {"@echo off", "chcp 1252 >nul", "title LAME"}},
        {"NT 4", {.IsWinNT4 = true}, 1252, {"@echo off"}},
        {"98", {.IsWin98OrLater = true}, 1252, {"@echo off"}},
        {"ME", {.IsWinME = true, .IsWin98OrLater = true}, 1252, {"@echo off"}},
        {"95", {.IsWin95 = true}, 1252, {"@echo off"}},
    };
    // The jobs differ only in os and ansiCodePage, so only the header varies between rows.
    for (const Case& c : cases) {
        JobRecord job = Job("LAME", {"C:\\M\\a.wav"}, "", "");
        job.os = c.os;
        job.ansiCodePage = c.page;
        std::string header;
        // Lines ends each line with CRLF (MirroredBody below splits on it), so joining one-line
        // results gives the same text as Lines over the whole vector. The drive and cd lines close
        // the prefix, so an extra header line cannot slip through.
        for (const std::string& line : c.header) header += Lines({line});
        header += Lines({"C:", R"(cd "C:\Front")"});
        // rfind with position 0 finds the header only at the very start, so comparing the result
        // with 0 is a prefix test; the command lines after the header don't matter here.
        EXPECT_EQ(BuildJobScript(job).scriptText.rfind(header, 0), 0u) << c.name;
    }
}

// The program folder here is a drive root. The drive line is its first two characters, and cd
// keeps the trailing backslash inside the quotes, giving cd "E:\".
TEST(JobScript, ExecutableInADriveRoot) {
    JobRecord job = Job("LAME", {"C:\\M\\a.wav"}, "", "");
    job.appFolder = "E:\\";
    EXPECT_EQ(BuildJobScript(job).scriptText,
              Lines({"@echo off", "E:", R"(cd "E:\")", R"("lame.exe" "C:\M\a.wav" "C:\M\a.mp3")"}));
}

// QuickTime's line names the helper program, then the player program, then source and output. The
// options text "ignored" appears nowhere in it, and the expected body is that one command line
// alone.
TEST(JobScript, QuickTimeGetsNoFooter) {
    JobRecord job = Job("QuickTime", {"C:\\M\\a.wav"}, "", "ignored");
    job.closeWhenDone = false;
    EXPECT_EQ(Body(BuildJobScript(job)), Lines({R"("Qutibacoas.exe" "QuickTimePlayer.exe" "C:\M\a.wav" "C:\M\a.mp4")"}));
}

// A single file gets no separator. With three files every block ends with the echoed dashes, the
// last block included.
TEST(JobScript, SeparatorFollowsEveryBlockOnlyForSeveralFiles) {
    EXPECT_EQ(Body(BuildJobScript(Job("LAME", {"C:\\M\\a.wav"}, "", ""))),
              Lines({R"("lame.exe" "C:\M\a.wav" "C:\M\a.mp3")"}));
    EXPECT_EQ(Body(BuildJobScript(Job("LAME", {"C:\\M\\a.wav", "C:\\M\\b.wav", "C:\\M\\c.wav"}, "", ""))),
              Lines({R"("lame.exe" "C:\M\a.wav" "C:\M\a.mp3")", "echo " + kDashes,
                     R"("lame.exe" "C:\M\b.wav" "C:\M\b.mp3")", "echo " + kDashes,
                     R"("lame.exe" "C:\M\c.wav" "C:\M\c.mp3")", "echo " + kDashes}));
}

// The extension is found without regard to case and replaced by a lowercase one, so A.WAV gives
// A.mp3. Only the part after the last dot is replaced, so song.final.flac gives song.final.wav.
// FLAC on its own format decodes and names its output with -o before the source.
TEST(JobScript, FileNamesAndExtensions) {
    EXPECT_EQ(Body(BuildJobScript(Job("LAME", {"C:\\M\\A.WAV"}, "", ""))),
              Lines({R"("lame.exe" "C:\M\A.WAV" "C:\M\A.mp3")"}));
    EXPECT_EQ(Body(BuildJobScript(Job("FLAC", {"C:\\M\\song.final.flac"}, "D:\\O\\", ""))),
              Lines({R"("flac.exe" -o "D:\O\song.final.wav" "C:\M\song.final.flac")"}));
    // Raw and CD image sources go to LAME as they are, with no decoder in front, and each gives
    // b.mp3 in the output folder.
    for (const char* source : {"C:\\M\\b.raw", "C:\\M\\b.cda", "C:\\M\\b.cdda", "C:\\M\\b.bin"})
        EXPECT_EQ(Body(BuildJobScript(Job("LAME", {source}, "D:\\O\\", ""))),
                  Lines({std::string(R"("lame.exe" ")") + source + R"(" "D:\O\b.mp3")"}));
}

// Every codec in each kind of job it supports: source, output folder,
// transcoding mode and the expected lines (or the refusal).
struct CommandCase {
    // Codec name exactly as the job names it; UnknownCodecIsRefused shows that the match is
    // case-sensitive.
    const char* codec;
    const char* source;
    // Output folder text with its trailing backslash, or empty to write beside the source.
    const char* folder;
    TranscodeMode mode;
    // The expected body: CRLF-ended lines, or "REFUSED: " followed by the message, as Refused
    // builds it.
    std::string expected;
    // Defaults to "-x" so that each row shows where a program's options land; rows that need other
    // text, or none, pass it as the last field.
    const char* options = "-x";
};

// Short names keep each table row on one line.
constexpr auto P = TranscodeMode::Pipe;
constexpr auto I = TranscodeMode::Intermediate;

// The form that Body gives a refused outcome, judging by the rows that compare against it.
std::string Refused(const std::string& message) { return "REFUSED: " + message; }

// Message for a program that can't read a pipe. The name is spliced in as passed, so QuickTime's
// refusal names Qutibacoas, not QuickTime.
std::string NoStdin(const std::string& who) {
    return Refused(who + " doesn't have a stdin and therefore can't be used for transcoding on-the-fly.");
}

// Parameterised over CommandCase; each table below is one instantiation, and every row runs both
// TEST_P bodies.
class CommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTable, ComposesTheLines) {
    const CommandCase& c = GetParam();
    JobRecord job = Job(c.codec, {c.source}, c.folder, c.options);
    job.transcodeMode = c.mode;
    // pipeSelected follows the mode, so every row is a consistent pipe job or intermediate job;
    // the mixed state has a test of its own.
    job.pipeSelected = c.mode == TranscodeMode::Pipe;
    EXPECT_EQ(Body(BuildJobScript(job)), c.expected);
}

// The same lines for an item from a dropped folder tree: every path in the
// output folder lies in its relative folder below it, and so does the
// target of a move line. Without an output folder nothing changes.
std::string MirroredBody(const std::string& expected, const std::string& folder, const std::string& relative) {
    // With no output folder every output sits beside its source, so the relative folder changes
    // nothing; a refusal has no paths to move.
    if (folder.empty() || expected.starts_with("REFUSED")) return expected;
    const std::string mirrored = folder + relative;
    std::string text;
    // Splits on CRLF; the loop relies on every line, the last one too, ending in CRLF as Lines
    // writes them.
    for (std::size_t start = 0; start < expected.size();) {
        const std::size_t end = expected.find("\r\n", start);
        std::string line = expected.substr(start, end - start);
        if (line.starts_with("move ")) {
            line = line.substr(0, line.find("\" ", 6) + 2) + "\"" + mirrored.substr(0, mirrored.size() - 1) + "\"";
        } else {
            // Replaces every occurrence of the folder. The next search starts past the inserted
            // text, which itself begins with the folder and would otherwise match again. So
            // "D:\O\a.mp3" becomes "D:\O\Lib\Art A\a.mp3", while the source C:\M\a.wav is left
            // alone.
            for (std::size_t at = line.find(folder); at != std::string::npos; at = line.find(folder, at + mirrored.size()))
                line.replace(at, folder.size(), mirrored);
        }
        text += line + "\r\n";
        // Skips the two characters of CRLF.
        start = end + 2;
    }
    return text;
}

// Runs every table row again for an item taken from a dropped folder tree, and checks the body
// against the row's expectation as rewritten by MirroredBody.
TEST_P(CommandTable, ItemFromAFolderTreeWritesIntoItsRelativeFolder) {
    const CommandCase& c = GetParam();
    JobRecord job = Job(c.codec, {c.source}, c.folder, c.options);
    job.transcodeMode = c.mode;
    job.pipeSelected = c.mode == TranscodeMode::Pipe;
    // The job's only item; the space in the relative folder also exercises the quoting of the
    // mirrored paths.
    job.items[0].relativeFolder = "Lib\\Art A\\";
    EXPECT_EQ(Body(BuildJobScript(job)), MirroredBody(c.expected, c.folder, "Lib\\Art A\\"));
}

// Each encoder on a WAV source, with the argument order of each program. Most take options before
// the source, fastencc and mac take them after the output with a trailing space, and FLAC puts -o
// before the output. Without a folder FLAC, LA, LPAC, OptimFrog and WavPack name no output.
// NEncode takes no options and wraps its line in echo lines, while Shorten and Monkey's Audio add
// an echo line before theirs.
const CommandCase kEncoding[] = {
    {"BladeEnc", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("bladeenc.exe" -x "C:\M\a.wav" "D:\O\a.mp3")"})},
    {"FAAC", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("faac.exe" -x "C:\M\a.wav" -o "D:\O\a.aac")"})},
    {"FAAC", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("faac.exe" -w "C:\M\a.wav" -o "D:\O\a.mp4")"}), "-w"},
    {"Fraunhofer Fastenc", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("fastencc.exe" "C:\M\a.wav" "D:\O\a.mp3" -x )"})},
    {"Fraunhofer Fastenc", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("fastencc.exe" "C:\M\a.wav" "D:\O\a.mp3" )"}), ""},
    {"Fraunhofer MP3Enc 3.1", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("mp3enc31.exe" -x -if "C:\M\a.wav" -of "D:\O\a.mp3")"})},
    {"Gogo-no-coda", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("gogo.exe" -x "C:\M\a.wav" "D:\O\a.mp3")"})},
    {"LAME", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("lame.exe" -x "C:\M\a.wav" "D:\O\a.mp3")"})},
    {"LAME", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("lame.exe" "C:\M\a.wav" "D:\O\a.mp3")"}), ""},
    {"MusePack encoder", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("mppenc.exe" -x "C:\M\a.wav" "D:\O\a.mpc")"})},
    {"NEncode", "C:\\M\\a.wav", "D:\\O\\", P,
     Lines({R"(echo Encoding "a.wav":)", R"("nencode.exe" "C:\M\a.wav" "D:\O\a.mp4")", "echo."})},
    {"Ogg Vorbis encoder", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("oggenc.exe" -x "C:\M\a.wav" -o "D:\O\a.ogg")"})},
    {"OptimFrog DualStream", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("ofs.exe" -x "C:\M\a.wav" --output "D:\O\a.ofs")"})},
    {"OptimFrog DualStream", "C:\\M\\a.wav", "", P, Lines({R"("ofs.exe" -x "C:\M\a.wav")"})},
    {"Psytel aacenc", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("aacenc.exe" -x -if "C:\M\a.wav" -of "D:\O\a.aac")"})},
    {"Psytel fastenc", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("fastenc.exe" -x -if "C:\M\a.wav" -of "D:\O\a.aac")"})},
    {"QuickTime", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("Qutibacoas.exe" "QuickTimePlayer.exe" "C:\M\a.wav" "D:\O\a.mp4")"})},
    {"Speex encoder", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("speexenc.exe" -x "C:\M\a.wav" "D:\O\a.spx")"})},
    {"TooLAME", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("toolame.exe" -x "C:\M\a.wav" "D:\O\a.mp2")"})},
    {"FLAC", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("flac.exe" -x -o "D:\O\a.flac" "C:\M\a.wav")"})},
    {"FLAC", "C:\\M\\a.wav", "", P, Lines({R"("flac.exe" -x "C:\M\a.wav")"})},
    {"LA", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("la.exe" -x "C:\M\a.wav" "D:\O\a.la")"})},
    {"LA", "C:\\M\\a.wav", "", P, Lines({R"("la.exe" -x "C:\M\a.wav")"})},
    {"LPAC", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("lpac.exe" -x "C:\M\a.wav" "D:\O\a.pac")"})},
    {"LPAC", "C:\\M\\a.wav", "", P, Lines({R"("lpac.exe" -x "C:\M\a.wav")"})},
    {"Monkey's Audio", "C:\\M\\a.wav", "D:\\O\\", P,
     Lines({R"(echo Compressing "a.wav":)", R"("mac.exe" "C:\M\a.wav" "D:\O\a.ape" -c2000 )"}), "-c2000"},
    {"OptimFrog", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("ofr.exe" -x "C:\M\a.wav" --output "D:\O\a.ofr")"})},
    {"OptimFrog", "C:\\M\\a.wav", "", P, Lines({R"("ofr.exe" -x "C:\M\a.wav")"})},
    {"Shorten", "C:\\M\\a.wav", "D:\\O\\", P,
     Lines({R"(echo Compressing "a.wav"...)", R"("shorten.exe" -x "C:\M\a.wav" "D:\O\a.shn")"})},
    {"TTA", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("ttaenc.exe" -x "C:\M\a.wav" -o "D:\O\a.tta")"})},
    {"WavPack encoder", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("wavpack.exe" -x "C:\M\a.wav" "D:\O\a.wv")"})},
    {"WavPack encoder", "C:\\M\\a.wav", "", P, Lines({R"("wavpack.exe" -x "C:\M\a.wav")"})},
};
// Instantiated under the prefix Encoding, so failures name the table.
INSTANTIATE_TEST_SUITE_P(Encoding, CommandTable, ::testing::ValuesIn(kEncoding));

// Decoders, plus two-way codecs and LAME on their own formats. A decoder refuses a WAV source.
// oggdec writes beside the source, and a move line carries the WAV into the folder, quoted unless
// the folder is a drive root. For Monkey's Audio the options decide: "-v" alone verifies without
// an output, while other text decodes with the output named.
const CommandCase kDecoding[] = {
    {"FAAD", "C:\\M\\a.mp3", "D:\\O\\", P, Lines({R"("faad.exe" -o "D:\O\a.wav" -x "C:\M\a.mp3")"})},
    {"FAAD", "C:\\M\\a.mp3", "", P, Lines({R"("faad.exe" -x "C:\M\a.mp3")"})},
    {"MAD", "C:\\M\\a.mp3", "", P,
     Lines({R"(echo Decoding "a.mp3":)", R"("madplay.exe" -o wave:"C:\M\a.wav" "C:\M\a.mp3")"}), ""},
    {"Mpadec", "C:\\M\\a.mp3", "D:\\O\\", P, Lines({R"("mpadec.exe" -x "C:\M\a.mp3" "D:\O\a.wav")"})},
    {"MusePack decoder", "C:\\M\\a.mpc", "D:\\O\\", P, Lines({R"("mppdec.exe" -x "C:\M\a.mpc" "D:\O\a.wav")"})},
    {"Ogg Vorbis decoder", "C:\\M\\a.ogg", "D:\\", P,
     Lines({R"("oggdec.exe" -x "C:\M\a.ogg")", R"(move "C:\M\a.wav" D:\)"})},
    {"Ogg Vorbis decoder", "C:\\M\\a.ogg", "D:\\Out\\", I,
     Lines({R"("oggdec.exe" -x "C:\M\a.ogg")", R"(move "C:\M\a.wav" "D:\Out")"})},
    {"Ogg Vorbis decoder", "C:\\M\\a.ogg", "", P, Lines({R"("oggdec.exe" -x "C:\M\a.ogg")"})},
    {"Ogg Vorbis decoder", "C:\\M\\a.mp3", "D:\\O\\", P,
     Lines({R"("oggdec.exe" -x "C:\M\a.mp3")", R"(move "C:\M\a.wav" "D:\O")"})},
    {"Speex decoder", "C:\\M\\a.mp3", "D:\\O\\", P, Lines({R"("speexdec.exe" -x "C:\M\a.mp3" "D:\O\a.wav")"})},
    {"WavPack decoder", "C:\\M\\a.wv", "D:\\O\\", P, Lines({R"("wvunpack.exe" -x "C:\M\a.wv" "D:\O\a.wav")"})},
    {"WavPack decoder", "C:\\M\\a.wv", "", P, Lines({R"("wvunpack.exe" -x "C:\M\a.wv")"})},
    {"MAD", "C:\\M\\a.wav", "", P, Refused("Sorry, but a decoder can't process wave files.")},
    // Two-way codecs and LAME on their own files.
    {"FLAC", "C:\\M\\a.flac", "D:\\O\\", P, Lines({R"("flac.exe" -x -o "D:\O\a.wav" "C:\M\a.flac")"})},
    {"FLAC", "C:\\M\\a.flac", "", P, Lines({R"("flac.exe" -x "C:\M\a.flac")"})},
    {"LA", "C:\\M\\a.la", "D:\\O\\", P, Lines({R"("la.exe" -x "C:\M\a.la" "D:\O\a.wav")"})},
    {"LA", "C:\\M\\a.la", "", P, Lines({R"("la.exe" -x "C:\M\a.la")"})},
    {"LPAC", "C:\\M\\a.pac", "D:\\O\\", P, Lines({R"("lpac.exe" -x "C:\M\a.pac" "D:\O\a.wav")"})},
    {"LPAC", "C:\\M\\a.pac", "", P, Lines({R"("lpac.exe" -x "C:\M\a.pac")"})},
    {"OptimFrog", "C:\\M\\a.ofr", "D:\\O\\", P, Lines({R"("ofr.exe" -x "C:\M\a.ofr" --output "D:\O\a.wav")"})},
    {"OptimFrog", "C:\\M\\a.ofr", "", P, Lines({R"("ofr.exe" -x "C:\M\a.ofr")"})},
    {"OptimFrog DualStream", "C:\\M\\a.ofs", "D:\\O\\", P, Lines({R"("ofs.exe" -x "C:\M\a.ofs" --output "D:\O\a.wav")"})},
    {"OptimFrog DualStream", "C:\\M\\a.ofs", "", P, Lines({R"("ofs.exe" -x "C:\M\a.ofs")"})},
    {"TTA", "C:\\M\\a.tta", "", P, Lines({R"("ttaenc.exe" -x "C:\M\a.tta" -o "C:\M\a.wav")"})},
    {"Shorten", "C:\\M\\a.shn", "D:\\O\\", P,
     Lines({R"(echo Decompressing "a.shn"...)", R"("shorten.exe" -x "C:\M\a.shn" "D:\O\a.wav")"})},
    {"Monkey's Audio", "C:\\M\\a.ape", "D:\\O\\", P,
     Lines({R"(echo Verifying "a.ape":)", R"("mac.exe" "C:\M\a.ape" -v )"}), "-v"},
    {"Monkey's Audio", "C:\\M\\a.ape", "D:\\O\\", P,
     Lines({R"(echo Decompressing "a.ape":)", R"("mac.exe" "C:\M\a.ape" "D:\O\a.wav"  -v )"}), " -v"},
    {"Monkey's Audio", "C:\\M\\a.ape", "D:\\O\\", P,
     Lines({R"(echo Decompressing "a.ape":)", R"("mac.exe" "C:\M\a.ape" "D:\O\a.wav" -v -x )"}), "-v -x"},
    {"LAME", "C:\\M\\a.mp2", "D:\\O\\", I, Lines({R"("lame.exe" --decode "C:\M\a.mp2" "D:\O\a.wav")"}), "--decode"},
    {"LAME", "C:\\M\\a.mp2", "D:\\O\\", I, Lines({R"("lame.exe" -b 192 "C:\M\a.mp2" "D:\O\a.mp3")"}), "-b 192"},
    {"LAME", "C:\\M\\a.mp3", "D:\\O\\", P, Lines({R"("lame.exe" -b 192 "C:\M\a.mp3" "D:\O\a.mp3")"}), "-b 192"},
};
// The LAME rows above show the options choosing the output. With --decode an mp2 becomes a.wav;
// otherwise mp2 and mp3 sources are encoded to .mp3 in D:\O\, so no output lands on its source.
INSTANTIATE_TEST_SUITE_P(Decoding, CommandTable, ::testing::ValuesIn(kDecoding));

// Each encoder through a pipe from FLAC (FLAC itself from Ogg Vorbis).
const std::string kFlacPipe = R"("flac.exe" -dcs "C:\M\a.flac" | )";
// Encoders fed through a pipe. Each program names its stdin in its own way: STDIN for BladeEnc,
// stdin for Gogo, -sti with an empty input slot (hence two spaces) for MP3Enc, and - for the rest.
// Programs without a stdin are refused with a message naming them. The WavPack encoder refuses a
// .wv source in both modes, pointing to wvunpack.
const CommandCase kPipe[] = {
    {"BladeEnc", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("bladeenc.exe" -x STDIN "D:\O\a.mp3")"})},
    {"FAAC", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("faac.exe" -x - -o "D:\O\a.aac")"})},
    {"Fraunhofer Fastenc", "C:\\M\\a.flac", "D:\\O\\", P, NoStdin("Fraunhofer Fastenc")},
    {"Fraunhofer MP3Enc 3.1", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("mp3enc31.exe" -sti -x  -of "D:\O\a.mp3")"})},
    {"Gogo-no-coda", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("gogo.exe" -x stdin "D:\O\a.mp3")"})},
    {"LAME", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("lame.exe" -x - "D:\O\a.mp3")"})},
    {"MusePack encoder", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("mppenc.exe" -x - "D:\O\a.mpc")"})},
    {"NEncode", "C:\\M\\a.flac", "D:\\O\\", P, NoStdin("NEncode")},
    {"Ogg Vorbis encoder", "C:\\M\\a.flac", "D:\\O\\", P, Lines({R"("oggenc.exe" -x "C:\M\a.flac" -o "D:\O\a.ogg")"})},
    // oggenc does not decode Ogg Vorbis: oggdec does, as for any other encoder.
    {"Ogg Vorbis encoder", "C:\\M\\a.ogg", "D:\\O\\", P, Lines({R"("oggdec.exe" -o "C:\M\a.ogg" | "oggenc.exe" -x - -o "D:\O\a.ogg")"})},
    {"OptimFrog DualStream", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("ofs.exe" -x - --output "D:\O\a.ofs")"})},
    {"Psytel aacenc", "C:\\M\\a.flac", "D:\\O\\", P, Refused("Psytel encoders don't have a stdin and therefore can't be used for transcoding on-the-fly.")},
    {"Psytel fastenc", "C:\\M\\a.flac", "D:\\O\\", P, Refused("Psytel encoders don't have a stdin and therefore can't be used for transcoding on-the-fly.")},
    {"QuickTime", "C:\\M\\a.flac", "D:\\O\\", P, NoStdin("Qutibacoas")},
    {"Speex encoder", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("speexenc.exe" -x - "D:\O\a.spx")"})},
    {"TooLAME", "C:\\M\\a.flac", "D:\\O\\", P, NoStdin("TooLAME")},
    {"FLAC", "C:\\M\\a.ogg", "D:\\O\\", P, Lines({R"("oggdec.exe" -o "C:\M\a.ogg" | "flac.exe" -x -o "D:\O\a.flac" -)"})},
    {"LA", "C:\\M\\a.flac", "D:\\O\\", P, Refused("The LA encoder doesn't have a working stdin and therefore can't be used for transcoding on-the-fly.")},
    {"LPAC", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("lpac.exe" -x - "D:\O\a.pac")"})},
    {"Monkey's Audio", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("mac.exe" - "D:\O\a.ape" -x )"})},
    {"OptimFrog", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("ofr.exe" -x - --output "D:\O\a.ofr")"})},
    {"Shorten", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("shorten.exe" -x - "D:\O\a.shn")"})},
    {"TTA", "C:\\M\\a.flac", "D:\\O\\", P, Refused("The TTA codec doesn't have stdin and therefore can't be used for transcoding on-the-fly.")},
    {"WavPack encoder", "C:\\M\\a.flac", "D:\\O\\", P, Lines({kFlacPipe + R"("wavpack.exe" -x - "D:\O\a.wv")"})},
    {"WavPack encoder", "C:\\M\\a.wv", "D:\\O\\", P, Refused("Please use wvunpack for decoding WavPack files.")},
    {"WavPack encoder", "C:\\M\\a.wv", "D:\\O\\", I, Refused("Please use wvunpack for decoding WavPack files.")},
};
// Instantiated as Pipe.
INSTANTIATE_TEST_SUITE_P(Pipe, CommandTable, ::testing::ValuesIn(kPipe));

// Opus: opusenc encodes WAV and reads FLAC itself (no decoder, no tag step
// in pipe mode); opusdec decodes to a file, and to a pipe with a WAV header.
const CommandCase kOpus[] = {
    {"Opus encoder", "C:\\M\\a.wav", "D:\\O\\", P, Lines({R"("opusenc.exe" --bitrate 96 "C:\M\a.wav" "D:\O\a.opus")"}), "--bitrate 96"},
    {"Opus encoder", "C:\\M\\a.wav", "", P, Lines({R"("opusenc.exe" "C:\M\a.wav" "C:\M\a.opus")"}), ""},
    {"Opus encoder", "C:\\M\\a.flac", "D:\\O\\", P, Lines({R"("opusenc.exe" -x "C:\M\a.flac" "D:\O\a.opus")"})},
    {"Opus encoder", "C:\\M\\a.flac", "D:\\O\\", I,
     Lines({R"("flac.exe" -do "D:\O\a.wav" "C:\M\a.flac")", R"("opusenc.exe" -x "D:\O\a.wav" "D:\O\a.opus")", R"(del "D:\O\a.wav")"})},
    {"Opus encoder", "C:\\M\\a.mp3", "D:\\O\\", P,
     Lines({R"("lame.exe" --decode --quiet "C:\M\a.mp3" - | "opusenc.exe" -x - "D:\O\a.opus")"})},
    {"Opus encoder", "C:\\M\\a.opus", "D:\\O\\", P,
     Lines({R"("opusdec.exe" --force-wav "C:\M\a.opus" - | "opusenc.exe" -x - "D:\O\a.opus")"})},
    {"Opus decoder", "C:\\M\\a.opus", "D:\\O\\", P, Lines({R"("opusdec.exe" "C:\M\a.opus" "D:\O\a.wav")"}), ""},
    {"Opus decoder", "C:\\M\\a.opus", "", P, Lines({R"("opusdec.exe" -x "C:\M\a.opus" "C:\M\a.wav")"})},
    {"Opus decoder", "C:\\M\\a.wav", "", P, Refused("Sorry, but a decoder can't process wave files.")},
    {"LAME", "C:\\M\\a.opus", "D:\\O\\", P,
     Lines({R"("opusdec.exe" --force-wav "C:\M\a.opus" - | "lame.exe" -x - "D:\O\a.mp3")"})},
    {"FLAC", "C:\\M\\a.opus", "D:\\O\\", I,
     Lines({R"("opusdec.exe" "C:\M\a.opus" "D:\O\a.wav")", R"("flac.exe" -x -o "D:\O\a.flac" "D:\O\a.wav")", R"(del "D:\O\a.wav")"})},
};
// In pipe mode opusenc reads FLAC itself, but in intermediate mode flac -do first writes a WAV
// into the output folder and a del removes it afterwards. Without a folder both Opus programs
// still name their output, beside the source.
INSTANTIATE_TEST_SUITE_P(Opus, CommandTable, ::testing::ValuesIn(kOpus));

// The tag step follows an Opus encode, except where opusenc read a FLAC
// source with its tags itself.
TEST(Tagging, OpusOutputsAreTaggedUnlessOpusencReadFlac) {
    // A WAV source is encoded by opusenc, then an echo. line follows, then tag.exe with --auto on
    // the output.
    EXPECT_EQ(Body(BuildJobScript(TaggedJob("Opus encoder", "C:\\M\\a.wav"))),
              Lines({R"("opusenc.exe" "C:\M\a.wav" "D:\O\a.opus")", "echo.",
                     R"("tag.exe" --auto "D:\O\a.opus")"}));
    // A FLAC source that opusenc read directly gets no tag line.
    EXPECT_EQ(Body(BuildJobScript(TaggedJob("Opus encoder", "C:\\M\\a.flac"))),
              Lines({R"("opusenc.exe" "C:\M\a.flac" "D:\O\a.opus")"}));
}

// With Debian's programs some pipes cannot work; a POSIX job refuses them and
// names intermediate mode, and every other script stays as it is.
TEST(PosixJobs, RefusePipesDebiansProgramsCannotServe) {
    // Each two-sentence refusal holds a CRLF between its sentences, and the second sentence names
    // intermediate mode as the way out.
    const std::string speexSource = Refused(
        "Speex files can't be transcoded on-the-fly here: Debian's speexdec writes raw samples to a pipe.\r\n"
        "Please use intermediate wav files.");
    const std::string aacIntoSpeex = Refused(
        "AAC files can't be transcoded to Speex on-the-fly here: speexenc misreads what faad writes to a pipe.\r\n"
        "Please use intermediate wav files.");
    // An empty refusal means the POSIX body must equal the Windows body of the same job.
    const struct {
        const char* codec;
        const char* source;
        TranscodeMode mode;
        std::string refusal;  // empty: the script of a Windows job
    } cases[] = {
        {"LAME", "C:\\M\\a.spx", P, speexSource},
        {"FLAC", "C:\\M\\a.spx", P, speexSource},
        {"Ogg Vorbis encoder", "C:\\M\\a.spx", P, speexSource},
        {"Speex encoder", "C:\\M\\a.aac", P, aacIntoSpeex},
        {"Speex encoder", "C:\\M\\a.m4a", P, aacIntoSpeex},
        {"LAME", "C:\\M\\a.spx", I, ""},
        {"Speex encoder", "C:\\M\\a.aac", I, ""},
        {"LAME", "C:\\M\\a.aac", P, ""},
        {"Speex encoder", "C:\\M\\a.flac", P, ""},
        {"Speex decoder", "C:\\M\\a.spx", P, ""},
        {"TooLAME", "C:\\M\\a.spx", P, NoStdin("TooLAME")},
    };
    // POSIX refuses only pipes: a Speex source into any encoder, and an AAC or M4A source into
    // speexenc. The same sources in intermediate mode, and other pipe pairs, pass unchanged.
    // TooLAME's no-stdin refusal is the same on both systems.
    for (const auto& c : cases) {
        JobRecord job = Job(c.codec, {c.source});
        job.transcodeMode = c.mode;
        job.pipeSelected = c.mode == P;
        // The Windows script comes first, then the same job with only posix set, so any difference
        // comes from that flag.
        const std::string windows = Body(BuildJobScript(job));
        job.posix = true;
        EXPECT_EQ(Body(BuildJobScript(job)), c.refusal.empty() ? windows : c.refusal) << c.codec << " " << c.source;
    }
}

// Each encoder through an intermediate WAV file decoded by FLAC.
std::string Intermediate(const std::string& encoderLine) {
    // The intermediate shape with FLAC decoding: flac -do writes a.wav into the output folder, the
    // encoder reads it, and del removes it after the encoder line.
    return Lines({R"("flac.exe" -do "D:\O\a.wav" "C:\M\a.flac")", encoderLine, R"(del "D:\O\a.wav")"});
}
// The same encoders through a WAV file. Programs refused in a pipe for lack of a stdin (the Psytel
// pair, QuickTime, TooLAME, LA, TTA) are accepted here, reading the file. NEncode's echo names the
// full WAV path. FLAC from Ogg goes through oggdec beside the source and a move line.
const CommandCase kIntermediate[] = {
    {"BladeEnc", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("bladeenc.exe" -x "D:\O\a.wav" "D:\O\a.mp3")")},
    {"FAAC", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("faac.exe" -x "D:\O\a.wav" -o "D:\O\a.aac")")},
    {"Fraunhofer Fastenc", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("fastencc.exe" "D:\O\a.wav" "D:\O\a.mp3" -x )")},
    {"Fraunhofer MP3Enc 3.1", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("mp3enc31.exe" -x -if "D:\O\a.wav" -of "D:\O\a.mp3")")},
    {"Gogo-no-coda", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("gogo.exe" -x "D:\O\a.wav" "D:\O\a.mp3")")},
    {"LAME", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("lame.exe" -x "D:\O\a.wav" "D:\O\a.mp3")")},
    {"MusePack encoder", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("mppenc.exe" -x "D:\O\a.wav" "D:\O\a.mpc")")},
    {"NEncode", "C:\\M\\a.flac", "D:\\O\\", I,
     Lines({R"("flac.exe" -do "D:\O\a.wav" "C:\M\a.flac")", R"(echo Encoding "D:\O\a.wav":)",
            R"("nencode.exe" "D:\O\a.wav" "D:\O\a.mp4")", "echo.", R"(del "D:\O\a.wav")"})},
    {"Ogg Vorbis encoder", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("oggenc.exe" -x "D:\O\a.wav" -o "D:\O\a.ogg")")},
    {"OptimFrog DualStream", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("ofs.exe" -x "D:\O\a.wav" --output "D:\O\a.ofs")")},
    {"Psytel aacenc", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("aacenc.exe" -x -if "D:\O\a.wav" -of "D:\O\a.aac")")},
    {"Psytel fastenc", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("fastenc.exe" -x -if "D:\O\a.wav" -of "D:\O\a.aac")")},
    {"QuickTime", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("Qutibacoas.exe" "QuickTimePlayer.exe" "D:\O\a.wav" "D:\O\a.mp4")")},
    {"Speex encoder", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("speexenc.exe" -x "D:\O\a.wav" "D:\O\a.spx")")},
    {"TooLAME", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("toolame.exe" -x "D:\O\a.wav" "D:\O\a.mp2")")},
    {"FLAC", "C:\\M\\a.ogg", "D:\\O\\", I,
     Lines({R"("oggdec.exe" "C:\M\a.ogg")", R"(move "C:\M\a.wav" "D:\O")",
            R"("flac.exe" -x -o "D:\O\a.flac" "D:\O\a.wav")", R"(del "D:\O\a.wav")"})},
    {"LA", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("la.exe" -x "D:\O\a.wav" "D:\O\a.la")")},
    {"LPAC", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("lpac.exe" -x "D:\O\a.wav" "D:\O\a.pac")")},
    {"Monkey's Audio", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("mac.exe" "D:\O\a.wav" "D:\O\a.ape" -x )")},
    {"OptimFrog", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("ofr.exe" -x "D:\O\a.wav" --output "D:\O\a.ofr")")},
    {"Shorten", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("shorten.exe" -x "D:\O\a.wav" "D:\O\a.shn")")},
    {"TTA", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("ttaenc.exe" -x "D:\O\a.wav" -o "D:\O\a.tta")")},
    {"WavPack encoder", "C:\\M\\a.flac", "D:\\O\\", I, Intermediate(R"("wavpack.exe" -x "D:\O\a.wav" "D:\O\a.wv")")},
};
INSTANTIATE_TEST_SUITE_P(Intermediate, CommandTable, ::testing::ValuesIn(kIntermediate));

// Every source decoder, through a pipe into BladeEnc and into a WAV file.
const std::string kBladePipe = R"( | "bladeenc.exe" STDIN "D:\O\a.mp3")";
// BladeEnc reading the intermediate WAV; the rows below pass empty options, so no switch appears.
const std::string kBladeWav = R"("bladeenc.exe" "D:\O\a.wav" "D:\O\a.mp3")";
// Decoder lines as given, then the BladeEnc line and the del of the WAV; the intermediate rows
// below use it.
std::string ViaWav(std::initializer_list<std::string_view> decode) {
    std::string lines = Lines(decode);
    return lines + Lines({kBladeWav, R"(del "D:\O\a.wav")"});
}
// Each source extension picks its decoder: .mp3 goes to LAME, .aac and .m4a to FAAD, .mpc and .mp+
// to mppdec, .ogg to oggdec, and the other formats to their own programs. The rows fix the
// switches that send each decoder to a pipe or a WAV. The last rows show switches that depend on
// the encoder, and oggdec's move line, which appears only when there is an output folder.
const CommandCase kSourceDecoders[] = {
    {"BladeEnc", "C:\\M\\a.ogg", "D:\\O\\", P, Lines({R"("oggdec.exe" -o "C:\M\a.ogg")" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.mp3", "D:\\O\\", P, Lines({R"("lame.exe" --decode --quiet "C:\M\a.mp3" -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.m4a", "D:\\O\\", P, Lines({R"("faad.exe" -w "C:\M\a.m4a")" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.mpc", "D:\\O\\", P, Lines({R"("mppdec.exe" --silent "C:\M\a.mpc" -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.la", "D:\\O\\", P, Lines({R"("la.exe" -cout "C:\M\a.la")" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.pac", "D:\\O\\", P, Lines({R"("lpac.exe" -x "C:\M\a.pac" -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.ape", "D:\\O\\", P, Lines({R"("mac.exe" "C:\M\a.ape" - -d)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.ofr", "D:\\O\\", P, Lines({R"("ofr.exe" --decode --silent "C:\M\a.ofr" --output -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.ofs", "D:\\O\\", P, Lines({R"("ofs.exe" --decode --silent "C:\M\a.ofs" --output -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.shn", "D:\\O\\", P, Lines({R"("shorten.exe" -x "C:\M\a.shn" -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.wv", "D:\\O\\", P, Lines({R"("wvunpack.exe" "C:\M\a.wv" -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.spx", "D:\\O\\", P, Lines({R"("speexdec.exe" "C:\M\a.spx" -)" + kBladePipe}), ""},
    {"BladeEnc", "C:\\M\\a.mp3", "D:\\O\\", I, ViaWav({R"("lame.exe" --decode "C:\M\a.mp3" "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.aac", "D:\\O\\", I, ViaWav({R"("faad.exe" -o "D:\O\a.wav" "C:\M\a.aac")"}), ""},
    {"BladeEnc", "C:\\M\\a.mp+", "D:\\O\\", I, ViaWav({R"("mppdec.exe" "C:\M\a.mp+" "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.la", "D:\\O\\", I, ViaWav({R"("la.exe" "C:\M\a.la" "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.pac", "D:\\O\\", I, ViaWav({R"("lpac.exe" -x "C:\M\a.pac" "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.ape", "D:\\O\\", I, ViaWav({R"("mac.exe" "C:\M\a.ape" "D:\O\a.wav" -d)"}), ""},
    {"BladeEnc", "C:\\M\\a.ofr", "D:\\O\\", I, ViaWav({R"("ofr.exe" --decode "C:\M\a.ofr" --output "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.ofs", "D:\\O\\", I, ViaWav({R"("ofs.exe" --decode "C:\M\a.ofs" --output "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.shn", "D:\\O\\", I, ViaWav({R"("shorten.exe" -x "C:\M\a.shn" "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.tta", "D:\\O\\", I, ViaWav({R"("ttaenc.exe" -d "C:\M\a.tta" -o "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.wv", "D:\\O\\", I, ViaWav({R"("wvunpack.exe" "C:\M\a.wv" "D:\O\a.wav")"}), ""},
    {"BladeEnc", "C:\\M\\a.spx", "D:\\O\\", I, ViaWav({R"("speexdec.exe" "C:\M\a.spx" "D:\O\a.wav")"}), ""},
    // The decoders' switches that depend on the encoder.
    {"LAME", "C:\\M\\a.mpc", "D:\\O\\", P, Lines({R"("mppdec.exe" --silent --raw-be "C:\M\a.mpc" - | "lame.exe" -t -x - "D:\O\a.mp3")"})},
    {"Ogg Vorbis encoder", "C:\\M\\a.mpc", "D:\\O\\", P, Lines({R"("mppdec.exe" --silent --raw "C:\M\a.mpc" - | "oggenc.exe" -r -x - -o "D:\O\a.ogg")"})},
    {"Ogg Vorbis encoder", "C:\\M\\a.mp3", "D:\\O\\", P, Lines({R"("lame.exe" --decode -t --quiet "C:\M\a.mp3" - | "oggenc.exe" -r -x - -o "D:\O\a.ogg")"})},
    {"LAME", "C:\\M\\a.ogg", "D:\\Out\\", P, Lines({R"("oggdec.exe" -o "C:\M\a.ogg" | "lame.exe" -V2 - "D:\Out\a.mp3")"}), "-V2"},
    {"LAME", "C:\\M\\a.ogg", "D:\\Out\\", I,
     Lines({R"("oggdec.exe" "C:\M\a.ogg")", R"(move "C:\M\a.wav" "D:\Out")", R"("lame.exe" -V2 "D:\Out\a.wav" "D:\Out\a.mp3")",
            R"(del "D:\Out\a.wav")"}), "-V2"},
    {"LAME", "C:\\M\\a.ogg", "", I,
     Lines({R"("oggdec.exe" "C:\M\a.ogg")", R"("lame.exe" -V2 "C:\M\a.wav" "C:\M\a.mp3")", R"(del "C:\M\a.wav")"}), "-V2"},
    {"FLAC", "C:\\M\\a.mp3", "D:\\O\\", I,
     Lines({R"("lame.exe" --decode "C:\M\a.mp3" "D:\O\a.wav")", R"("flac.exe" -o "D:\O\a.flac" "D:\O\a.wav")", R"(del "D:\O\a.wav")"}), ""},
};
// Instantiated as SourceDecoders.
INSTANTIATE_TEST_SUITE_P(SourceDecoders, CommandTable, ::testing::ValuesIn(kSourceDecoders));

// The two spaces before the CRLF are part of the expected message, and the comparison is exact.
const std::string kTtaRefusal = Refused(
    "The TTA codec can't be used for transcoding on-the-fly.  \r\nPlease use intermediate wav files.");
// A TTA source can't be piped into another program; TTA itself decodes its own file in pipe mode.
const CommandCase kTta[] = {
    {"MAD", "C:\\M\\a.tta", "D:\\O\\", P, kTtaRefusal},
    {"LA", "C:\\M\\a.tta", "D:\\O\\", P, kTtaRefusal},
    {"TTA", "C:\\M\\a.tta", "D:\\O\\", P, Lines({R"("ttaenc.exe" -x "C:\M\a.tta" -o "D:\O\a.wav")"})},
};
INSTANTIATE_TEST_SUITE_P(Tta, CommandTable, ::testing::ValuesIn(kTta));

// pipeSelected is false while the mode stays Pipe, so neither choice holds. The TTA source is
// refused with the same message as in a pipe.
TEST(JobScript, TtaSourceWithNeitherTranscodingOptionIsRefused) {
    JobRecord job = Job("LAME", {"C:\\M\\a.tta"});
    job.pipeSelected = false;
    job.transcodeMode = TranscodeMode::Pipe;
    EXPECT_EQ(Body(BuildJobScript(job)), kTtaRefusal);
}

// The first offending file decides. a.wav passes LAME, so b.xyz's unknown extension is refused
// with a Warning icon, and no script text is kept.
TEST(JobScript, RefusalsComeFromTheFirstOffendingFileAndKeepNothing) {
    const JobOutcome unknown = BuildJobScript(Job("LAME", {"C:\\M\\a.wav", "C:\\M\\b.xyz"}));
    ASSERT_TRUE(unknown.Refused());
    EXPECT_EQ(unknown.refusal->message, "File(s) on the list have an unknown file extension!");
    EXPECT_EQ(unknown.refusal->icon, MessageIcon::Warning);
    EXPECT_TRUE(unknown.scriptText.empty());

    // An empty list is refused rather than producing a script with no blocks.
    const JobOutcome empty = BuildJobScript(Job("LAME", {}));
    ASSERT_TRUE(empty.Refused());
    EXPECT_EQ(empty.refusal->message, "Nothing to do!");
    EXPECT_EQ(empty.refusal->icon, MessageIcon::Warning);

    // For FAAD b.wav offends before c.xyz, so the decoder's WAV refusal, with the Information
    // icon, wins over the unknown extension further down.
    const JobOutcome wave = BuildJobScript(Job("FAAD", {"C:\\M\\a.aac", "C:\\M\\b.wav", "C:\\M\\c.xyz"}));
    ASSERT_TRUE(wave.Refused());
    EXPECT_EQ(wave.refusal->icon, MessageIcon::Information);
    EXPECT_EQ(wave.refusal->message, "Sorry, but a decoder can't process wave files.");
}

// A refusal lists the paths its message names between double quotes, as
// the job holds them, so that a window can show them in its system's form.
TEST(JobScript, RefusalsListThePathsTheyName) {
    // Each lambda takes the job by value and returns the changed copy, so a row can wrap a freshly
    // built Job.
    const auto deleting = [](JobRecord job) {
        job.deleteSources = true;
        return job;
    };
    const auto inputFolder = [](JobRecord job) {
        job.inputFolderTicked = true;
        return job;
    };
    // The paths each refusal should list: the piped source rather than the WAV before it, the bad
    // file name, and the bad output folder as typed. After those come the source an output would
    // overwrite, the folder (not its files) that mixes Opus with other formats, and the input
    // folder without a drive.
    const struct {
        const char* what;
        JobRecord job;
        std::vector<std::string> paths;
    } cases[] = {
        {"piped and deleted", deleting(Job("LAME", {"C:\\M\\a.wav", "C:\\M\\b 5%.flac"})), {"C:\\M\\b 5%.flac"}},
        {"a name a script cannot pass on", Job("LAME", {"C:\\M\\a*b.wav"}), {"C:\\M\\a*b.wav"}},
        {"a folder a script cannot pass on", Job("LAME", {"C:\\M\\a.wav"}, "D:\\O?\\"), {"D:\\O?\\"}},
        {"an output over its source", Job("LAME", {"D:\\O\\a.mp3"}), {"D:\\O\\a.mp3"}},
        {"an album of mixed formats", Job("Loudness gain (ReplayGain 2.0)", {"C:\\B\\x.ogg", "C:\\B\\y.opus"}, ""),
         {"C:\\B\\"}},
        {"an input folder without a drive", inputFolder(Job("MP3Gain", {}, "music\\")), {"music\\"}},
    };
    // Each refusal must list exactly its paths, in order, and each of them must appear in the
    // message between double quotes.
    for (const auto& c : cases) {
        const JobOutcome outcome = BuildJobScript(c.job);
        ASSERT_TRUE(outcome.Refused()) << c.what;
        EXPECT_EQ(outcome.refusal->paths, c.paths) << c.what;
        for (const std::string& path : outcome.refusal->paths)
            EXPECT_NE(outcome.refusal->message.find("\"" + path + "\""), std::string::npos) << c.what;
    }
    // A message that names no path lists none.
    EXPECT_TRUE(BuildJobScript(Job("LAME", {})).refusal->paths.empty()) << "a message that names no path";
}

// Deletion with a two-way codec and no folder. The FLAC source is decoded and the WAV encoded,
// each beside its source, and each block ends in a check, a del, the label and the separator.
TEST(JobScript, DeleteLinesEndEveryBlock) {
    JobRecord job = Job("FLAC", {"C:\\M\\a.flac", "C:\\M\\b.wav"}, "", "");
    job.deleteSources = true;
    EXPECT_EQ(Body(BuildJobScript(job)),
              Lines({R"("flac.exe" "C:\M\a.flac")", "if errorlevel 1 goto error",
                     R"(if errorlevel 0 del "C:\M\a.flac")", ":error", "echo " + kDashes, R"("flac.exe" "C:\M\b.wav")",
                     "if errorlevel 1 goto error", R"(if errorlevel 0 del "C:\M\b.wav")", ":error", "echo " + kDashes}));
}

// With "Delete source files" ticked the errorlevel must speak for every
// program of the block, not only for the last one.
TEST(JobScript, WithDeleteEveryProgramLineIsChecked) {
    // Expected after program lines and move lines, never after echo lines.
    const std::string check = "if errorlevel 1 goto error";
    struct Case {
        const char* what;
        JobRecord job;
        std::string body;
    };
    // Built before the table so the rows stay short; the table holds copies of these jobs.
    JobRecord tagged = ThroughWav(TaggedJob("LAME", "C:\\M\\a.ogg"));
    JobRecord nencode = Job("NEncode", {"C:\\M\\a.wav"});
    JobRecord nencodeWav = ThroughWav(Job("NEncode", {"C:\\M\\a.mp3"}, "", ""));
    // Each row fixes the exact place of every check. No echo line gets a check, whether it is the
    // NEncode or MAD echo or echo. before the tagger. Every block ends with the conditional del of
    // the source and the :error label.
    const Case cases[] = {
        {"intermediate WAV of an Ogg source, then tags", tagged,
         Lines({R"("oggdec.exe" "C:\M\a.ogg")", check, R"(move "C:\M\a.wav" "D:\O")", check,
                R"("lame.exe" "D:\O\a.wav" "D:\O\a.mp3")", R"(del "D:\O\a.wav")", check, "echo.",
                R"("tag.exe" --auto "D:\O\a.mp3")", check, R"(if errorlevel 0 del "C:\M\a.ogg")", ":error"})},
        {"intermediate WAV beside the source", ThroughWav(Job("FLAC", {"C:\\M\\a.mp3"}, "", "")),
         Lines({R"("lame.exe" --decode "C:\M\a.mp3" "C:\M\a.wav")", check, R"("flac.exe" -o "C:\M\a.flac" "C:\M\a.wav")",
                R"(del "C:\M\a.wav")", check, R"(if errorlevel 0 del "C:\M\a.mp3")", ":error"})},
        {"echo lines are no programs", nencode,
         Lines({R"(echo Encoding "a.wav":)", R"("nencode.exe" "C:\M\a.wav" "D:\O\a.mp4")", check, "echo.",
                R"(if errorlevel 0 del "C:\M\a.wav")", ":error"})},
        {"echo naming the intermediate WAV", nencodeWav,
         Lines({R"("lame.exe" --decode "C:\M\a.mp3" "C:\M\a.wav")", check, R"(echo Encoding "C:\M\a.wav":)",
                R"("nencode.exe" "C:\M\a.wav" "C:\M\a.mp4")", check, "echo.", R"(del "C:\M\a.wav")",
                R"(if errorlevel 0 del "C:\M\a.mp3")", ":error"})},
        {"the Ogg Vorbis decoder's move line", Job("Ogg Vorbis decoder", {"C:\\M\\a.ogg"}, "D:\\", ""),
         Lines({R"("oggdec.exe" "C:\M\a.ogg")", check, R"(move "C:\M\a.wav" D:\)", check,
                R"(if errorlevel 0 del "C:\M\a.ogg")", ":error"})},
        {"a decoder's echo line", Job("MAD", {"C:\\M\\a.mp3"}, "", ""),
         Lines({R"(echo Decoding "a.mp3":)", R"("madplay.exe" -o wave:"C:\M\a.wav" "C:\M\a.mp3")", check,
                R"(if errorlevel 0 del "C:\M\a.mp3")", ":error"})},
        {"the Ogg Vorbis encoder reads FLAC itself", Job("Ogg Vorbis encoder", {"C:\\M\\a.flac"}, "D:\\O\\", "-q 2"),
         Lines({R"("oggenc.exe" -q 2 "C:\M\a.flac" -o "D:\O\a.ogg")", check, R"(if errorlevel 0 del "C:\M\a.flac")",
                ":error"})},
    };
    // deleteSources is set on a copy, so the table's jobs stay as they were built.
    for (const Case& c : cases) {
        JobRecord job = c.job;
        job.deleteSources = true;
        EXPECT_EQ(Body(BuildJobScript(job)), c.body) << c.what;
    }
}

// Without deletion the same tagged Ogg block carries no check, no conditional del and no label,
// and, being one file, no separator.
TEST(JobScript, WithoutDeleteIntermediateBlocksKeepTheirLines) {
    EXPECT_EQ(Body(BuildJobScript(ThroughWav(TaggedJob("LAME", "C:\\M\\a.ogg")))),
              Lines({R"("oggdec.exe" "C:\M\a.ogg")", R"(move "C:\M\a.wav" "D:\O")", R"("lame.exe" "D:\O\a.wav" "D:\O\a.mp3")",
                     R"(del "D:\O\a.wav")", "echo.", R"("tag.exe" --auto "D:\O\a.mp3")"}));
}

// A piped source that would then be deleted is refused, and the message names the first such
// source. a.wav needs no pipe, so the message names "b 5%.flac", with its percent sign as typed.
TEST(ScriptSafety, PipeWithDeleteIsRefused) {
    JobRecord job = Job("LAME", {"C:\\M\\a.wav", "C:\\M\\b 5%.flac"}, "D:\\O\\", "-V2");
    job.deleteSources = true;
    const JobOutcome pipe = BuildJobScript(job);
    ASSERT_TRUE(pipe.Refused());
    EXPECT_EQ(pipe.refusal->icon, MessageIcon::Information);
    EXPECT_EQ(pipe.refusal->message,
              "\"C:\\M\\b 5%.flac\" would be transcoded through a pipe, where a failing decoder goes unnoticed, "
              "and then deleted. Please choose \"Use intermediate wav files when transcoding\" in Options, or "
              "untick \"Delete source files\".");
    EXPECT_TRUE(pipe.scriptText.empty());

    // Both ways out that the message offers are accepted: unticking deletion, or using
    // intermediate files.
    job.deleteSources = false;
    EXPECT_FALSE(BuildJobScript(job).Refused());
    job.deleteSources = true;
    EXPECT_FALSE(BuildJobScript(ThroughWav(job)).Refused());
    // TooLAME can't read a pipe at all, and that refusal comes before the pipe-and-delete one.
    job.codecName = "TooLAME";
    EXPECT_EQ(BuildJobScript(job).refusal->message.rfind("TooLAME doesn't have a stdin", 0), 0u)
        << "a program without a pipe keeps its own message";
}

// The refusal names the check box by its caption, which names the tagger as
// the system's own build does.
#ifdef _WIN32
constexpr const char* kOtherTaggerOptionsRefusal = R"(The text of "Other tag.exe options" "--title "x")";
#else
// The caption off Windows; the Windows branch above names tag.exe instead.
constexpr const char* kOtherTaggerOptionsRefusal = R"(The text of "Other tagger options" "--title "x")";
#endif

// offending is the text the message must start with; empty means the job must be accepted.
TEST(ScriptSafety, UnpairedDoubleQuotesAreRefused) {
    struct Case {
        const char* what;
        JobRecord job;
        std::string offending;  // "" when the job is accepted
    };
    // The name holds ampersands, which stay inside a pair of quotes on the command line. An
    // unpaired quote in the options would shift the pairing and leave them outside, where cmd
    // reads & as the start of a new command.
    JobRecord options = Job("LAME", {"C:\\M\\a & touch PWNED & b.wav"}, "", R"(-V2 --tt "Live)");
    JobRecord pairedOptions = Job("LAME", {"C:\\M\\a.wav"}, "", R"(-V2 --tt "Live at the Hall")");
    // NEncode never reads its options box (its Encoding row shows no options), so a lone quote
    // there is accepted.
    JobRecord fixedOptions = Job("NEncode", {"C:\\M\\a.wav"}, "", R"(")");
    JobRecord gainOptions = Job("MP3Gain", {"C:\\M\\a.mp3"}, "", R"(-a ")");
    JobRecord tagOptions = Job("Tag", {"C:\\M\\a.mp3"}, "", R"(--title "x)");
    JobRecord otherTagOptions = TaggedJob("LAME", "C:\\M\\a.wav");
    otherTagOptions.otherTagOptionsTicked = true;
    otherTagOptions.otherTagOptions = R"(--title "x)";
    JobRecord otherUnticked = otherTagOptions;
    otherUnticked.otherTagOptionsTicked = false;
    JobRecord program = Job("LAME", {"C:\\M\\a.wav"});
    // Program paths are keyed by lowercase program name. Only the programs the job runs are
    // checked, as unusedProgram shows for a flac path on a WAV job.
    program.programPaths["lame"] = R"(C:\Tools"\lame.exe)";
    JobRecord sourceDecoder = Job("LAME", {"C:\\M\\a.flac"});
    sourceDecoder.programPaths["flac"] = R"(flac".exe)";
    JobRecord unusedProgram = Job("LAME", {"C:\\M\\a.wav"});
    unusedProgram.programPaths["flac"] = R"(flac".exe)";
    JobRecord tagger = TaggedJob("LAME", "C:\\M\\a.wav");
    tagger.programPaths["tag"] = R"(tag".exe)";
    JobRecord quickTime = Job("QuickTime", {"C:\\M\\a.wav"});
    quickTime.programPaths["quicktime"] = R"(C:\"QT\Player".exe")";
    // The rows cover the options of an encoder, a gain tool and the Tag codec, and ticked other
    // tagger options. They also cover the program paths of the codec, the FLAC decoder in front of
    // it, the tagger and QuickTime's player.
    const Case cases[] = {
        {"options line", options, R"(The options line "-V2 --tt "Live")"},
        {"paired quotes", pairedOptions, ""},
        {"an options box that is never read", fixedOptions, ""},
        {"gain tool's options line", gainOptions, R"(The options line "-a "")"},
        {"Tag codec's options line", tagOptions, R"(The options line "--title "x")"},
        {"other tagger options", otherTagOptions, kOtherTaggerOptionsRefusal},
        {"other tagger options not ticked", otherUnticked, ""},
        {"the codec's program", program, R"(The program path "C:\Tools"\lame.exe")"},
        {"the source decoder's program", sourceDecoder, R"(The program path "flac".exe")"},
        {"a program the job does not run", unusedProgram, ""},
        {"the tagger", tagger, R"(The program path "tag".exe")"},
        {"QuickTime's second program", quickTime, R"(The program path "C:\"QT\Player".exe"")"},
    };
    for (const Case& c : cases) {
        const JobOutcome outcome = BuildJobScript(c.job);
        if (c.offending.empty()) {
            // value_or gives an empty Refusal when there is none, so the message can be streamed
            // without reading an empty optional.
            EXPECT_FALSE(outcome.Refused()) << c.what << ": " << outcome.refusal.value_or(Refusal{}).message;
            continue;
        }
        ASSERT_TRUE(outcome.Refused()) << c.what;
        EXPECT_EQ(outcome.refusal->icon, MessageIcon::Warning) << c.what;
        // A prefix check: the message starts with the offending text and the fixed wording, with a
        // Warning icon.
        EXPECT_EQ(outcome.refusal->message.rfind(c.offending + " has a double quote without its partner", 0), 0u)
            << c.what << ": " << outcome.refusal->message;
    }
}

TEST(ScriptSafety, LineBreaksInTypedTextAreRefused) {
    // A CRLF in the options, a NUL in a program path and a bare LF in the other tagger options
    // must each be refused as a line break.
    JobRecord options = Job("LAME", {"C:\\M\\a.wav"}, "", "-V2\r\ndel C:\\x");
    JobRecord program = Job("LAME", {"C:\\M\\a.flac"});
    // The length argument keeps the NUL and the x after it; built from the pointer alone, the
    // string would stop at flac.exe.
    program.programPaths["flac"] = std::string("flac.exe\0x", 10);
    JobRecord otherTagOptions = TaggedJob("LAME", "C:\\M\\a.wav");
    otherTagOptions.otherTagOptionsTicked = true;
    otherTagOptions.otherTagOptions = "--x\ny";
    for (const JobRecord& job : {options, program, otherTagOptions}) {
        const JobOutcome outcome = BuildJobScript(job);
        ASSERT_TRUE(outcome.Refused());
        EXPECT_NE(outcome.refusal->message.find(" contains a line break, which would start a command of its own."),
                  std::string::npos)
            << outcome.refusal->message;
    }
}

// Only a drive's root goes unquoted into the move line; three other
// characters could hold an operator.
TEST(ScriptSafety, OnlyADriveRootIsAnUnquotedMoveTarget) {
    EXPECT_EQ(Body(BuildJobScript(Job("Ogg Vorbis decoder", {"C:\\M\\a.ogg"}, "a&\\", ""))),
              Lines({R"("oggdec.exe" "C:\M\a.ogg")", R"(move "C:\M\a.wav" "a&")"}));
    // A lowercase drive letter counts as a root and goes in unquoted, trailing backslash kept.
    EXPECT_EQ(Body(BuildJobScript(Job("Ogg Vorbis decoder", {"C:\\M\\a.ogg"}, "d:\\", ""))),
              Lines({R"("oggdec.exe" "C:\M\a.ogg")", R"(move "C:\M\a.wav" d:\)"}));
}

// The gain tools that run inside the input folder change to its drive with
// the folder's first two characters as a line of their own.
TEST(ScriptSafety, AnInputFolderWithoutADriveIsRefusedWhereTheScriptChangesIntoIt) {
    // MP3Gain refuses folders that begin with a redirection, an ampersand, a plain relative name
    // or a variable reference. The message quotes the folder as typed.
    for (const char* folder : {">x\\", "&calc\\", "music\\", "%a%\\"}) {
        JobRecord job = Job("MP3Gain", {}, folder, "");
        job.inputFolderTicked = true;
        const JobOutcome outcome = BuildJobScript(job);
        ASSERT_TRUE(outcome.Refused()) << folder;
        EXPECT_EQ(outcome.refusal->message.rfind("The input folder \"" + std::string(folder) + "\" does not start with a drive", 0), 0u)
            << outcome.refusal->message;
    }
    // A UNC share starts with two backslashes and is accepted for the MPC gain tool.
    JobRecord share = Job("ReplayGain (for MPC)", {}, "\\\\server\\music\\", "");
    share.inputFolderTicked = true;
    EXPECT_FALSE(BuildJobScript(share).Refused());
    // VorbisGain names the folder in quotes with its wildcard and doesn't change into it, so a
    // relative folder passes.
    JobRecord quoted = Job("VorbisGain", {}, "music\\", "");
    quoted.inputFolderTicked = true;
    EXPECT_EQ(Body(BuildJobScript(quoted)), Lines({R"("vorbisgain.exe" "music\*.ogg")"})) << "names the folder in quotes";
}

TEST(ScriptSafety, AFolderSeparatorInsideAFileNameIsRefused) {
    // One encoder, the Tag codec and a gain tool, each tried with both separators.
    for (const char* codec : {"LAME", "Tag", "MP3Gain"}) {
        for (const char* name : {"..\\victim.mp3", "../victim.mp3"}) {
            JobRecord job = Job(codec, {"Z:\\m\\a.mp3"}, "D:\\O\\", "");
            // A second item whose name holds a separator. The first item is an ordinary file, so
            // the refusal comes from the name check.
            job.items.push_back({"Z:\\m\\", name});
            const JobOutcome outcome = BuildJobScript(job);
            ASSERT_TRUE(outcome.Refused()) << codec << name;
            // The message quotes the name and its folder, then states the reason.
            const std::string expected = "The file name \"" + std::string(name) +
                                         R"(" in the folder "Z:\m\" contains "\" or "/", which no Windows file name holds)";
            EXPECT_EQ(outcome.refusal->message.rfind(expected, 0), 0u) << codec << ": " << outcome.refusal->message;
        }
    }
}

// --- Tagging ---

TEST(Tagging, LosslessCodecsTheTaggerCannotCheckGetNoCheck) {
    // LPAC gets --nocheck, and the album and year fields follow in that order.
    JobRecord job = TaggedJob("LPAC", "C:\\M\\a.wav");
    job.album = "X";
    job.year = "Y";
    EXPECT_EQ(Body(BuildJobScript(job)),
              Lines({R"("lpac.exe" "C:\M\a.wav" "D:\O\a.pac")", "echo.",
                     R"("tag.exe" --auto --nocheck --album "X" --year "Y" "D:\O\a.pac")"}));
    // Only codecName changes. The find looks for the switches alone, so the differing output
    // extension doesn't matter.
    for (const char* codec : {"LA", "TTA", "OptimFrog", "OptimFrog DualStream"}) {
        job.codecName = codec;
        EXPECT_NE(BuildJobScript(job).scriptText.find(" --auto --nocheck --album"), std::string::npos) << codec;
    }
    // These codecs get --auto followed directly by --album.
    for (const char* codec : {"LAME", "FLAC", "Monkey's Audio", "WavPack encoder"}) {
        job.codecName = codec;
        EXPECT_NE(BuildJobScript(job).scriptText.find(" --auto --album"), std::string::npos) << codec;
    }
}

// One expected tag output per source; the fields come in artist, genre, comment order.
TEST(Tagging, EachTagSource) {
    struct Case {
        TagSource source;
        std::string tagLines;
    };
    // Auto passes --auto, Custom adds --scheme with the scheme text, and Copy takes tags from the
    // source through --fromfile. None keeps the echo. line but runs no tagger.
    const Case cases[] = {
        {TagSource::Auto, Lines({"echo.", R"("tag.exe" --auto --artist "A" --genre "Rock" --comment "c" "D:\O\a.mp3")"})},
        {TagSource::Custom, Lines({"echo.", R"("tag.exe" --auto --scheme "A - T" --artist "A" --genre "Rock" --comment "c" "D:\O\a.mp3")"})},
        {TagSource::Copy, Lines({"echo.", R"("tag.exe" --fromfile "C:\M\a.wav" --artist "A" --genre "Rock" --comment "c" "D:\O\a.mp3")"})},
        {TagSource::None, Lines({"echo."})},
    };
    for (const Case& c : cases) {
        JobRecord job = TaggedJob("LAME", "C:\\M\\a.wav");
        job.tagSource = c.source;
        job.schemeText = "A - T";
        job.artist = "A";
        job.genre = "Rock";
        job.comment = "c";
        EXPECT_EQ(Body(BuildJobScript(job)), Lines({R"("lame.exe" "C:\M\a.wav" "D:\O\a.mp3")"}) + c.tagLines);
    }
}

// An empty scheme is still passed as "". A ticked but empty other-options box leaves two spaces
// before the output path.
TEST(Tagging, EmptySchemeAndEmptyOtherOptions) {
    JobRecord job = TaggedJob("LAME", "C:\\M\\a.wav");
    job.tagSource = TagSource::Custom;
    const std::string encode = Lines({R"("lame.exe" "C:\M\a.wav" "D:\O\a.mp3")", "echo."});
    EXPECT_EQ(Body(BuildJobScript(job)), encode + Lines({R"("tag.exe" --auto --scheme "" "D:\O\a.mp3")"}));
    job.otherTagOptionsTicked = true;
    EXPECT_EQ(Body(BuildJobScript(job)), encode + Lines({R"("tag.exe" --auto --scheme ""  "D:\O\a.mp3")"}));
    // Other tagger options go in as typed; %X% is not doubled, unlike the names and tag fields in
    // PercentSignsFromNamesAreDoubled.
    job.otherTagOptions = "--v2 %X%";
    EXPECT_EQ(Body(BuildJobScript(job)), encode + Lines({R"("tag.exe" --auto --scheme "" --v2 %X% "D:\O\a.mp3")"}));
}

TEST(Tagging, OnlyWhereTheBlockAllowsIt) {
    // Own files of a two-way codec, Speex decoding and Ogg Vorbis reading
    // FLAC directly are never tagged; the two-way codec without an output
    // folder tags the file it names beside the source.
    EXPECT_EQ(Body(BuildJobScript(TaggedJob("FLAC", "C:\\M\\a.flac"))),
              Lines({R"("flac.exe" -o "D:\O\a.wav" "C:\M\a.flac")"}));
    // Speex decoding gets no tag line.
    EXPECT_EQ(Body(BuildJobScript(TaggedJob("Speex decoder", "C:\\M\\a.spx"))),
              Lines({R"("speexdec.exe" "C:\M\a.spx" "D:\O\a.wav")"}));
    // Ogg Vorbis reading FLAC in pipe mode gets no tag line; the same job through a WAV file,
    // below, does.
    EXPECT_EQ(Body(BuildJobScript(TaggedJob("Ogg Vorbis encoder", "C:\\M\\a.flac"))),
              Lines({R"("oggenc.exe" "C:\M\a.flac" -o "D:\O\a.ogg")"}));
    // In intermediate mode the tag line comes after the del of the WAV.
    JobRecord intermediate = TaggedJob("Ogg Vorbis encoder", "C:\\M\\a.flac");
    intermediate.transcodeMode = TranscodeMode::Intermediate;
    intermediate.pipeSelected = false;
    EXPECT_EQ(Body(BuildJobScript(intermediate)),
              Lines({R"("flac.exe" -do "D:\O\a.wav" "C:\M\a.flac")", R"("oggenc.exe" "D:\O\a.wav" -o "D:\O\a.ogg")",
                     R"(del "D:\O\a.wav")", "echo.", R"("tag.exe" --auto "D:\O\a.ogg")"}));
    // FLAC on a WAV without an output folder. flac names no output, and the tag line names a.flac
    // beside the source.
    JobRecord noFolder = TaggedJob("FLAC", "C:\\M\\a.wav");
    noFolder.folderText.clear();
    EXPECT_EQ(Body(BuildJobScript(noFolder)),
              Lines({R"("flac.exe" "C:\M\a.wav")", "echo.", R"("tag.exe" --auto "C:\M\a.flac")"}));
    // Tags ticked but disabled: no echo. line and no tag line.
    JobRecord disabled = TaggedJob("LAME", "C:\\M\\a.wav");
    disabled.tagsEnabled = false;
    EXPECT_EQ(Body(BuildJobScript(disabled)), Lines({R"("lame.exe" "C:\M\a.wav" "D:\O\a.mp3")"}));
}

// --- The Tag codec and the gain tools ---

TEST(TagCodec, ListFileAndOneLine) {
    // All sources go into the list file, quoted, one per line, and tag.exe reads that file through
    // the @ argument. The list file keeps the percent sign single, unlike the script's lines.
    const JobOutcome outcome = BuildJobScript(Job("Tag", {"C:\\M\\a.mp3", "C:\\M\\b.ogg", "D:\\c 100%.mp3"}, "", ""));
    EXPECT_EQ(Body(outcome), Lines({R"("tag.exe" @"C:\TEMP\Filelist.txt")"}));
    EXPECT_EQ(outcome.listFileText, Lines({R"("C:\M\a.mp3")", R"("C:\M\b.ogg")", R"("D:\c 100%.mp3")"}));
    // Options go before the @ argument.
    EXPECT_EQ(Body(BuildJobScript(Job("Tag", {"C:\\M\\a.mp3"}, "", "--v2"))),
              Lines({R"("tag.exe" --v2 @"C:\TEMP\Filelist.txt")"}));
    // An empty list is refused.
    EXPECT_EQ(Body(BuildJobScript(Job("Tag", {}, "", ""))), Refused("Nothing to do!"));
}

TEST(GainTools, ListMode) {
    // WaveGain takes all the files on one line, each quoted and followed by a space, with the
    // options first.
    EXPECT_EQ(Body(BuildJobScript(Job("WaveGain", {"C:\\M\\a.wav", "C:\\M\\b.wav"}, "", "-y"))),
              Lines({R"("wavegain.exe" -y "C:\M\a.wav" "C:\M\b.wav" )"}));
    // With no files and no input folder there is nothing to do.
    EXPECT_EQ(Body(BuildJobScript(Job("MP3Gain", {}, "", ""))), Refused("Nothing to do!"));
}

TEST(GainTools, InputFolderMode) {
    // MP3Gain in input folder mode on XP. After the cd into the program folder, the path line adds
    // that folder; the script then changes drive and folder and runs mp3gain on *.mp3. Closing the
    // window leaves no footer.
    JobRecord mp3gain = Job("MP3Gain", {}, "E:\\Albums\\", "");
    mp3gain.inputFolderTicked = true;
    mp3gain.inputBoxShown = true;
    mp3gain.os.IsWinXP = true;
    mp3gain.closeWhenDone = true;
    EXPECT_EQ(BuildJobScript(mp3gain).scriptText,
              Lines({"@echo off", "chcp 1252 >nul", "title MP3Gain", "C:", R"(cd "C:\Front")", "path=%path%;C:\\Front",
                     "E:", R"(cd "E:\Albums\")", R"("mp3gain.exe" *.mp3)"}));

    // On 98 the path line quotes the program folder, and the options follow the program name.
    mp3gain.os = {.IsWin98OrLater = true};
    mp3gain.optionsLine = "-r";
    EXPECT_NE(BuildJobScript(mp3gain).scriptText.find(Lines({R"(path=%path%;"C:\Front")", "E:",
                                                             R"(cd "E:\Albums\")", R"("mp3gain.exe" -r *.mp3)"})),
              std::string::npos);

    // With a program path set, the path line goes away and the full path names the program.
    mp3gain.os = {};
    mp3gain.programPaths["mp3gain"] = "C:\\Tools\\mp3gain.exe";
    EXPECT_EQ(Body(BuildJobScript(mp3gain)),
              Lines({"E:", R"(cd "E:\Albums\")", R"("C:\Tools\mp3gain.exe" -r *.mp3)"}));

    // VorbisGain ignores the listed item and names the folder's wildcard in quotes, without a cd.
    JobRecord vorbisgain = Job("VorbisGain", {"C:\\M\\ignored.ogg"}, "E:\\Albums\\", "-a");
    vorbisgain.inputFolderTicked = true;
    EXPECT_EQ(Body(BuildJobScript(vorbisgain)), Lines({R"("vorbisgain.exe" -a "E:\Albums\*.ogg")"}));

    // ReplayGain for MPC also adds the program folder to the path and changes into the input
    // folder.
    JobRecord replaygain = Job("ReplayGain (for MPC)", {}, "E:\\A\\", "");
    replaygain.inputFolderTicked = true;
    EXPECT_EQ(Body(BuildJobScript(replaygain)),
              Lines({"path=%path%;C:\\Front", "E:", R"(cd "E:\A\")", R"("replaygain.exe" *.mpc)"}));

    // The input folder ticked with no folder text is refused with the Information icon.
    JobRecord noFolder = Job("WaveGain", {"C:\\M\\a.wav"}, "", "");
    noFolder.inputFolderTicked = true;
    const JobOutcome refused = BuildJobScript(noFolder);
    ASSERT_TRUE(refused.Refused());
    EXPECT_EQ(refused.refusal->message, "Please select an input directory");
    EXPECT_EQ(refused.refusal->icon, MessageIcon::Information);
}

// loudgain takes a folder as one album: one line per folder of the listed
// files, every format it tags in the input folder, and no folder that
// mixes Opus with other formats.
TEST(GainTools, LoudgainTakesEachFolderAsOneAlbum) {
    // Files from two folders, interleaved. The expected lines group them by folder, in the order
    // each folder first appears, keeping the files' order within each folder. .OPUS counts as Opus
    // without regard to case.
    const JobRecord list = Job("Loudness gain (ReplayGain 2.0)",
                               {"C:\\A\\1.mp3", "C:\\B\\1.opus", "C:\\A\\2.flac", "C:\\B\\2.OPUS"}, "",
                               "-a -k -s e -I 3");
    EXPECT_EQ(Body(BuildJobScript(list)),
              Lines({R"("loudgain.exe" -a -k -s e -I 3 "C:\A\1.mp3" "C:\A\2.flac" )",
                     R"("loudgain.exe" -a -k -s e -I 3 "C:\B\1.opus" "C:\B\2.OPUS" )"}));

    // In folder mode loudgain gets one quoted wildcard for each of six formats.
    JobRecord folder = Job("Loudness gain (ReplayGain 2.0)", {}, "E:\\Album\\", "-a");
    folder.inputFolderTicked = true;
    EXPECT_EQ(Body(BuildJobScript(folder)),
              Lines({R"("loudgain.exe" -a "E:\Album\*.mp3" "E:\Album\*.flac" "E:\Album\*.ogg" )"
                     R"("E:\Album\*.opus" "E:\Album\*.m4a" "E:\Album\*.mp4")"}));

    const JobRecord mixed =
        Job("Loudness gain (ReplayGain 2.0)", {"C:\\A\\1.mp3", "C:\\B\\x.ogg", "C:\\B\\y.opus"}, "", "");
    EXPECT_EQ(Body(BuildJobScript(mixed)),
              Refused("The folder \"C:\\B\\\" mixes .opus files with files of other formats, and Loudness gain "
                      "(ReplayGain 2.0) takes a folder as one album, which it cannot measure across these formats. "
                      "Please put the .opus files in a folder of their own."));
}

// --- Faults the script must not carry ---

TEST(ScriptSafety, PercentSignsFromNamesAreDoubled) {
    // Percent signs are doubled in every path written into the script: source, output, deleted
    // file and program folder. The options line goes in as typed, so -V %Q% stays as it is.
    JobRecord job = Job("LAME", {"C:\\M 5%\\50% off.wav"}, "D:\\100%\\", "-V %Q%");
    job.deleteSources = true;
    job.appFolder = "C:\\App%";
    EXPECT_EQ(BuildJobScript(job).scriptText,
              Lines({"@echo off", "C:", R"(cd "C:\App%%")", R"("lame.exe" -V %Q% "C:\M 5%%\50%% off.wav" "D:\100%%\50%% off.mp3")",
                     "if errorlevel 1 goto error", R"(if errorlevel 0 del "C:\M 5%%\50%% off.wav")", ":error"}));

    // Doubled in the echo's bare file name as well as in both paths.
    JobRecord mad = Job("MAD", {"C:\\M\\a%b.mp3"}, "", "");
    EXPECT_EQ(Body(BuildJobScript(mad)),
              Lines({R"(echo Decoding "a%%b.mp3":)", R"("madplay.exe" -o wave:"C:\M\a%%b.wav" "C:\M\a%%b.mp3")"}));

    // The move target is doubled too and keeps its quotes.
    JobRecord ogg = Job("Ogg Vorbis decoder", {"C:\\M\\a%.ogg"}, "D:\\%O\\", "");
    EXPECT_EQ(Body(BuildJobScript(ogg)), Lines({R"("oggdec.exe" "C:\M\a%%.ogg")", R"(move "C:\M\a%%.wav" "D:\%%O")"}));

    // Tag field values are doubled as well.
    JobRecord tagged = TaggedJob("LAME", "C:\\M\\a.wav");
    tagged.album = "100% Hits";
    EXPECT_EQ(Body(BuildJobScript(tagged)),
              Lines({R"("lame.exe" "C:\M\a.wav" "D:\O\a.mp3")", "echo.", R"("tag.exe" --auto --album "100%% Hits" "D:\O\a.mp3")"}));

    // The path line doubles the program folder too, and the cd into the input folder doubles its
    // percent sign.
    JobRecord gain = Job("MP3Gain", {}, "E:\\50%\\", "");
    gain.inputFolderTicked = true;
    gain.appFolder = "C:\\A%";
    EXPECT_EQ(BuildJobScript(gain).scriptText,
              Lines({"@echo off", "C:", R"(cd "C:\A%%")", "path=%path%;C:\\A%%", "E:", R"(cd "E:\50%%\")", R"("mp3gain.exe" *.mp3)"}));
}

TEST(ScriptSafety, NamesThatWouldBreakTheirLineAreRefused) {
    // messageStart is the start each message must have; every name, folder or field is quoted as
    // it was typed.
    struct Case {
        const char* what;
        JobRecord job;
        std::string messageStart;
    };
    // The first item is fine, so the refusal comes from the second, whose name holds double
    // quotes.
    JobRecord quoteName = Job("LAME", {"C:\\M\\a.wav", "C:\\M\\say \"hi\".wav"});
    JobRecord lfFolder = Job("LAME", {"C:\\M\\a.wav"}, "D:\\O\nx\\");
    JobRecord tagField = TaggedJob("LAME", "C:\\M\\a.wav");
    tagField.artist = "The \"Band\"";
    // A CR in a name on a gain tool's list line, and an LF in a name bound for the Tag list file.
    JobRecord gainList = Job("WaveGain", {std::string("C:\\M\\a\r.wav")}, "", "");
    JobRecord listFile = Job("Tag", {"C:\\M\\a\n.mp3"}, "", "");
    // The wildcards ? and * are refused as well, in a name and in a folder.
    JobRecord wildcard = Job("LAME", {"Z:\\home\\u\\what?.wav"}, "", "");
    JobRecord wildFolder = Job("LAME", {"Z:\\home\\u\\a.wav"}, "Z:\\out*\\", "");
    const Case cases[] = {
        {"file name", quoteName, "The file name \"C:\\M\\say \"hi\".wav\""},
        {"output folder", lfFolder, "The folder \"D:\\O\nx\\\""},
        {"tag field", tagField, "The tag field \"Artist\""},
        {"gain list", gainList, "The file name"},
        {"tag list", listFile, "The file name"},
        {"wildcard in a name", wildcard, "The file name \"Z:\\home\\u\\what?.wav\""},
        {"wildcard in the output folder", wildFolder, "The folder \"Z:\\out*\\\""},
    };
    for (const Case& c : cases) {
        const JobOutcome outcome = BuildJobScript(c.job);
        ASSERT_TRUE(outcome.Refused()) << c.what;
        EXPECT_EQ(outcome.refusal->message.rfind(c.messageStart, 0), 0u) << c.what << ": " << outcome.refusal->message;
        // No script is kept on any of these refusals.
        EXPECT_TRUE(outcome.scriptText.empty());
    }
    // A tag field that does not reach the script does not matter.
    JobRecord unused = TaggedJob("LAME", "C:\\M\\a.wav");
    // Disabled tags keep the artist field out of the script, so its quotes are not refused.
    unused.tagsEnabled = false;
    unused.artist = "The \"Band\"";
    EXPECT_FALSE(BuildJobScript(unused).Refused());
}

TEST(ScriptSafety, OutputThatWouldOverwriteItsSourceIsRefused) {
    // LAME would re-encode Song.MP3 to Song.mp3 beside itself; the message names the output with
    // its new lowercase extension.
    const JobOutcome lame = BuildJobScript(Job("LAME", {"C:\\M\\Song.MP3"}, "", "-b 128"));
    ASSERT_TRUE(lame.Refused());
    EXPECT_NE(lame.refusal->message.find("C:\\M\\Song.mp3"), std::string::npos) << lame.refusal->message;
    EXPECT_TRUE(BuildJobScript(Job("Ogg Vorbis encoder", {"C:\\M\\a.ogg"}, "C:\\m\\", "")).Refused())
        << "folders compare without regard to case";
    // Another folder, or --decode writing a WAV, leaves the source alone.
    EXPECT_FALSE(BuildJobScript(Job("LAME", {"C:\\M\\Song.mp3"}, "D:\\O\\", "")).Refused());
    EXPECT_FALSE(BuildJobScript(Job("LAME", {"C:\\M\\Song.mp3"}, "", "--decode")).Refused());
}

TEST(ScriptSafety, LinesLongerThanTheInterpreterReadsAreRefused) {
    // 200 paths of about 50 characters each put over 10,000 characters on the one MP3Gain line.
    // The message points to "Input dir:".
    std::vector<std::string> files;
    for (int i = 0; i < 200; ++i) files.push_back("C:\\Music\\Some rather long album name\\track " + std::to_string(i) + ".mp3");
    const JobOutcome gain = BuildJobScript(Job("MP3Gain", files, "", ""));
    ASSERT_TRUE(gain.Refused());
    EXPECT_NE(gain.refusal->message.find("\"Input dir:\""), std::string::npos);

    // 20 such paths, about a tenth as long, fit.
    files.resize(20);
    EXPECT_FALSE(BuildJobScript(Job("MP3Gain", files, "", "")).Refused());

    // A single name of over 8200 characters can't fit either, and the message names the limit of
    // 8191.
    const JobOutcome longName = BuildJobScript(Job("LAME", {"C:\\" + std::string(8200, 'x') + ".wav"}, "", ""));
    ASSERT_TRUE(longName.Refused());
    EXPECT_NE(longName.refusal->message.find("8191"), std::string::npos);
}

TEST(ScriptSafety, UnknownCodecIsRefused) {
    // The empty name, the right name in the wrong case, and a program's name in place of a codec's
    // are all refused.
    EXPECT_TRUE(BuildJobScript(Job("", {"C:\\M\\a.wav"})).Refused());
    EXPECT_TRUE(BuildJobScript(Job("lame", {"C:\\M\\a.wav"})).Refused());
    EXPECT_TRUE(BuildJobScript(Job("Qutibacoas", {"C:\\M\\a.wav"})).Refused());
}

TEST(FolderText, IsTrimmedAndEndsInABackslash) {
    // Spaces and CR/LF are trimmed, and the missing backslash is added.
    EXPECT_EQ(NormaliseFolderText("  D:\\Out\r\n"), "D:\\Out\\");
    // A trailing backslash is not doubled.
    EXPECT_EQ(NormaliseFolderText("D:\\"), "D:\\");
    // Blank text becomes empty, which means no folder.
    EXPECT_EQ(NormaliseFolderText(" \r\n "), "");
    // A POSIX path also gets a backslash, not a slash.
    EXPECT_EQ(NormaliseFolderText("/home/u/Out"), "/home/u/Out\\");
}

TEST(IntermediateFiles, NameEveryWavTheJobWritesAndDeletes) {
    // One source of each kind, Ogg, FLAC, WAV and MP3, all for LAME.
    JobRecord job = Job("LAME", {"C:\\M\\a.ogg", "C:\\M\\b.flac", "C:\\M\\c.wav", "C:\\M\\d.mp3"}, "D:\\O\\", "");
    job.transcodeMode = TranscodeMode::Intermediate;
    job.pipeSelected = false;
    // a.ogg gives two entries, the WAV that oggdec writes beside the source and the moved one in
    // D:\O\. b.flac gives D:\O\b.wav. c.wav needs none, and LAME reads d.mp3 itself.
    EXPECT_EQ(IntermediateWavFiles(job),
              (std::vector<std::string>{"C:\\M\\a.wav", "D:\\O\\a.wav", "D:\\O\\b.wav"}));
    job.transcodeMode = TranscodeMode::Pipe;
    // Pipe mode writes no WAV at all.
    EXPECT_TRUE(IntermediateWavFiles(job).empty());
}

}  // namespace
}  // namespace cadenzor
