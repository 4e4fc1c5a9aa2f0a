#include "mainwindow/job_watcher.h"

#include <QFile>

#include "platform/posix/job_lock.h"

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

void JobWatcher::Watch(const std::string& journalPath, const std::string& lockPath, const std::string& jobId) {
    Stop();
    journalPath_ = journalPath;
    lockPath_ = lockPath;
    jobId_ = jobId;
    journal_.reset();
    lockSeenHeld_ = false;
    interpreterGone_ = false;
    files_.addPath(QString::fromUtf8(journalPath_.data(), qsizetype(journalPath_.size())));
    poll_.start();
    Read();
}

void JobWatcher::Stop() {
    poll_.stop();
    settle_.stop();
    if (!files_.files().isEmpty()) files_.removePaths(files_.files());
    jobId_.clear();
}

void JobWatcher::Read() {
    if (!Watching()) return;
    // The lock is looked at before the journal, so that a job that ended
    // in between is read with its end record, not taken as killed.
    const bool held = posix::JobLockHeld(lockPath_);
    QFile file(QString::fromUtf8(journalPath_.data(), qsizetype(journalPath_.size())));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    std::optional<journal::Journal> read = journal::ReadJournal(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // Another job's journal (a later Go of another window) is not ours.
    if (!read || !read->planned || read->plan.id != jobId_) return;
    lockSeenHeld_ = lockSeenHeld_ || held;
    // Records are written only by an interpreter that claimed the job.
    interpreterGone_ = !held && (lockSeenHeld_ || !read->records.empty()) && !read->endedMs;
    journal_ = std::move(read);
    if (journal_->endedMs || interpreterGone_) Stop();
    emit Changed();
}

}  // namespace cadenzor
