/*
 * Tests OutputClaim::Take, which guards an output file by holding a lock on a hidden
 * ".<name>.cadenzor-claim" file beside it, and on failure puts the reason in its second argument.
 * A claim keeps out this process and other processes alike, even those of another user. Releasing
 * it deletes the claim file, and a claim file left behind without a lock is taken over. A symbolic
 * link, pipe or folder found at the claim's name is refused and left as it was.
 */
#include "platform/posix/output_claim.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "temp_folder.h"

namespace cadenzor::posix {
namespace {

namespace fs = std::filesystem;

// Runs a real program, the way another job's or another user's process
// would; its exit status.
int RunProgram(const std::string& command) {
    const int status = std::system(command.c_str());
    // A program killed by a signal gives -1, which none of the expected exit codes here match.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OutputClaimTest : public ::testing::Test {
protected:
    // The folder is opened to everyone so that the unprivileged user below can reach the claim
    // file.
    void SetUp() override { fs::permissions(folder.Posix(), fs::perms::all); }

    testing::TempFolder folder;
    std::string output = folder.Posix("Track01.mp3");
    std::string claimFile = folder.Posix(".Track01.mp3.cadenzor-claim");
};

TEST_F(OutputClaimTest, KeepsEveryOtherWriterOutUntilItIsReleased) {
    std::string why;
    {
        // The claim is taken under a private umask; the check as the nobody user below then shows
        // the claim file can still be opened by another user.
        const mode_t umaskBefore = umask(077);
        std::optional<OutputClaim> claim = OutputClaim::Take(output, why);
        umask(umaskBefore);
        ASSERT_TRUE(claim) << why;
        // Even this same process cannot claim the output a second time while the first claim
        // lives.
        EXPECT_FALSE(OutputClaim::Take(output, why));
        EXPECT_EQ(why, "is being written by another job");
        // Another process, and another user despite a private umask, find
        // it held.
        EXPECT_EQ(RunProgram("flock -n '" + claimFile + "' true"), 1);
        // (flock exits 1 for a lock held, 66 for a file it cannot open.)
        if (geteuid() == 0) {
            // Only root can run flock as another user, so this check is skipped otherwise.
            EXPECT_EQ(RunProgram("runuser -u nobody -- flock -n '" + claimFile + "' true"), 1);
        }
        EXPECT_FALSE(fs::exists(output)) << "a claim writes nothing under the output's name";
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(claimFile))) << "a released claim leaves nothing behind";
    EXPECT_TRUE(OutputClaim::Take(output, why)) << why;
}

TEST_F(OutputClaimTest, AClaimFileLeftByAKilledJobIsTakenOver) {
    // An unlocked claim file stands for a job that was killed before it released its claim.
    folder.Write(".Track01.mp3.cadenzor-claim", "");
    std::string why;
    EXPECT_TRUE(OutputClaim::Take(output, why)) << why;
}

// What another user may plant at the claim's name: refused, without
// following it, waiting on it or changing it.
struct PlantedCase {
    const char* name;
    std::function<void(const std::string& at, const std::string& target)> plant;
    const char* why;
};

class PlantedClaimTest : public OutputClaimTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedClaimTest, IsRefusedAndLeftAlone) {
    // The target does not exist; a claim that followed the planted entry would create it.
    const std::string target = folder.Posix("victim");
    GetParam().plant(claimFile, target);
    std::string why;
    EXPECT_FALSE(OutputClaim::Take(output, why));
    EXPECT_EQ(why, "cannot be claimed: " + claimFile + GetParam().why);
    EXPECT_FALSE(fs::exists(target)) << "the claim followed what was planted";
    // symlink_status looks at the planted entry itself, so a dangling link still counts as left
    // alone.
    EXPECT_TRUE(fs::exists(fs::symlink_status(claimFile)));
}

INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedClaimTest,
    ::testing::Values(
        PlantedCase{"symlink", [](const std::string& at, const std::string& target) { fs::create_symlink(target, at); },
                    " is a symbolic link"},
        PlantedCase{"fifo", [](const std::string& at, const std::string&) { mkfifo(at.c_str(), 0666); },
                    " is not a plain file"},
        PlantedCase{"folder", [](const std::string& at, const std::string&) { fs::create_directory(at); },
                    " is not a plain file"}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cadenzor::posix
