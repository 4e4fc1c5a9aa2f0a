#include "journal/job_estimate.h"

#include <algorithm>
#include <cmath>

namespace cadenzor::journal {

JobEstimate EstimateJob(const std::vector<BlockWork>& blocks, std::size_t atATime) {
    using State = BlockWork::State;
    double total = 0;
    double doneWeight = 0;
    double doneSeconds = 0;
    for (const BlockWork& block : blocks) {
        total += block.weight;
        if (block.state == State::Done) {
            doneWeight += block.weight;
            doneSeconds += block.seconds;
        }
    }
    const bool learnt = doneWeight > 0;
    const double secondsPerWeight = learnt ? doneSeconds / doneWeight : 0;

    double finished = 0;  // weight, a running block's share included once the pace is known
    double work = 0;      // lane seconds still to go
    double longest = 0;
    std::size_t left = 0;
    for (const BlockWork& block : blocks) {
        if (block.state == State::Done || block.state == State::Failed) {
            finished += block.weight;
            continue;
        }
        ++left;
        const double expected = block.weight * secondsPerWeight;
        double remaining = expected;
        if (block.state == State::Running) {
            remaining = std::max(expected - block.seconds, 0.0);
            // A block that overruns its expectation is not finished yet.
            if (expected > 0) finished += block.weight * std::min(block.seconds / expected, 0.99);
        }
        work += remaining;
        longest = std::max(longest, remaining);
    }

    JobEstimate estimate;
    estimate.percent = total > 0 ? std::clamp(static_cast<int>(std::floor(100 * finished / total)), 0, 100) : 100;
    if (learnt && left > 0) {
        const double lanes = static_cast<double>(std::clamp<std::size_t>(left, 1, std::max<std::size_t>(atATime, 1)));
        estimate.secondsLeft = std::max(work / lanes, longest);
    }
    return estimate;
}

std::string Clock(double seconds) {
    const long long whole = std::llround(std::max(seconds, 0.0));
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    // Appended, not "0" + string: GCC 12 warns falsely of overlapping copies
    // in a literal put before a temporary string (-Wrestrict).
    auto twoDigits = [](long long value) {
        std::string digits = value < 10 ? "0" : "";
        return digits += std::to_string(value);
    };
    return hours > 0 ? std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(whole % 60)
                     : std::to_string(minutes) + ":" + twoDigits(whole % 60);
}

}  // namespace cadenzor::journal
