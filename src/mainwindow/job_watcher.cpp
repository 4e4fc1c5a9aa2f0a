#include "mainwindow/job_watcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/job_lock.h"

namespace cadenzor {

namespace {

constexpr int kPollMs = 500;
// A job's blocks append to the journal in bursts; one read a little after
// the first change of a burst takes in all of it.
constexpr int kSettleMs = 100;

class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The file's bytes from offset to the length it had when looked at: what
// is appended meanwhile is read next time.
std::optional<std::string> BytesFrom(int fd, std::uint64_t offset, std::uint64_t length) {
    std::string bytes(length - offset, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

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
    struct stat facts {};
    if (::stat(journalPath_.c_str(), &facts) == 0 && std::uint64_t(facts.st_size) >= planBytes)
        readFile_ = FileIdentity{std::uint64_t(facts.st_dev), std::uint64_t(facts.st_ino)};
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
    const OpenFile file(journalPath_);
    struct stat facts {};
    if (file.fd() < 0 || ::fstat(file.fd(), &facts) != 0) return false;
    const FileIdentity identity{std::uint64_t(facts.st_dev), std::uint64_t(facts.st_ino)};
    const std::uint64_t length = std::uint64_t(facts.st_size);
    if (readFile_ == identity && length >= readBytes_ && length >= head_.size() &&
        BytesFrom(file.fd(), 0, head_.size()) == head_) {
        const std::optional<std::string> appended = BytesFrom(file.fd(), readBytes_, length);
        if (!appended) return false;
        readBytes_ += appended->size();
        return reader_->Feed(*appended);
    }
    const std::optional<std::string> whole = BytesFrom(file.fd(), 0, length);
    if (!whole) return false;
    journal::JournalReader reader;
    reader.Feed(*whole);
    // Another job's journal (a later Go of another window) is not ours.
    if (!reader.Valid() || !reader.Read().planned || reader.Read().plan.id != jobId_) return false;
    reader_ = std::move(reader);
    readFile_ = identity;
    readBytes_ = whole->size();
    return true;
}

}  // namespace cadenzor
