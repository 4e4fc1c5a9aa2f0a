/*
 * Keeps the one-line mark in the job lock file and the flock over it. Go's side briefly takes the
 * lock to check for a holder and write a start mark. A claim keeps an exclusive lock for the whole
 * run, and its destructor empties the mark. Every open and lock is non-blocking, so a busy lock
 * reads as taken and is never waited for.
 */
#include "platform/posix/job_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace cadenzor::posix {

namespace {

// Never waiting: the window opens the lock at Go, and a pipe in its place
// must not hang it.
int OpenLock(const std::string& lockPath) {
    return open(lockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    lseek(fd, 0, SEEK_SET);
    while (text.size() < 4096 && (got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

bool Replace(int fd, const std::string& text) {
    // Truncates before writing, so a shorter mark leaves no tail of the old one.
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return false;
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

struct Mark {
    std::string word;
    std::int64_t number = 0;
    std::string jobId;
};

Mark ReadMark(int fd) {
    std::istringstream line(ReadAll(fd));
    Mark mark;
    // An empty or garbled file leaves word empty and number 0, so it never reads as a start mark.
    line >> mark.word >> mark.number >> mark.jobId;
    return mark;
}

}  // namespace

JobLockState MarkJobStarting(const std::string& lockPath, const std::string& jobId, std::int64_t nowSeconds) {
    const int fd = OpenLock(lockPath);
    if (fd < 0) return JobLockState::Free;  // nowhere to keep a mark: the script cannot be written either
    JobLockState state = JobLockState::Free;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        state = JobLockState::Running;
    } else {
        const Mark mark = ReadMark(fd);
        const std::int64_t age = nowSeconds - mark.number;
        // With a mark at 1000 seconds, a Go at 1020 gets an age of 20, below the expiry of 30, and
        // sees Starting. At 1030, or with a negative age from a clock set back, the mark is
        // overwritten.
        if (mark.word == "starting" && age >= 0 && age < kStartingExpiry) state = JobLockState::Starting;
        else Replace(fd, "starting " + std::to_string(nowSeconds) + " " + jobId + "\n");
    }
    close(fd);  // lets go of the flock
    return state;
}

void ClearJobStart(const std::string& lockPath, const std::string& jobId) {
    const int fd = open(lockPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const Mark mark = ReadMark(fd);
        // Removes only this job's own start mark; a running mark or another job's start mark
        // stays.
        if (mark.word == "starting" && mark.jobId == jobId) Replace(fd, "");
    }
    close(fd);
}

bool JobLockHeld(const std::string& lockPath) {
    const int fd = open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
    close(fd);
    return held;
}

std::optional<JobLockClaim> JobLockClaim::Claim(const std::string& lockPath, const std::string& jobId) {
    const int fd = OpenLock(lockPath);
    if (fd < 0) return std::nullopt;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return std::nullopt;
    }
    // The descriptor stays open inside the claim, so the flock lasts until the destructor closes
    // it.
    Replace(fd, "running " + std::to_string(getpid()) + " " + jobId + "\n");
    return JobLockClaim(fd);
}

JobLockClaim::~JobLockClaim() {
    if (fd_ < 0) return;
    Replace(fd_, "");
    close(fd_);
}

}  // namespace cadenzor::posix
