// The text of the live status below a job's log, and of the title.

#include "cmd/status_area.h"

#include <gtest/gtest.h>

#include "cmd/status_terminal.h"

namespace cadenzor::cmd {
namespace {

// A job of 20 blocks with 7 done, 1 failed and two running. Its elapsed 62 seconds reads 1:02, and
// its 130 seconds left read 2:10. Each running block gives its number, its source name and its
// seconds so far.
JobStatus TwentyBlocks() {
    JobStatus status;
    status.codec = "LAME";
    status.total = 20;
    status.done = 7;
    status.failed = 1;
    status.running = {{8, "Track 08.wav", 5}, {9, "Track 09.wav", 62}};
    status.elapsed = 62;
    status.percent = 35;
    status.secondsLeft = 130;
    return status;
}

// The counts line of TwentyBlocks with that many running.
std::string CountsWith(std::size_t running) {
    // The parts of the counts line are joined by a separator character plus spaces, written here
    // as its bytes.
    return "7 of 20 done \xC2\xB7 1 failed \xC2\xB7 " + std::to_string(running) +
           " running \xC2\xB7 1:02 elapsed \xC2\xB7 about 2:10 left";
}

const std::string kCounts = CountsWith(2);

// blockLines is how many lines precede the counts line, and width caps each line in characters.
struct LinesCase {
    const char* what;
    std::vector<RunningBlock> running;
    std::size_t blockLines;
    std::size_t width;
    std::vector<std::string> lines;  // the counts line last
};

// Missing blocks leave empty lines, so the count of lines stays blockLines + 1. When there are
// more blocks than lines, the last block line becomes "+N more" for the blocks not shown. With
// five blocks and three lines, two are shown and "+3 more" covers the rest. With one line, "+5
// more" covers all five.
TEST(StatusAreaTest, OneLinePerRunningBlockThenTheCounts) {
    const std::vector<RunningBlock> five = {{3, "c.wav", 1}, {4, "d.wav", 2}, {5, "e.wav", 3}, {6, "f.wav", 4},
                                            {7, "g.wav", 5}};
    // At width 20, "12 · Track 0… · 0:05" is exactly 20 characters: the name is cut and marked,
    // while the number and time stay whole. The counts line is simply cut at 20. At width 8 the
    // name is dropped and even the time is cut.
    const LinesCase cases[] = {
        {"as many lines as blocks",
         {{8, "Track 08.wav", 5}, {9, "Track 09.wav", 62}},
         2,
         200,
         {"8 \xC2\xB7 Track 08.wav \xC2\xB7 0:05", "9 \xC2\xB7 Track 09.wav \xC2\xB7 1:02", kCounts}},
        {"fewer blocks than lines", {{8, "a.wav", 5}}, 3, 200,
         {"8 \xC2\xB7 a.wav \xC2\xB7 0:05", "", "", CountsWith(1)}},
        {"too many blocks", five, 3, 200,
         {"3 \xC2\xB7 c.wav \xC2\xB7 0:01", "4 \xC2\xB7 d.wav \xC2\xB7 0:02", "+3 more", CountsWith(5)}},
        {"one line for many", five, 1, 200, {"+5 more", CountsWith(5)}},
        {"no source known", {{12, "", 42}}, 1, 200, {"12 \xC2\xB7 0:42", CountsWith(1)}},
        {"a long name is shortened, not the number or the time",
         {{12, "Track 03 - Song.wav", 5}},
         1,
         20,
         {"12 \xC2\xB7 Track 0\xE2\x80\xA6 \xC2\xB7 0:05", "7 of 20 done \xC2\xB7 1 fai"}},
        {"characters, not bytes",
         {{1, "\xC4\x8C" "ajkovskij.flac", 5}},
         1,
         16,
         {"1 \xC2\xB7 \xC4\x8C" "ajk\xE2\x80\xA6 \xC2\xB7 0:05", "7 of 20 done \xC2\xB7 1"}},
        {"too narrow for a name", {{12, "a.wav", 5}}, 1, 8, {"12 \xC2\xB7 0:0", "7 of 20 "}},
    };
    for (const LinesCase& c : cases) {
        JobStatus status = TwentyBlocks();
        status.running = c.running;
        EXPECT_EQ(StatusLines(status, c.blockLines, c.width), c.lines) << c.what;
    }
}

// failed, running and secondsLeft replace those of TwentyBlocks, and counts and title are the
// expected texts.
struct CountsCase {
    const char* what;
    std::size_t failed;
    std::size_t running;
    std::optional<double> secondsLeft;
    std::string counts;
    std::string title;
};

// The counts line leaves out the failed part at 0 failures, the running part when none run, and
// the estimate when there is none. The title never shows running or elapsed time. Without a codec,
// the title starts at the percentage.
TEST(StatusAreaTest, TheCountsAndTheTitleNameOnlyWhatThereIs) {
    const CountsCase cases[] = {
        {"everything", 1, 2, 130, kCounts, "LAME: 35% \xC2\xB7 7 of 20 done, 1 failed \xC2\xB7 about 2:10 left"},
        {"no failure, no estimate yet", 0, 1, std::nullopt, "7 of 20 done \xC2\xB7 1 running \xC2\xB7 1:02 elapsed",
         "LAME: 35% \xC2\xB7 7 of 20 done"},
        {"nothing running", 2, 0, 3723, "7 of 20 done \xC2\xB7 2 failed \xC2\xB7 1:02 elapsed \xC2\xB7 about 1:02:03 left",
         "LAME: 35% \xC2\xB7 7 of 20 done, 2 failed \xC2\xB7 about 1:02:03 left"},
    };
    for (const CountsCase& c : cases) {
        JobStatus status = TwentyBlocks();
        status.failed = c.failed;
        status.running.resize(c.running);
        status.secondsLeft = c.secondsLeft;
        EXPECT_EQ(StatusLines(status, 2, 200).back(), c.counts) << c.what;
        EXPECT_EQ(TitleText(status), c.title) << c.what;
    }
    JobStatus untitled = TwentyBlocks();
    untitled.codec.clear();
    EXPECT_EQ(TitleText(untitled), "35% \xC2\xB7 7 of 20 done, 1 failed \xC2\xB7 about 2:10 left");
}

// Clock rounds to the nearest second, so 59.6 reads 1:00 and 3599.4 reads 59:59. Hours appear only
// from 3600 seconds on, and negative times read 0:00.
TEST(StatusAreaTest, ClockAndAreaHeight) {
    const std::pair<double, const char*> clocks[] = {
        {0, "0:00"}, {59.6, "1:00"}, {62, "1:02"}, {130, "2:10"}, {3599.4, "59:59"}, {3723, "1:02:03"}, {-3, "0:00"}};
    for (const auto& [seconds, text] : clocks) EXPECT_EQ(Clock(seconds), text) << seconds;
    // A third of the terminal at most, one line at least, never more than run.
    EXPECT_EQ(BlockLines(1, 24), 1u);
    // BlockLines(running, height) gives min(running, height / 3), but at least 1. For example, 64
    // running on 24 lines gives 8, and 4 running on 2 lines gives 1.
    EXPECT_EQ(BlockLines(4, 24), 4u);
    EXPECT_EQ(BlockLines(64, 24), 8u);
    EXPECT_EQ(BlockLines(4, 2), 1u);
}

// atATime is how many blocks may run at once, and running is how many are running now.
struct SizeCase {
    std::size_t height, width, atATime, running;
    std::size_t rows;                // 0: no area, plain output
    std::vector<std::string> lines;  // drawn when there is an area
};

// Any terminal, from 0 x 0 up, with any number running: an area only where
// a log still fits above it and a line has a character before the last
// column, and lines that fit it; the status never fails for want of room.
TEST(StatusAreaTest, EveryTerminalSizeGetsAnAreaThatFitsOrNone) {
    // Numbers under 10 are padded to two digits, giving "Track 08.wav".
    const auto track = [](std::size_t number) {
        return "Track " + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".wav";
    };
    const auto block = [&](std::size_t number) {
        return std::to_string(number) + " \xC2\xB7 " + track(number) + " \xC2\xB7 0:05";
    };
    const std::string idle = "7 of 20 done \xC2\xB7 1 failed \xC2\xB7 1:02 elapsed \xC2\xB7 about 2:10 left";
    // A height of 3 gets no area, while a height of 4 gets two rows, so two running blocks show as
    // "+2 more". Width 1 gets none, and width 2 gives lines of one character, since lines stop a
    // column short. At 24 by 80 with up to 64 at once, BlockLines(64, 24) is 8, so seven blocks,
    // "+5 more" and the counts fill 9 rows.
    const SizeCase cases[] = {
        {0, 0, 2, 2, 0, {}},
        {1, 1, 2, 2, 0, {}},
        {3, 80, 2, 2, 0, {}},
        {3, 80, 1, 0, 0, {}},
        {4, 80, 2, 2, 2, {"+2 more", CountsWith(2)}},
        {4, 80, 2, 1, 2, {block(8), CountsWith(1)}},
        {4, 80, 2, 0, 2, {"", idle}},
        {6, 80, 2, 2, 3, {block(8), block(9), CountsWith(2)}},
        {24, 1, 2, 2, 0, {}},
        {24, 2, 2, 2, 3, {"8", "9", "7"}},
        {24, 12, 2, 2, 3, {"8 \xC2\xB7 0:05", "9 \xC2\xB7 0:05", "7 of 20 don"}},
        {24, 16, 2, 1, 3, {"8 \xC2\xB7 Tra\xE2\x80\xA6 \xC2\xB7 0:05", "", "7 of 20 done \xC2\xB7 "}},
        {24, 80, 64, 12, 9,
         {block(8), block(9), block(10), block(11), block(12), block(13), block(14), "+5 more", CountsWith(12)}},
        {65535, 65535, 1, 3, 2, {"+3 more", CountsWith(3)}},
    };
    for (const SizeCase& c : cases) {
        const std::string what = std::to_string(c.height) + " x " + std::to_string(c.width) + ", " +
                                 std::to_string(c.running) + " running";
        // BlockLines is passed in as the function that sizes the block part of the area.
        const AreaLayout layout = LayOutArea(c.atATime, c.height, c.width, BlockLines);
        EXPECT_EQ(layout.rows, c.rows) << what;
        JobStatus status = TwentyBlocks();
        status.running.clear();
        for (std::size_t i = 0; i < c.running; ++i) status.running.push_back({8 + i, track(8 + i), 5});
        // What the console asks for on every redraw, an area or not.
        const std::vector<std::string> lines = StatusLines(status, layout.BlockLines(), layout.lineWidth);
        // Even with no area, StatusLines must return BlockLines() + 1 lines of the layout's width
        // without failing.
        ASSERT_EQ(lines.size(), layout.BlockLines() + 1) << what;
        if (layout.rows > 0) {
            EXPECT_EQ(lines, c.lines) << what;
        }
    }
}

}  // namespace
}  // namespace cadenzor::cmd
