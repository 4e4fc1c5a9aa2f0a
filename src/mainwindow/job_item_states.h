#pragma once

// What the file list shows of a running job: each row's state, and the
// window title's progress, read from the job's journal. Pure, so that the
// rules are tested without a display.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"

namespace cadenzor {

enum class ItemState { Waiting, Converting, Done, Failed, Skipped, NotFinished };

// The word the list shows, and its accessible text.
std::string ItemStateName(ItemState state);

struct ItemStatus {
    ItemState state = ItemState::Waiting;
    std::string reason;       // failed only
    std::string failingLine;  // failed only
};

struct JobProgress {
    std::vector<ItemStatus> rows;  // one per list row
    std::size_t done = 0;          // rows the job converted
    std::size_t failed = 0;        // rows whose block failed
    std::size_t total = 0;         // rows the job converts (skipped ones not counted)
    bool over = false;             // ended, or its interpreter let go of the lock without ending it
    std::optional<std::int64_t> leftMs;  // once a block has finished, while running
};

// What the time left is estimated from: each list row's source size (a
// row without one weighs the same as the others) and how many files the
// job runs at a time.
struct JobShape {
    std::vector<double> weights;
    std::size_t atATime = 1;
};

// The states of a list of rowCount rows; a row no block converts was left
// out as up to date. interpreterGone: the lock was held and is free again,
// so a block still started will never finish.
JobProgress ProgressOf(const journal::Journal& journal, std::size_t rowCount, bool interpreterGone,
                       std::int64_t nowMs, const JobShape& shape = {});

// "Cadenzor — 7 of 20 done, about 2:10 left"; done counts the rows that
// succeeded, as the console does: "Cadenzor — 6 of 20 done, 1 failed, …".
std::string ProgressTitle(const std::string& caption, const JobProgress& progress);

// How an ended job fared, done counting what succeeded: "1,998 done, 2
// failed", and what never finished ("…, 3 not finished") when the console
// was closed or interrupted before the end.
std::string FinishCounts(const JobProgress& progress);
// "Cadenzor — 1,998 done, 2 failed".
std::string FinishTitle(const std::string& caption, const JobProgress& progress);

}  // namespace cadenzor
