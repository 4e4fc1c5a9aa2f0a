/*
 * Guards a journaled job's blocks. ForScript loads the journal only when its digest matches the
 * script. Starting claims a block's outputs, renames existing ones aside and records the start.
 * Deleting records the block as finished before its source goes. Ended and Interrupted then either
 * keep the results, where LetGo discards the asides, or undo them, where Undo restores the asides.
 * Records are appended and synced one open at a time, and FinishedInJournal reads only the bytes
 * past journalRead_, so it sees what this run, the block's own process included, appended.
 */
#include "cmd/job_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "audiolength/audio_length.h"
#include "base/text_helpers.h"
#include "cmd/process_launch.h"
#include "cmd/source_checksums.h"
#include "platform/display_path.h"
#include "platform/posix/debian_programs.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

// Milliseconds since the Unix epoch: the time stamp given to the journal's records.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A path that does not map is used as written.
std::string Posix(const std::string& windowsPath) { return posix::ToPosixPath(windowsPath).value_or(windowsPath); }

// nullopt only when the file cannot be opened; a read that stops early returns the text gathered
// so far.
std::optional<std::string> ReadWhole(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    return text;
}

// lstat, so a symbolic link counts as there even when its target is missing.
bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Follows links, unlike Exists. The time folds into nanoseconds: 5 s and 250 ns give 5000000250.
std::optional<journal::FileState> Stat(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    const std::int64_t mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return journal::FileState{{static_cast<std::uint64_t>(info.st_size), mtimeNs},
                              static_cast<std::uint64_t>(info.st_ino)};
}

// Same device and inode, so different spellings, hard links or symbolic links to one file match;
// false when either cannot be stat'ed.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Where an output waits while its block writes a new one: a hidden name in
// its own folder, so that the rename never crosses file systems.
std::string AsidePath(const std::string& path, const std::string& jobId) {
    return posix::HiddenBeside(path, ".cadenzor-aside-" + jobId);
}

// A plan of as many blocks as the job has and nothing else: enough to read
// the records appended to its journal.
journal::JobPlan BlocksOnly(std::size_t blocks) {
    journal::JobPlan plan;
    plan.blocks.resize(blocks);
    return plan;
}

}  // namespace

// nullptr when the journal is missing, unreadable, unplanned or written for other text.
std::unique_ptr<JobGuard> JobGuard::ForScript(const std::string& scriptPath, std::string_view scriptText) {
    const std::string journalPath = journal::JournalPathFor(scriptPath);
    const std::optional<std::string> text = ReadWhole(journalPath);
    if (!text) return nullptr;
    std::optional<journal::Journal> read = journal::ReadJournal(*text);
    // A journal that records an earlier run of the same script still holds:
    // the script runs again under its rules, and its lock.
    if (!read || !read->planned || read->plan.scriptDigest != journal::ScriptDigest(scriptText))
        return nullptr;
    // The journal's current size lets later reads skip the earlier run's records.
    return std::unique_ptr<JobGuard>(
        new JobGuard(journalPath, journal::LockPathFor(scriptPath), std::move(read->plan), text->size()));
}

// Records of an earlier run of the script lie before journalSize: only
// what this run appends tells how its blocks fared.
JobGuard::JobGuard(std::string journalPath, std::string lockPath, journal::JobPlan plan, std::size_t journalSize)
    : journalPath_(std::move(journalPath)),
      lockPath_(std::move(lockPath)),
      plan_(std::move(plan)),
      progress_(plan_.blocks.size()),
      journalRead_(journalSize),
      appended_(BlocksOnly(plan_.blocks.size())) {}

// On false claim_ stays empty: LockHandle is -1 and JobEnded writes nothing.
bool JobGuard::Claim() {
    std::optional<posix::JobLockClaim> claim = posix::JobLockClaim::Claim(lockPath_, plan_.id);
    if (!claim) return false;
    claim_.emplace(std::move(*claim));
    return true;
}

// Opened per record with O_APPEND, so each write lands at the current end whichever process makes
// it. A short write or failed fdatasync gives false.
bool JobGuard::Append(const std::string& line) const {
    const int fd = open(journalPath_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fdatasync(fd) == 0;
    close(fd);
    return written;
}

std::optional<std::string> JobGuard::Starting(std::size_t block) {
    Progress& progress = progress_[block];
    // Leftovers of an earlier attempt at this block are dropped first.
    progress = {};
    // Claimed before anything is touched: a block refused here leaves
    // another job's output, half written or not, exactly as it is.
    for (const std::string& output : plan_.blocks[block].outputs) {
        std::string why;
        std::optional<posix::OutputClaim> claim = posix::OutputClaim::Take(Posix(output), why);
        if (!claim) {
            // Resetting drops the claims already taken, before any output was renamed.
            progress = {};
            return output + " " + why;
        }
        progress.claims.push_back(std::move(*claim));
    }
    // An existing x.mp3 moves to a hidden name beside it carrying the job id; Undo renames it
    // back, LetGo removes it.
    for (const std::string& output : plan_.blocks[block].outputs) {
        const std::string path = Posix(output);
        if (!Exists(path)) continue;
        const std::string aside = AsidePath(path, plan_.id);
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            // The block has not run: only what was set aside goes back.
            for (const auto& [original, setAside] : progress.asides) std::rename(setAside.c_str(), original.c_str());
            progress = {};
            return "the existing output " + DisplayPath(output) + " could not be set aside";
        }
        progress.asides.emplace_back(path, aside);
    }
    // Temporaries already there belong to someone else; Undo leaves them.
    for (const std::string& temporary : plan_.blocks[block].temporaries) {
        if (Exists(Posix(temporary))) progress.temporariesThere.push_back(Posix(temporary));
    }
    // The source as found before the block runs; RecordFinished writes it as what the outputs were
    // made from. nullopt when it cannot be stat'ed.
    progress.source = Stat(Posix(plan_.blocks[block].source));
    // The result is not checked: the block runs even when its start goes unrecorded.
    Append(journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Started, block, NowMs())));
    return std::nullopt;
}

// Only the block's own source is guarded. Deleting it is refused when the plan names no output,
// any output is incomplete, or ChecksumRefusal objects.
std::optional<std::string> JobGuard::RefuseDelete(std::size_t block, const std::string& posixPath) const {
    const journal::BlockPlan& plan = plan_.blocks[block];
    const std::string source = Posix(plan.source);
    if (!SameFile(posixPath, source)) return std::nullopt;
    if (plan.outputs.empty()) return "the block names no output to check";
    for (const std::string& output : plan.outputs) {
        std::string why;
        if (!audiolength::OutputComplete(source, Posix(output), why)) return DisplayPath(output) + ": " + why;
    }
    return ChecksumRefusal(source);
}

std::optional<std::string> JobGuard::Deleting(std::size_t block, const std::string& posixPath) const {
    if (std::optional<std::string> refusal = RefuseDelete(block, posixPath)) return refusal;
    // Checked again because RefuseDelete returns nothing both for other paths and for an allowed
    // deletion; only the source is recorded as finished.
    if (!SameFile(posixPath, Posix(plan_.blocks[block].source))) return std::nullopt;
    if (!RecordFinished(block)) return "the journal could not record the block as finished";
    return std::nullopt;
}

void JobGuard::AddClaimHandles(std::size_t block, std::vector<int>& handles) const {
    for (const posix::OutputClaim& claim : progress_[block].claims) handles.push_back(claim.Handle());
}

void JobGuard::Ended(std::size_t block, bool& failed, std::string& reason, const std::string& failingLine) {
    // Finished before its source was deleted: whatever came after, that
    // stands.
    if (FinishedInJournal(block)) {
        LetGo(block);
        return;
    }
    const journal::BlockPlan& plan = plan_.blocks[block];
    const std::string source = Posix(plan.source);
    // A source that is gone was deleted after its outputs passed the same check.
    if (!failed && Exists(source)) {
        for (const std::string& output : plan.outputs) {
            const std::string path = Posix(output);
            std::string why;
            if (!Exists(path)) {
                why = "it was not written";
            } else if (audiolength::DeclaredLength(source) && !audiolength::OutputComplete(source, path, why)) {
            } else {
                continue;
            }
            // The first bad output decides; the rest are not looked at.
            failed = true;
            // A program that failed on its own has given the reason already.
            if (reason.empty()) reason = DisplayPath(output) + ": " + why;
            break;
        }
    }
    // Undone before the Failed record, which carries the reason and the line that failed.
    if (failed) {
        Undo(block);
        Append(journal::RecordLine(
            journal::BlockRecord::Of(journal::BlockState::Failed, block, NowMs(), reason, failingLine)));
        return;
    }
    // The Finished record's write result is not checked; the asides are discarded either way.
    RecordFinished(block);
    LetGo(block);
}

bool JobGuard::RecordFinished(std::size_t block) const {
    const journal::BlockPlan& plan = plan_.blocks[block];
    // What the outputs are now, so that a later job can tell they are still
    // as this one left them, and what they were made from.
    std::optional<journal::MadeFrom> madeFrom;
    // madeFrom only when the source was stat'ed at Starting and the plan has a command.
    if (progress_[block].source && !plan.command.empty())
        madeFrom = journal::MadeFrom{plan.source, *progress_[block].source, plan.command};
    std::string lines;
    for (const std::string& output : plan.outputs) {
        // An output that cannot be stat'ed now gets no wrote line.
        if (const std::optional<journal::FileState> state = Stat(Posix(output)))
            lines += journal::WroteLine(block, {output, state->stamp, madeFrom});
    }
    // The wrote lines and the Finished record go out in a single append.
    return Append(lines + journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Finished, block, NowMs())));
}

void JobGuard::LetGo(std::size_t block) {
    // Resetting progress also drops the block's claims.
    for (const auto& [output, aside] : progress_[block].asides) std::remove(aside.c_str());
    progress_[block] = {};
}

bool JobGuard::FinishedInJournal(std::size_t block) {
    // pread from journalRead_ to the end feeds only new bytes to appended_; if the journal cannot
    // be opened, the records read before still decide.
    const int fd = open(journalPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(journalRead_))) > 0) {
            appended_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            journalRead_ += static_cast<std::size_t>(got);
        }
        close(fd);
    }
    // The latest records are the running blocks': the search back is short.
    const std::vector<journal::BlockRecord>& records = appended_.Read().records;
    // Newest first: Started, Finished, then Started again for block 2 finds that last Started and
    // gives false.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->block == block) return record->state == journal::BlockState::Finished;
    }
    return false;
}

void JobGuard::NotStarted(std::size_t block, const std::string& reason) {
    // No Undo: a refused block touched nothing.
    Append(journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Failed, block, NowMs(), reason)));
}

bool JobGuard::Interrupted(std::size_t block) {
    if (FinishedInJournal(block)) {
        LetGo(block);
        return true;
    }
    Undo(block);
    Append(journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Interrupted, block, NowMs())));
    return false;
}

bool JobGuard::SourceGone(std::size_t block) const { return !Exists(Posix(plan_.blocks[block].source)); }

void JobGuard::Undo(std::size_t block) {
    const journal::BlockPlan& plan = plan_.blocks[block];
    Progress& progress = progress_[block];
    // Every planned output is removed, whether or not the block wrote it, before the originals are
    // renamed back.
    for (const std::string& output : plan.outputs) std::remove(Posix(output).c_str());
    for (const std::string& temporary : plan.temporaries) {
        const std::string path = Posix(temporary);
        bool there = false;
        // A plain linear search of the temporaries noted at Starting.
        for (const std::string& before : progress.temporariesThere) there = there || before == path;
        if (!there) std::remove(path.c_str());
    }
    for (const auto& [output, aside] : progress.asides) std::rename(aside.c_str(), output.c_str());
    progress = {};
}

std::string JobGuard::SkippedNote() const {
    // With 3 of 10 listed files skipped: "Skipping 3 of 10 files: their output is up to date."
    if (plan_.skipped == 0) return {};
    return "Skipping " + std::to_string(plan_.skipped) + " of " + std::to_string(plan_.listed) +
           " files: their output is up to date.\n";
}

void JobGuard::JobEnded() {
    // Without a held lock nothing is written; resetting claim_ makes a second call do nothing.
    if (!claim_) return;
    Append(journal::EndedLine(NowMs()));
    claim_.reset();
}

}  // namespace cadenzor::cmd
