/*
 * Tests the lock file a job first marks as starting and then claims for its run. MarkJobStarting
 * writes "starting <time> <job>" and reports whether the lock was free, still held by a fresh
 * start mark, or held by a running claim. A start mark lapses kStartingExpiry seconds after its
 * time, or when the time given is earlier than it. ClearJobStart removes a mark only for the job
 * that wrote it, and a claim holds the lock until it is destroyed.
 */
#include "platform/posix/job_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_folder.h"

namespace cadenzor::posix {
namespace {

std::string Contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class JobLockTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    std::string lock = folder.Posix("go.lock");
};

TEST_F(JobLockTest, AStartMarkKeepsOthersOutUntilItExpires) {
    EXPECT_EQ(MarkJobStarting(lock, "first", 1000), JobLockState::Free);
    EXPECT_EQ(Contents(lock), "starting 1000 first\n");
    EXPECT_EQ(MarkJobStarting(lock, "second", 1000 + kStartingExpiry - 1), JobLockState::Starting);
    // With the mark at 1000, 1029 is still inside the expiry and 1030 is not, so the new mark
    // reads 1030.
    EXPECT_EQ(MarkJobStarting(lock, "second", 1000 + kStartingExpiry), JobLockState::Free);
    EXPECT_EQ(Contents(lock), "starting 1030 second\n");
    // A clock set back does not keep a mark alive for ever.
    EXPECT_EQ(MarkJobStarting(lock, "third", 10), JobLockState::Free);
}

TEST_F(JobLockTest, OnlyItsOwnJobTakesBackAStartMark) {
    ASSERT_EQ(MarkJobStarting(lock, "first", 1000), JobLockState::Free);
    ClearJobStart(lock, "another");
    // A clear from another job leaves the first job's mark in place.
    EXPECT_EQ(MarkJobStarting(lock, "second", 1001), JobLockState::Starting);
    ClearJobStart(lock, "first");
    EXPECT_EQ(MarkJobStarting(lock, "second", 1001), JobLockState::Free);
}

TEST_F(JobLockTest, AClaimedJobRunsAloneAndItsEndFreesTheFolder) {
    ASSERT_EQ(MarkJobStarting(lock, "job", 1000), JobLockState::Free);
    {
        std::optional<JobLockClaim> claim = JobLockClaim::Claim(lock, "job");
        ASSERT_TRUE(claim);
        EXPECT_TRUE(JobLockHeld(lock));
        EXPECT_FALSE(JobLockClaim::Claim(lock, "job")) << "a second interpreter of the same job";
        EXPECT_EQ(MarkJobStarting(lock, "next", 1001), JobLockState::Running);
    }
    // Leaving the scope destroys the claim, which frees the lock.
    EXPECT_FALSE(JobLockHeld(lock));
    EXPECT_EQ(MarkJobStarting(lock, "next", 1001), JobLockState::Free);
}

}  // namespace
}  // namespace cadenzor::posix
