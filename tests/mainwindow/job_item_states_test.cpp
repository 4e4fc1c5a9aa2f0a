// The rules that turn a job's journal into the list's states and the
// window title's progress, on journals read from their text as the window
// reads them.

#include "mainwindow/job_item_states.h"

#include <gtest/gtest.h>

namespace cadenzor {
namespace {

using journal::BlockRecord;
using journal::BlockState;

// Three rows; Go left the middle one out as up to date.
std::string PlanText() {
    journal::JobPlan plan;
    plan.id = "job";
    plan.blocks = {{0, "Z:\\a.wav", {"Z:\\a.mp3"}, {}, false}, {2, "Z:\\c.wav", {"Z:\\c.mp3"}, {}, false}};
    plan.skipped = 1;
    plan.listed = 3;
    return journal::PlanText(plan);
}

JobProgress Progress(const std::vector<BlockRecord>& records, bool ended, bool interpreterGone,
                     std::int64_t nowMs = 0, const JobShape& shape = {}) {
    std::string text = PlanText();
    for (const BlockRecord& record : records) text += journal::RecordLine(record);
    if (ended) text += journal::EndedLine(9000);
    const std::optional<journal::Journal> read = journal::ReadJournal(text);
    EXPECT_TRUE(read);
    return ProgressOf(*read, 3, interpreterGone, nowMs, shape);
}

struct StatesCase {
    const char* name;
    std::vector<BlockRecord> records;
    bool ended;
    bool interpreterGone;
    ItemState first;
    ItemState last;
};

TEST(JobItemStatesTest, EachRowTakesItsBlocksLastState) {
    const auto started = [](std::size_t block) { return BlockRecord::Of(BlockState::Started, block, 1000); };
    const auto finished = [](std::size_t block) { return BlockRecord::Of(BlockState::Finished, block, 2000); };
    const StatesCase cases[] = {
        {"nothing run yet", {}, false, false, ItemState::Waiting, ItemState::Waiting},
        {"first running", {started(0)}, false, false, ItemState::Converting, ItemState::Waiting},
        {"first done, last running", {started(0), finished(0), started(1)}, false, false, ItemState::Done, ItemState::Converting},
        {"first failed, last done",
         {started(0), BlockRecord::Of(BlockState::Failed, 0, 1500, "why", "cmd"), started(1), finished(1)},
         true, false, ItemState::Failed, ItemState::Done},
        {"interpreter killed while converting", {started(0), finished(0), started(1)}, false, true,
         ItemState::Done, ItemState::NotFinished},
        {"interrupted on its own record", {started(0), BlockRecord::Of(BlockState::Interrupted, 0, 1500)}, true,
         false, ItemState::NotFinished, ItemState::Waiting},
        {"ended cleanly with the lock free", {started(0), finished(0), started(1), finished(1)}, true, true,
         ItemState::Done, ItemState::Done},
    };
    for (const StatesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JobProgress progress = Progress(c.records, c.ended, c.interpreterGone);
        ASSERT_EQ(progress.rows.size(), 3u);
        EXPECT_EQ(ItemStateName(progress.rows[0].state), ItemStateName(c.first));
        EXPECT_EQ(ItemStateName(progress.rows[1].state), "skipped");
        EXPECT_EQ(ItemStateName(progress.rows[2].state), ItemStateName(c.last));
        EXPECT_EQ(progress.total, 2u);
        EXPECT_EQ(progress.over, c.ended || c.interpreterGone);
    }
}

TEST(JobItemStatesTest, AFailedRowCarriesItsReasonAndCommandLine) {
    const JobProgress progress =
        Progress({BlockRecord::Of(BlockState::Started, 0, 1000),
                  BlockRecord::Of(BlockState::Failed, 0, 1500, "the output holds 0.2 s of 0.5 s", "lame a.wav")},
                 false, false);
    EXPECT_EQ(progress.rows[0].reason, "the output holds 0.2 s of 0.5 s");
    EXPECT_EQ(progress.rows[0].failingLine, "lame a.wav");
    EXPECT_TRUE(progress.rows[2].reason.empty());
}

TEST(JobItemStatesTest, TheTitleCountsDoneRowsAndTheTimeLeftAtTheRateSoFar) {
    const std::vector<BlockRecord> oneDone = {BlockRecord::Of(BlockState::Started, 0, 1000),
                                              BlockRecord::Of(BlockState::Finished, 0, 71000),
                                              BlockRecord::Of(BlockState::Started, 1, 71000)};
    // 70 s for one block of two: about 70 s for the other.
    const JobProgress running = Progress(oneDone, false, false, 71000);
    EXPECT_EQ(ProgressTitle("Cadenzor", running), "Cadenzor \u2014 1 of 2 done, about 1:10 left");
    // No estimate before any block has finished, nor once the job is over.
    EXPECT_EQ(ProgressTitle("Cadenzor", Progress({BlockRecord::Of(BlockState::Started, 0, 1000)}, false, false, 5000)),
              "Cadenzor \u2014 0 of 2 done");
    EXPECT_FALSE(Progress(oneDone, false, true, 71000).leftMs);
}

TEST(JobItemStatesTest, TheTimeLeftWeighsEachFileBySizeAndTheTitleNamesFailures) {
    const std::vector<BlockRecord> oneDone = {BlockRecord::Of(BlockState::Started, 0, 1000),
                                              BlockRecord::Of(BlockState::Finished, 0, 11000),
                                              BlockRecord::Of(BlockState::Started, 1, 11000)};
    // Row 2's source is four times row 0's: 10 s done, 40 s to go, 5 s of it
    // already run. The skipped row's size counts for nothing.
    const JobShape shape{.weights = {1000, 99999, 4000}, .atATime = 1};
    EXPECT_EQ(ProgressTitle("Cadenzor", Progress(oneDone, false, false, 16000, shape)),
              "Cadenzor \u2014 1 of 2 done, about 0:35 left");
    // A failed file is not among those done, and is named.
    const std::vector<BlockRecord> oneFailed = {BlockRecord::Of(BlockState::Started, 0, 1000),
                                                BlockRecord::Of(BlockState::Failed, 0, 2000, "why", "cmd"),
                                                BlockRecord::Of(BlockState::Started, 1, 2000)};
    EXPECT_EQ(ProgressTitle("Cadenzor", Progress(oneFailed, false, false, 3000, shape)),
              "Cadenzor \u2014 0 of 2 done, 1 failed");
}

// The title at a job's end counts what succeeded, what failed and what never
// finished, in thousands as a person reads them.
TEST(JobItemStatesTest, TheFinishCountsWhatSucceededFailedAndNeverFinished) {
    struct Case {
        std::size_t done, failed, total;
        const char* title;
    };
    const Case cases[] = {
        {1998, 2, 2000, "Cadenzor \u2014 1,998 done, 2 failed"},
        {3, 0, 3, "Cadenzor \u2014 3 done"},
        {0, 0, 2, "Cadenzor \u2014 0 done, 2 not finished"},
        {999, 1000, 1234567, "Cadenzor \u2014 999 done, 1,000 failed, 1,232,568 not finished"},
    };
    for (const Case& c : cases) {
        JobProgress progress;
        progress.done = c.done;
        progress.failed = c.failed;
        progress.total = c.total;
        progress.over = true;
        EXPECT_EQ(FinishTitle("Cadenzor", progress), c.title);
    }
    // From a journal: the killed interpreter's job, one row done and one
    // that will never finish.
    const JobProgress killed = Progress({BlockRecord::Of(BlockState::Started, 0, 1000),
                                         BlockRecord::Of(BlockState::Finished, 0, 2000),
                                         BlockRecord::Of(BlockState::Started, 1, 2000)},
                                        false, true);
    EXPECT_EQ(FinishTitle("Cadenzor", killed), "Cadenzor \u2014 1 done, 1 not finished");
}

}  // namespace
}  // namespace cadenzor
