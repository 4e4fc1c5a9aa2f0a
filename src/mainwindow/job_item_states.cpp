/*
 * Turns a job journal into what the window shows: a state per list row, the done, failed and total
 * counts, and an estimate of the time left. ProgressOf maps each planned block's state onto the
 * row its listIndex names and copies failure details from the records. While the job runs, it also
 * times each block from its records to feed the estimator. The title and count strings only read
 * the resulting JobProgress.
 */
#include "mainwindow/job_item_states.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "journal/job_estimate.h"

namespace cadenzor {

namespace {

using journal::BlockState;

ItemState FromBlock(BlockState state, bool interpreterGone) {
    switch (state) {
    case BlockState::Waiting: return ItemState::Waiting;
    // A block still marked started counts as not finished once the interpreter is gone, since
    // nothing will move it on.
    case BlockState::Started: return interpreterGone ? ItemState::NotFinished : ItemState::Converting;
    case BlockState::Finished: return ItemState::Done;
    case BlockState::Failed: return ItemState::Failed;
    case BlockState::Interrupted: return ItemState::NotFinished;
    }
    return ItemState::Waiting;
}

}  // namespace

std::string ItemStateName(ItemState state) {
    switch (state) {
    case ItemState::Waiting: return "waiting";
    case ItemState::Converting: return "converting";
    case ItemState::Done: return "done";
    case ItemState::Failed: return "failed";
    case ItemState::Skipped: return "skipped";
    case ItemState::NotFinished: return "not finished";
    }
    return {};
}

JobProgress ProgressOf(const journal::Journal& journal, std::size_t rowCount, bool interpreterGone,
                       std::int64_t nowMs, const JobShape& shape) {
    JobProgress progress;
    progress.over = journal.endedMs.has_value() || interpreterGone;
    // Rows start as skipped and only rows some block names are overwritten, so total counts blocks
    // within the list, not rows.
    progress.rows.assign(rowCount, ItemStatus{ItemState::Skipped, {}, {}});
    const std::vector<BlockState> states = journal.States();
    for (std::size_t block = 0; block < journal.plan.blocks.size(); ++block) {
        const std::size_t row = journal.plan.blocks[block].listIndex;
        if (row >= rowCount) continue;
        // Gone is passed only when the journal never recorded its end, so an ended job's
        // still-started blocks keep showing converting.
        progress.rows[row].state = FromBlock(states[block], interpreterGone && !journal.endedMs);
        ++progress.total;
        if (states[block] == BlockState::Finished) ++progress.done;
        if (states[block] == BlockState::Failed) ++progress.failed;
    }
    // The reason and command line of a failed block, from its failure record.
    for (const journal::BlockRecord& record : journal.records) {
        const std::size_t row = journal.plan.blocks[record.block].listIndex;
        // Only failure records of blocks whose overall state is still failed fill in the reason
        // and line. A later such record for the same row overwrites an earlier one.
        if (row < rowCount && record.state == BlockState::Failed && states[record.block] == BlockState::Failed) {
            progress.rows[row].reason = record.reason;
            progress.rows[row].failingLine = record.failingLine;
        }
    }
    // The time left, estimated as the console does: from the blocks done so
    // far, each weighing as much as its source, atATime of them at once.
    if (!progress.over && progress.done > 0) {
        std::vector<journal::BlockWork> work(journal.plan.blocks.size());
        std::vector<std::optional<std::int64_t>> startedMs(work.size());
        for (const journal::BlockRecord& record : journal.records) {
            journal::BlockWork& block = work[record.block];
            if (record.state == BlockState::Started) startedMs[record.block] = record.unixMs;
            // Records are walked in journal order. A started record sets the block's start, and
            // each later record measures from it. For example, a block started at 100000 ms and
            // finished at 125000 ms gives 25 seconds. A record with no start before it measures 0.
            const std::int64_t from = startedMs[record.block].value_or(record.unixMs);
            block.seconds = double(record.unixMs - from) / 1000;
            if (record.state == BlockState::Finished) block.state = journal::BlockWork::State::Done;
            if (record.state == BlockState::Failed) block.state = journal::BlockWork::State::Failed;
            if (record.state == BlockState::Started) block.state = journal::BlockWork::State::Running;
        }
        for (std::size_t block = 0; block < work.size(); ++block) {
            const std::size_t row = journal.plan.blocks[block].listIndex;
            // A row of size 0 weighs 1 so it still counts. Rows beyond the weights keep the
            // BlockWork default.
            if (row < shape.weights.size()) work[block].weight = std::max(shape.weights[row], 1.0);
            // A running block is measured up to nowMs instead, clamped at 0 if the clock reads
            // earlier than its start.
            if (work[block].state == journal::BlockWork::State::Running && startedMs[block])
                work[block].seconds = double(std::max<std::int64_t>(nowMs - *startedMs[block], 0)) / 1000;
        }
        const journal::JobEstimate estimate = journal::EstimateJob(work, shape.atATime);
        // With no estimate, leftMs stays empty and the title leaves out the time.
        if (estimate.secondsLeft) progress.leftMs = std::int64_t(*estimate.secondsLeft * 1000);
    }
    return progress;
}

std::string ProgressTitle(const std::string& caption, const JobProgress& progress) {
    std::string title = caption + " \u2014 " + std::to_string(progress.done) + " of " +
                        std::to_string(progress.total) + " done";
    if (progress.failed > 0) title += ", " + std::to_string(progress.failed) + " failed";
    if (progress.leftMs) title += ", about " + journal::Clock(double(*progress.leftMs) / 1000) + " left";
    return title;
}

std::string FinishCounts(const JobProgress& progress) {
    std::string counts = GroupedCount(progress.done) + " done";
    if (progress.failed > 0) counts += ", " + GroupedCount(progress.failed) + " failed";
    const std::size_t ended = progress.done + progress.failed;
    // Rows neither done nor failed count as not finished: total 20, done 15 and failed 2 give "15
    // done, 2 failed, 3 not finished".
    if (progress.total > ended) counts += ", " + GroupedCount(progress.total - ended) + " not finished";
    return counts;
}

std::string FinishTitle(const std::string& caption, const JobProgress& progress) {
    return caption + " \u2014 " + FinishCounts(progress);
}

}  // namespace cadenzor
