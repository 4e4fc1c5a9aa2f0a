#include "mainwindow/job_item_states.h"

#include <algorithm>

namespace cadenzor {

namespace {

using journal::BlockState;

ItemState FromBlock(BlockState state, bool interpreterGone) {
    switch (state) {
    case BlockState::Waiting: return ItemState::Waiting;
    case BlockState::Started: return interpreterGone ? ItemState::NotFinished : ItemState::Converting;
    case BlockState::Finished: return ItemState::Done;
    case BlockState::Failed: return ItemState::Failed;
    case BlockState::Interrupted: return ItemState::NotFinished;
    }
    return ItemState::Waiting;
}

// "2:10", "1:02:03".
std::string Clock(std::int64_t ms) {
    const std::int64_t seconds = (ms + 999) / 1000;
    auto two = [](std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds % 60);
    return std::to_string(minutes) + ":" + two(seconds % 60);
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
                       std::int64_t nowMs) {
    JobProgress progress;
    progress.over = journal.endedMs.has_value() || interpreterGone;
    progress.rows.assign(rowCount, ItemStatus{ItemState::Skipped, {}, {}});
    const std::vector<BlockState> states = journal.States();
    for (std::size_t block = 0; block < journal.plan.blocks.size(); ++block) {
        const std::size_t row = journal.plan.blocks[block].listIndex;
        if (row >= rowCount) continue;
        progress.rows[row].state = FromBlock(states[block], interpreterGone && !journal.endedMs);
        ++progress.total;
        if (states[block] == BlockState::Finished) ++progress.done;
    }
    // The reason and command line of a failed block, from its failure record.
    for (const journal::BlockRecord& record : journal.records) {
        const std::size_t row = journal.plan.blocks[record.block].listIndex;
        if (row < rowCount && record.state == BlockState::Failed && states[record.block] == BlockState::Failed) {
            progress.rows[row].reason = record.reason;
            progress.rows[row].failingLine = record.failingLine;
        }
    }
    // The time left at the rate the job has finished blocks so far, which
    // takes in however many run at a time.
    std::optional<std::int64_t> firstStart;
    for (const journal::BlockRecord& record : journal.records)
        if (record.state == BlockState::Started) firstStart = std::min(firstStart.value_or(record.unixMs), record.unixMs);
    if (!progress.over && firstStart && progress.done > 0 && nowMs >= *firstStart) {
        const std::int64_t elapsed = nowMs - *firstStart;
        progress.leftMs = elapsed * std::int64_t(progress.total - progress.done) / std::int64_t(progress.done);
    }
    return progress;
}

std::string ProgressTitle(const std::string& caption, const JobProgress& progress) {
    std::string title = caption + " \u2014 " + std::to_string(progress.done) + " of " +
                        std::to_string(progress.total) + " done";
    if (progress.leftMs) title += ", about " + Clock(*progress.leftMs) + " left";
    return title;
}

}  // namespace cadenzor
