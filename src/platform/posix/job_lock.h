#pragma once

// One job at a time per data folder. The lock file beside go.bat holds one
// line: "starting <unix seconds> <job id>", put there by Go before it writes
// anything, or "running <pid> <job id>", put there by cadenzor-cmd when it
// claims the job. cadenzor-cmd holds an flock on the file while it runs, so
// the kernel lets go of a job whose interpreter was killed; a start mark
// nobody claims expires after kStartingExpiry seconds.

#include <cstdint>
#include <optional>
#include <string>

namespace cadenzor::posix {

inline constexpr std::int64_t kStartingExpiry = 30;

enum class JobLockState { Free, Starting, Running };

// Go's side: marks the job as starting when no job is starting or running,
// and says what it found. The lock file's folder must exist.
JobLockState MarkJobStarting(const std::string& lockPath, const std::string& jobId, std::int64_t nowSeconds);
// Takes back a start mark that no interpreter will claim (the start failed).
void ClearJobStart(const std::string& lockPath, const std::string& jobId);
// Whether an interpreter holds the lock now.
bool JobLockHeld(const std::string& lockPath);

// cadenzor-cmd's side: the lock held for the run of a job.
class JobLockClaim {
public:
    // Nothing when another interpreter holds the lock.
    static std::optional<JobLockClaim> Claim(const std::string& lockPath, const std::string& jobId);
    JobLockClaim(JobLockClaim&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    JobLockClaim& operator=(JobLockClaim&&) = delete;
    ~JobLockClaim();  // empties the file and lets go
    // The descriptor that holds the lock. A forked child shares the lock
    // while it keeps this open: one that may outlive the claimer closes it,
    // so that a killed interpreter lets go of its job at once.
    int Handle() const { return fd_; }

private:
    explicit JobLockClaim(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace cadenzor::posix
