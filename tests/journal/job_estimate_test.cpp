// How far a job has come and how long it may still take.

#include "journal/job_estimate.h"

#include <gtest/gtest.h>

namespace cadenzor::journal {
namespace {

using State = BlockWork::State;

// In each BlockWork the numbers act as size and seconds spent. atATime is how many blocks run at
// once. secondsLeft is empty when no Done block gives a pace or nothing is left to do.
struct EstimateCase {
    const char* what;
    std::vector<BlockWork> blocks;
    std::size_t atATime;
    int percent;
    std::optional<double> secondsLeft;
};

// The pace is seconds per unit of size over Done blocks: 10 s for 100 gives 0.1, so 300 waiting
// takes 30 s. A running block counts its share: 5 s of its expected 20 s is a quarter of 200, so
// 150 of 300 makes 50 percent. Lanes divide the work left but not below the longest block left:
// 100 s and 10 s make 110, halved to 55, raised to 100.
TEST(JobEstimateTest, LearnsThePaceFromTheBlocksDoneWeightedBySize) {
    const EstimateCase cases[] = {
        {"nothing has finished yet", {{State::Running, 100, 50}, {State::Waiting, 100, 0}}, 1, 0, std::nullopt},
        {"a failed block tells no pace", {{State::Failed, 100, 1}, {State::Waiting, 300, 0}}, 1, 25, std::nullopt},
        {"a long track counts for more", {{State::Done, 100, 10}, {State::Waiting, 300, 0}}, 1, 25, 30.0},
        {"the same count of equal tracks", {{State::Done, 100, 10}, {State::Waiting, 100, 0}}, 1, 50, 10.0},
        {"a running block has what it should have left",
         {{State::Done, 100, 10}, {State::Running, 200, 5}},
         1,
         50,
         15.0},
        {"a block running over its time is not done",
         {{State::Done, 100, 10}, {State::Running, 100, 50}},
         1,
         99,
         0.0},
        {"the lanes share the work", {{State::Done, 100, 10}, {State::Waiting, 100, 0}, {State::Waiting, 100, 0},
                                      {State::Waiting, 100, 0}, {State::Waiting, 100, 0}},
         2, 20, 20.0},
        {"never shorter than the longest block left",
         {{State::Done, 100, 10}, {State::Waiting, 1000, 0}, {State::Waiting, 100, 0}},
         2,
         8,
         100.0},
        {"more lanes than blocks left", {{State::Done, 100, 10}, {State::Waiting, 100, 0}}, 4, 50, 10.0},
        {"all finished", {{State::Done, 100, 10}, {State::Failed, 100, 1}}, 2, 100, std::nullopt},
    };
    for (const EstimateCase& c : cases) {
        const JobEstimate estimate = EstimateJob(c.blocks, c.atATime);
        EXPECT_EQ(estimate.percent, c.percent) << c.what;
        // ASSERT stops the case before an unexpectedly empty estimate is dereferenced.
        ASSERT_EQ(estimate.secondsLeft.has_value(), c.secondsLeft.has_value()) << c.what;
        if (c.secondsLeft) {
            EXPECT_DOUBLE_EQ(*estimate.secondsLeft, *c.secondsLeft) << c.what;
        }
    }
}

}  // namespace
}  // namespace cadenzor::journal
