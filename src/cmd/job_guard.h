#pragma once

// What the job journal lets cadenzor-cmd do for the job it was written for:
// claim the outputs a block writes, set aside those it would replace and
// bring them back when the block fails, let a block delete its source only
// when its outputs are complete and recorded as finished, and record how
// each block fared.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"
#include "platform/posix/job_lock.h"
#include "platform/posix/output_claim.h"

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

    // Before a block runs: its outputs are claimed (no other job, of any
    // data folder, writes them until the block is done), those that exist
    // already are renamed aside, its source looked at (the block may delete
    // it) and its start recorded. Nothing when the block may run, else why
    // not; a block refused touched nothing.
    std::optional<std::string> Starting(std::size_t block);
    // Adds the descriptors that hold a started block's claims, for a forked
    // process to close: the claims stay with this process alone.
    void AddClaimHandles(std::size_t block, std::vector<int>& handles) const;
    // In the block's own process, before its source is deleted: nothing when
    // the deletion may go on, else why not. Other paths are no concern.
    std::optional<std::string> RefuseDelete(std::size_t block, const std::string& posixPath) const;
    // In the block's own process, as a path is about to be deleted: when
    // it is the block's source and RefuseDelete lets it go, the block is
    // first recorded as finished, durably. From then on it is never undone.
    // Nothing when the deletion may go on, else why not.
    std::optional<std::string> Deleting(std::size_t block, const std::string& posixPath) const;
    // After a block ended. A block that succeeded is checked once more: an
    // output shorter than its source fails it (reason set, unless the caller
    // gave one: a program of the block that failed). A failed block's
    // outputs and temporaries are removed and the set-aside files restored.
    void Ended(std::size_t block, bool& failed, std::string& reason, const std::string& failingLine);
    // A block refused before it ran (its outputs could not be set aside).
    void NotStarted(std::size_t block, const std::string& reason);
    // A block stopped by an interrupt: undone as a failed one, unless its
    // own process had recorded it as finished; such a block is left as it
    // is. Whether it had.
    bool Interrupted(std::size_t block);
    // Whether the block's source is no longer there.
    bool SourceGone(std::size_t block) const;
    // The line that says how many listed files Go left out as up to date;
    // empty when it left out none.
    std::string SkippedNote() const;
    // Records the end and lets go of the lock; once.
    void JobEnded();
    // The descriptor that holds the lock, for a forked block to close; -1
    // when no lock is held.
    int LockHandle() const { return claim_ ? claim_->Handle() : -1; }

private:
    JobGuard(std::string journalPath, std::string lockPath, journal::JobPlan plan, std::size_t journalSize);
    bool Append(const std::string& line) const;
    void Undo(std::size_t block);
    // Records the block's outputs as they are now and the block as finished.
    bool RecordFinished(std::size_t block) const;
    // Lets go of a finished block: what was set aside, and its claims.
    void LetGo(std::size_t block);
    // Whether the journal's last record of the block, in this run, says
    // finished: the block's own process may have written it and been
    // killed before it could tell.
    bool FinishedInJournal(std::size_t block);

    struct Progress {
        std::vector<posix::OutputClaim> claims;
        std::vector<std::pair<std::string, std::string>> asides;  // output, where it was set aside
        std::vector<std::string> temporariesThere;                 // existed before the block: not ours
        std::optional<journal::FileState> source;                  // as the block found it: what it converts
    };

    std::string journalPath_;
    std::string lockPath_;
    journal::JobPlan plan_;
    std::vector<Progress> progress_;
    std::optional<posix::JobLockClaim> claim_;
    std::size_t journalRead_;           // bytes of the journal read so far
    journal::JournalReader appended_;  // the records this run appended
};

}  // namespace cadenzor::cmd
