#include "mainwindow/job_watcher.h"

#include "platform/posix/job_lock.h"
#include "platform/posix/read_only_file.h"

namespace cadenzor {

namespace {

constexpr int kPollMs = 500;
// A job's blocks append to the journal in bursts; one read a little after
// the first change of a burst takes in all of it.
constexpr int kSettleMs = 100;

}  // namespace

JobWatcher::JobWatcher(QObject* parent) : QObject(parent), files_(this), poll_(this), settle_(this) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &JobWatcher::Read);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &JobWatcher::Read);
    connect(&files_, &QFileSystemWatcher::fileChanged, this, [this] {
        if (!settle_.isActive()) settle_.start();
    });
}

void JobWatcher::Watch(const std::string& journalPath, const std::string& lockPath, journal::JobPlan plan,
                       std::size_t planBytes) {
    Stop();
    journalPath_ = journalPath;
    lockPath_ = lockPath;
    jobId_ = plan.id;
    head_ = journal::JournalHead(jobId_);
    reader_.emplace(std::move(plan));
    // The file Go has just written; one already shorter than Go's part is
    // not it, and is read whole.
    readFile_.reset();
    readBytes_ = planBytes;
    if (const auto facts = posix::ReadOnlyFile(journalPath_).Look(); facts && facts->length >= planBytes)
        readFile_ = facts->id;
    lockSeenHeld_ = false;
    interpreterGone_ = false;
    files_.addPath(QString::fromUtf8(journalPath_.data(), qsizetype(journalPath_.size())));
    poll_.start();
    // The plan's states are shown at once, whether or not the journal could be read.
    if (!Read()) emit Changed();
}

void JobWatcher::Stop() {
    poll_.stop();
    settle_.stop();
    if (!files_.files().isEmpty()) files_.removePaths(files_.files());
    jobId_.clear();
}

bool JobWatcher::Read() {
    if (!Watching()) return false;
    // The lock is looked at before the journal, so that a job that ended
    // in between is read with its end record, not taken as killed.
    const bool held = posix::JobLockHeld(lockPath_);
    if (!ReadAppended()) return false;
    const journal::Journal& read = reader_->Read();
    lockSeenHeld_ = lockSeenHeld_ || held;
    // Records are written only by an interpreter that claimed the job.
    interpreterGone_ = !held && (lockSeenHeld_ || !read.records.empty()) && !read.endedMs;
    if (read.endedMs || interpreterGone_) Stop();
    emit Changed();
    return true;
}

// Records are only ever appended (cadenzor-cmd opens the journal with
// O_APPEND), so the bytes after those read before are all that is new. Go
// writes a journal over in place, though: the same file, written over by
// another job's Go, is known by its start.
bool JobWatcher::ReadAppended() {
    const posix::ReadOnlyFile file(journalPath_);
    const std::optional<posix::ReadOnlyFile::Facts> facts = file.Look();
    if (!facts) return false;
    const std::uint64_t length = facts->length;
    if (readFile_ == facts->id && length >= readBytes_ && length >= head_.size() &&
        file.Bytes(0, head_.size()) == head_) {
        const std::optional<std::string> appended = file.Bytes(readBytes_, length);
        if (!appended) return false;
        readBytes_ += appended->size();
        return reader_->Feed(*appended);
    }
    const std::optional<std::string> whole = file.Bytes(0, length);
    if (!whole) return false;
    journal::JournalReader reader;
    reader.Feed(*whole);
    // Another job's journal (a later Go of another window) is not ours.
    if (!reader.Valid() || !reader.Read().planned || reader.Read().plan.id != jobId_) return false;
    reader_ = std::move(reader);
    readFile_ = facts->id;
    readBytes_ = whole->size();
    return true;
}

}  // namespace cadenzor
