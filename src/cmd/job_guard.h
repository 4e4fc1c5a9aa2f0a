#pragma once

// What the job journal lets cadenzor-cmd do for the job it was written for:
// set aside outputs that a block would replace and bring them back when the
// block fails, let a block delete its source only when its outputs are
// complete, and record how each block fared.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"
#include "platform/posix/job_lock.h"

namespace cadenzor::cmd {

class JobGuard {
public:
    // The guard of a script, when the journal beside it was written for
    // exactly this text; nothing otherwise (a script run by hand, or a
    // journal left by another job).
    static std::unique_ptr<JobGuard> ForScript(const std::string& scriptPath, std::string_view scriptText);

    // Takes the job's lock; false when another interpreter runs a job of
    // this data folder.
    bool Claim();
    // Whether the journal names the script's blocks one by one (the Tag
    // codec's and the gain tools' single command has no plan of files).
    bool Covers(std::size_t blockCount) const { return plan_.blocks.size() == blockCount && blockCount > 0; }
    const journal::BlockPlan& Block(std::size_t block) const { return plan_.blocks[block]; }

    // Before a block runs: its outputs that exist already are renamed aside,
    // its source looked at (the block may delete it) and its start
    // recorded. Nothing when the block may run, else why not.
    std::optional<std::string> Starting(std::size_t block);
    // In the block's own process, before its source is deleted: nothing when
    // the deletion may go on, else why not. Other paths are no concern.
    std::optional<std::string> RefuseDelete(std::size_t block, const std::string& posixPath) const;
    // After a block ended. A block that succeeded is checked once more: an
    // output shorter than its source fails it (reason set). A failed block's
    // outputs and temporaries are removed and the set-aside files restored.
    void Ended(std::size_t block, bool& failed, std::string& reason, const std::string& failingLine);
    // A block refused before it ran (its outputs could not be set aside).
    void NotStarted(std::size_t block, const std::string& reason);
    // A block stopped by an interrupt: undone as a failed one.
    void Interrupted(std::size_t block);
    // The line that says how many listed files Go left out as up to date;
    // empty when it left out none.
    std::string SkippedNote() const;
    // Records the end and lets go of the lock; once.
    void JobEnded();
    // The descriptor that holds the lock, for a forked block to close; -1
    // when no lock is held.
    int LockHandle() const { return claim_ ? claim_->Handle() : -1; }

private:
    JobGuard(std::string journalPath, std::string lockPath, journal::JobPlan plan);
    void Append(const std::string& line) const;
    void Undo(std::size_t block);

    struct Progress {
        std::vector<std::pair<std::string, std::string>> asides;  // output, where it was set aside
        std::vector<std::string> temporariesThere;                 // existed before the block: not ours
        std::optional<journal::FileState> source;                  // as the block found it: what it converts
    };

    std::string journalPath_;
    std::string lockPath_;
    journal::JobPlan plan_;
    std::vector<Progress> progress_;
    std::optional<posix::JobLockClaim> claim_;
};

}  // namespace cadenzor::cmd
