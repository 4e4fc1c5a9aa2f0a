// Which program a failed block names, and how its line reads.

#include "cmd/program_failure.h"

#include <gtest/gtest.h>

#include <csignal>

#include "cmd/last_line.h"

namespace cadenzor::cmd {
namespace {

// Builds a ProgramEnd whose program and command are the same text, with an optional last line of
// error output.
ProgramEnd End(const char* program, int level, const char* lastLine = "") {
    return {program, program, level, lastLine};
}

// blamed is the index into commands of the program held to blame, or nullopt when the pipe
// succeeded.
struct BlameCase {
    const char* what;
    std::vector<ProgramEnd> commands;
    std::optional<std::size_t> blamed;
};

// A writer that ends by SIGPIPE (128 + SIGPIPE) is passed over when a later program failed, and so
// is one whose last line reports a broken pipe. Otherwise the earliest failure is blamed. A lone
// SIGPIPE with a clean reader is still blamed, and two SIGPIPEs in a row pass the blame on to
// index 2.
TEST(ProgramFailure, APipeBlamesTheFirstProgramThatFailedOnItsOwn) {
    const BlameCase cases[] = {
        {"all succeeded", {End("flac", 0), End("lame", 0)}, std::nullopt},
        {"the reader failed", {End("flac", 0), End("lame", 1)}, 1},
        {"a damaged source: the writer failed, the reader got nothing", {End("flac", 1), End("lame", 255)}, 0},
        {"the reader refused its options: the writer's SIGPIPE follows",
         {End("flac", 128 + SIGPIPE), End("lame", 1)}, 1},
        {"a writer that says the pipe broke", {End("flac", 1, "x.flac: ERROR: Broken pipe"), End("lame", 1)}, 1},
        {"a SIGPIPE with nothing failed after it", {End("flac", 128 + SIGPIPE), End("lame", 0)}, 0},
        {"the first of three", {End("a", 2), End("b", 128 + SIGPIPE), End("c", 3)}, 0},
        {"a broken pipe before a broken pipe", {End("a", 128 + SIGPIPE), End("b", 128 + SIGPIPE), End("c", 3)}, 2},
    };
    // what names the case that failed.
    for (const BlameCase& c : cases) EXPECT_EQ(BlamedCommand(c.commands), c.blamed) << c.what;
}

// DisplayLine turns Z: drive paths into POSIX paths wherever they begin a word, follow a quote,
// "=" or "@", or start the line. A Z: inside a word, such as xZ:\a, is left as it is, and so are
// other drive letters.
TEST(ProgramFailure, PathsReadAsTheDesktopShowsThemAndProgramsByTheFileThatRan) {
    const std::pair<const char*, const char*> lines[] = {
        {R"("lame.exe" -V2 "Z:\m\a b.wav" "Z:\o\a.mp3")", R"("lame.exe" -V2 "/m/a b.wav" "/o/a.mp3")"},
        {R"(if errorlevel 0 del Z:\m\a.wav)", R"(if errorlevel 0 del /m/a.wav)"},
        {R"(tag --out=Z:\o\x.mp3 @"Z:\t\list.txt")", R"(tag --out=/o/x.mp3 @"/t/list.txt")"},
        {R"(Z:\o\a.mp3: the output holds 0.2 s of 0.5 s)", R"(/o/a.mp3: the output holds 0.2 s of 0.5 s)"},
        {R"(echo xZ:\a C:\b "D:\c")", R"(echo xZ:\a C:\b "D:\c")"},
        {"goto error", "goto error"},
    };
    for (const auto& [line, shown] : lines) EXPECT_EQ(DisplayLine(line), shown) << line;

    // DisplayCommand drops surrounding spaces and puts the given program name in place of the
    // first word, whether that word is quoted or is a full path. An empty name keeps the first
    // word as written.
    EXPECT_EQ(DisplayCommand(R"( "flac.exe" -d -c "Z:\m\x.flac" )", "flac"), R"(flac -d -c "/m/x.flac")");
    EXPECT_EQ(DisplayCommand(R"(Z:\bin\tag.exe --fromfile "Z:\m\x.flac")", "cadenzor-tag"),
              R"(cadenzor-tag --fromfile "/m/x.flac")");
    EXPECT_EQ(DisplayCommand(R"(sh -c "exit 3")", "sh"), R"(sh -c "exit 3")");
    EXPECT_EQ(DisplayCommand(R"(del "Z:\m\x.flac")", ""), R"(del "/m/x.flac")");
}

TEST(ProgramFailure, TheReasonAndTheReportCarryTheProgramWhole) {
    // The command holds a tab. After a round trip through ProgramEndText and ReadProgramEnd the
    // tab reads back as a space, so the result is compared with flat, not with end.
    const ProgramEnd end{"flac", "flac -d -c \"/m/a\tb.flac\"", 1, "state = FLAC__STREAM_DECODER_END_OF_STREAM"};
    EXPECT_EQ(ProgramFailureReason(end), "flac failed (errorlevel 1): state = FLAC__STREAM_DECODER_END_OF_STREAM");
    // With no last line the reason ends at the errorlevel, with no colon.
    EXPECT_EQ(ProgramFailureReason({"sh", "sh", 3, ""}), "sh failed (errorlevel 3)");
    ProgramEnd flat = end;
    flat.command = "flac -d -c \"/m/a b.flac\"";
    EXPECT_EQ(ReadProgramEnd(ProgramEndText(end)), flat);
    // A default ProgramEnd survives the round trip unchanged.
    EXPECT_EQ(ReadProgramEnd(ProgramEndText({})), ProgramEnd{});
}

// Error output arrives in pieces cut anywhere; progress lines end with a
// carriage return.
TEST(LastLineTest, KeepsTheLastLineThatIsNotBlank) {
    // Progress frames separated by carriage returns, trailing spaces and blank lines are all
    // passed over. The first stream therefore keeps "state = X" with its indentation and trailing
    // spaces trimmed. Streams with only blanks, or nothing at all, keep an empty line.
    const std::pair<std::string, std::string> streams[] = {
        {"frame 1\rframe 2\r\nx.flac: ERROR while decoding\n          state = X  \n\n \n", "state = X"},
        {"first\nlast without a line end", "last without a line end"},
        {"\n \r\t\n", ""},
        {"", ""},
    };
    for (const auto& [stream, last] : streams) {
        // The stream is split at every position from 0 to its full size, so the cut falls inside
        // each line and each line end, including between \r and \n.
        for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
            LastLine line;
            line.Take(std::string_view(stream).substr(0, cut));
            line.Take(std::string_view(stream).substr(cut));
            EXPECT_EQ(line.Line(), last) << stream << " cut at " << cut;
        }
    }
    LastLine longLine;
    longLine.Take(std::string(5000, 'x') + "\n");
    // A 5000-character line is kept only up to its first 512 characters.
    EXPECT_EQ(longLine.Line().size(), 512u);
}

}  // namespace
}  // namespace cadenzor::cmd
