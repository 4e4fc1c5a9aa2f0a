#pragma once

// How far a job of file blocks has come and how long it may still take,
// from the blocks that have finished: a block's work is its source's size,
// so that a long track counts for more than a short one.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cadenzor::journal {

struct BlockWork {
    enum class State { Waiting, Running, Done, Failed };
    State state = State::Waiting;
    double weight = 1;   // the source's size, or the same for every block when one is not known
    double seconds = 0;  // how long it ran, or has run so far
};

struct JobEstimate {
    int percent = 0;                      // of the whole weight, 0 to 100
    std::optional<double> secondsLeft;  // once a block has been done, while some are left
};

// The blocks in list order, atATime of them run together. The time a unit
// of weight takes is learnt from the blocks done (a failed block ends early
// and tells nothing); the running blocks are counted with what they should
// have left, and the work left is shared among the lanes, though never
// shorter than its longest block.
JobEstimate EstimateJob(const std::vector<BlockWork>& blocks, std::size_t atATime);

// "0:07", "2:10", "1:02:03": a time as the console and the window show it.
std::string Clock(double seconds);

}  // namespace cadenzor::journal
