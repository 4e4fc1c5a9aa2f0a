// The shape of every job script, on which cadenzor-cmd --jobs relies: a
// header ending with the cd line, one block per file (or the one command of
// the gain tools and the tagger), and the footer.

#include <gtest/gtest.h>

#include "job_fixture.h"
#include "jobscript/job_script_parts.h"

namespace cadenzor {
namespace {

using testing::Job;

// Splits script text on CR LF. For text ending in CR LF, as the built scripts do, the last
// terminator adds no empty entry: "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A case whose parts is nullopt expects SplitJobScript to fail.
struct ShapeCase {
    const char* name;
    std::vector<std::string> lines;
    std::optional<JobScriptParts> parts;
};

// A std::string copy of the separator, so it can sit in the string vectors of the cases below.
const std::string kSeparator(kSeparatorLine);

// First case traced: the cd line is index 2, so headerEnd is 3. The separators at 4, 7 and 9 end
// the blocks one past themselves, at 5, 8 and 10, and the footer starts where the last block ends.
// A win2dos line after cd still belongs to the header (headerEnd 5), and only the first cd line
// ends the header.
TEST(JobScriptParts, SplitsHeaderBlocksAndFooter) {
    const std::vector<ShapeCase> cases = {
        {"three blocks and pause",
         {"@echo off", "C:", "cd \"C:\\F\"", "a", kSeparator, "b", "c", kSeparator, "d", kSeparator, "pause", ""},
         JobScriptParts{3, {5, 8, 10}, 10}},
        {"title, win2dos and cls", {"@echo off", "title LAME", "C:", "cd \"C:\\F\"", "win2dos go.bat", "a", "cls"},
         JobScriptParts{5, {6}, 6}},
        {"one block without footer", {"@echo off", "cd \"C:\\F\"", "a", "b", ""}, JobScriptParts{2, {4}, 4}},
        {"a second cd line belongs to the block", {"cd \"C:\\F\"", "E:", "cd \"E:\\A\"", "x *.mp3"},
         JobScriptParts{1, {4}, 4}},
        {"no cd line", {"@echo off", "a", kSeparator}, std::nullopt},
        {"no block", {"@echo off", "cd \"C:\\F\"", "pause", ""}, std::nullopt},
        {"lines after the last separator", {"cd \"C:\\F\"", "a", kSeparator, "b"}, std::nullopt},
    };
    for (const ShapeCase& c : cases) {
        const std::optional<JobScriptParts> parts = SplitJobScript(c.lines);
        ASSERT_EQ(parts.has_value(), c.parts.has_value()) << c.name;
        if (!parts) continue;
        EXPECT_EQ(parts->headerEnd, c.parts->headerEnd) << c.name;
        EXPECT_EQ(parts->blockEnds, c.parts->blockEnds) << c.name;
        EXPECT_EQ(parts->footerStart, c.parts->footerStart) << c.name;
    }
}

// Applies a change to a copy of the job, so variants can be written inline in the tables.
JobRecord With(JobRecord job, void (*change)(JobRecord&)) {
    change(job);
    return job;
}

// One kind of job, tried with one file and with its whole list.
struct KindCase {
    const char* name;
    JobRecord job;   // with three listed files where it has a block per file
    bool perFile;    // a block per file, else the one block of a single command
};

// Every kind of job the builder writes has the shape, on every system and
// with either setting of "Close the DOS-window": its header is the
// builder's, each block jumps only to its own labels, and the footer is
// the pause or cls line alone.
TEST(JobScriptParts, EveryKindOfJobHasTheShape) {
    const std::vector<std::string> three{"C:\\M\\a.wav", "C:\\M\\b.wav", "C:\\M\\c.wav"};
    const std::vector<std::string> flacs{"C:\\M\\a.flac", "C:\\M\\b.flac", "C:\\M\\c.flac"};
    const std::vector<std::string> mp3s{"C:\\M\\a.mp3", "C:\\M\\b.mp3", "C:\\M\\c.mp3"};
    const std::vector<KindCase> kinds = {
        {"encoding", Job("LAME", three), true},
        {"encoding, sources deleted", With(Job("LAME", three), [](JobRecord& j) { j.deleteSources = true; }), true},
        {"encoding, tagged", With(Job("LAME", three, "D:\\O\\", ""), [](JobRecord& j) { j.tagsEnabled = j.tagsTicked = true; }), true},
        {"decoding", Job("FLAC", flacs, "D:\\O\\", "-d"), true},
        {"decoding with an echo line", Job("MAD", mp3s, "", ""), true},
        {"decoding with a move line", Job("Ogg Vorbis decoder", {"C:\\M\\a.ogg", "C:\\M\\b.ogg"}, "D:\\", ""), true},
        {"transcoding through a pipe", Job("LAME", flacs), true},
        {"transcoding through a WAV file, sources deleted",
         With(Job("LAME", flacs), [](JobRecord& j) {
             j.transcodeMode = TranscodeMode::Intermediate;
             j.pipeSelected = false;
             j.deleteSources = true;
         }),
         true},
        {"re-encoding MP3", Job("LAME", mp3s, "D:\\O\\", "-V2"), true},
        {"QuickTime", Job("QuickTime", three), true},
        {"a gain tool on the list", Job("MP3Gain", mp3s, "", ""), false},
        {"a gain tool in the input folder",
         With(Job("MP3Gain", {}, "E:\\Albums\\", ""), [](JobRecord& j) { j.inputFolderTicked = j.inputBoxShown = true; }),
         false},
        {"the Tag codec", Job("Tag", mp3s, "", ""), false},
    };
    // The later-NT entry leaves every OsFacts flag false.
    const std::vector<std::pair<const char*, OsFacts>> systems = {
        {"later NT", {}}, {"XP", {.IsWinXP = true}}, {"98", {.IsWin98OrLater = true}}};
    for (const KindCase& kind : kinds) {
        for (const auto& [system, os] : systems) {
            for (bool close : {false, true}) {
                // A kind with no items (the input-folder gain tool) tries 1 and 0, and resize is
                // skipped for it.
                for (std::size_t files : {std::size_t{1}, kind.job.items.size()}) {
                    JobRecord job = kind.job;
                    job.os = os;
                    job.closeWhenDone = close;
                    // Keeps only the first files items, so a single-file job is a prefix of the
                    // full one.
                    if (!job.items.empty()) job.items.resize(files);
                    const std::string where = std::string(kind.name) + ", " + system + (close ? ", closing" : "") +
                                              ", " + std::to_string(files) + " file(s)";
                    const JobOutcome outcome = BuildJobScript(job);
                    ASSERT_FALSE(outcome.Refused()) << where << ": " << outcome.refusal->message;
                    const std::vector<std::string> lines = LinesOf(outcome.scriptText);
                    const std::optional<JobScriptParts> parts = SplitJobScript(lines);
                    ASSERT_TRUE(parts) << where << "\n" << outcome.scriptText;

                    // The header is @echo off, the drive line and cd: three lines, plus two title
                    // lines on XP and one line after cd on 98.
                    const std::size_t titleLines = os.IsWinXP ? 2 : 0;
                    EXPECT_EQ(parts->headerEnd, 3 + titleLines + (os.IsWin98OrLater ? 1 : 0)) << where;
                    // On 98 the cd line is second to last in the header, since one header line
                    // follows it.
                    EXPECT_EQ(lines[parts->headerEnd - 1 - (os.IsWin98OrLater ? 1 : 0)], "cd \"C:\\Front\"") << where;
                    // The single-command kinds make one block whatever the file count.
                    const std::size_t blocks = kind.perFile ? files : 1;
                    EXPECT_EQ(parts->blockEnds.size(), blocks) << where;
                    // A one-line footer appears exactly when the 98 flag equals the closing
                    // setting; QuickTime jobs never get one.
                    const bool footer = kind.job.codecName != "QuickTime" && (os.IsWin98OrLater == close);
                    EXPECT_EQ(lines.size() - parts->footerStart, footer ? 1u : 0u) << where;

                    // A goto whose label lies outside its own block would leave that block unable
                    // to run on its own.
                    for (std::size_t b = 0; b < parts->blockEnds.size(); ++b) {
                        const std::vector<std::string> block(lines.begin() + parts->BlockStart(b),
                                                             lines.begin() + parts->blockEnds[b]);
                        for (const std::string& line : block) {
                            const std::size_t jump = line.find("goto ");
                            if (jump == std::string::npos) continue;
                            // The label is the text after "goto " with a colon in front, so "goto
                            // done" must find a line that is exactly ":done" within the block.
                            const std::string label = ":" + line.substr(jump + 5);
                            EXPECT_NE(std::find(block.begin(), block.end(), label), block.end())
                                << where << ": block " << b + 1 << " jumps out to " << label;
                        }
                    }
                }
            }
        }
    }
}


// The digest of a block's command lines tells whether an output was made by
// the block Go would write now: what changes the conversion changes it, and
// nothing else does.
struct DigestCase {
    // One change to a job and whether the block digests must stay equal after it.
    const char* what;
    void (*change)(JobRecord&);
    bool same;
};

// Changes that only alter what happens around the commands keep the digests equal: deleting
// sources, closing the window. Changes that alter the commands themselves change them: options,
// tags, program path, output folder.
TEST(BlockCommandDigests, ChangeWithWhatTheBlockMakesOfItsSourceOnly) {
    const std::vector<std::pair<const char*, JobRecord>> jobs = {
        {"encoding", Job("LAME", {"C:\\M\\a.wav", "C:\\M\\b.wav", "C:\\M\\c.wav"})},
        {"transcoding through a WAV file", With(Job("LAME", {"C:\\M\\a.flac", "C:\\M\\b.flac", "C:\\M\\c.flac"}),
                                                [](JobRecord& j) {
                                                    j.transcodeMode = TranscodeMode::Intermediate;
                                                    j.pipeSelected = false;
                                                })},
    };
    const std::vector<DigestCase> cases = {
        {"the same job", [](JobRecord&) {}, true},
        {"sources deleted", [](JobRecord& j) { j.deleteSources = true; }, true},
        {"the window closed when done", [](JobRecord& j) { j.closeWhenDone = false; }, true},
        {"another options line", [](JobRecord& j) { j.optionsLine = "-V2"; }, false},
        {"tagged", [](JobRecord& j) { j.tagsEnabled = j.tagsTicked = true; }, false},
        {"another program", [](JobRecord& j) { j.programPaths["lame"] = "C:\\Other\\lame.exe"; }, false},
        {"another output folder", [](JobRecord& j) { j.folderText = "E:\\"; }, false},
    };
    for (const auto& [kind, job] : jobs) {
        // BlockCommandDigests gives one digest per block, so a three-file job gives three.
        const std::vector<std::string> before = BlockCommandDigests(BuildJobScript(job).scriptText);
        ASSERT_EQ(before.size(), job.items.size()) << kind;
        // Different source files must give different digests even with identical settings.
        EXPECT_NE(before[0], before[1]) << kind << ": each block names its own files";
        for (const DigestCase& c : cases) {
            const JobRecord changed = With(job, c.change);
            const JobOutcome outcome = BuildJobScript(changed);
            ASSERT_FALSE(outcome.Refused()) << kind << ", " << c.what << ": " << outcome.refusal->message;
            // The whole digest lists are compared, so a change to any one block counts as a
            // change.
            EXPECT_EQ(BlockCommandDigests(outcome.scriptText) == before, c.same) << kind << ", " << c.what;
            // A file listed alone (the rest skipped) has no separator line,
            // and its block's digest is the one it had among the others.
            JobRecord alone = changed;
            // Keeps only the second file, so its block becomes the job's only block, with no
            // separator line after it.
            alone.items = {changed.items[1]};
            const std::vector<std::string> single = BlockCommandDigests(BuildJobScript(alone).scriptText);
            ASSERT_EQ(single.size(), 1u) << kind << ", " << c.what;
            // The lone block's digest must equal the second digest of the full script, so listing
            // or skipping other files does not change a block's digest.
            EXPECT_EQ(single[0], BlockCommandDigests(outcome.scriptText)[1]) << kind << ", " << c.what;
        }
    }
    // A script with no blocks gives an empty list rather than a digest of its header or footer.
    EXPECT_TRUE(BlockCommandDigests("@echo off\r\npause\r\n").empty()) << "no block";
}

}  // namespace
}  // namespace cadenzor
