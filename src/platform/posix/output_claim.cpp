#include "platform/posix/output_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cadenzor::posix {

namespace {

constexpr std::string_view kClaimSuffix = ".cadenzor-claim";
// A claim file may vanish between our open and our lock, removed by the job
// that held it; so few tries in a row mean something keeps replacing it.
constexpr int kTries = 8;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether path names the file fd holds.
bool StillNamed(const std::string& path, int fd) {
    struct stat named {}, held {};
    return stat(path.c_str(), &named) == 0 && fstat(fd, &held) == 0 && SameFile(named, held);
}

// Opens the claim file without following a link and without waiting on a
// FIFO planted there; read-only, since a claim is only ever locked, so any
// user's job can take it. -1 with errno set when it cannot be.
int OpenClaimFile(const std::string& path) {
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    const int fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        // Every user's job must be able to open it to learn that it is
        // held, whatever our umask; it is empty and ours alone.
        fchmod(fd, 0644);
        return fd;
    }
    return errno == EEXIST ? open(path.c_str(), kFlags) : -1;
}

}  // namespace

std::string HiddenBeside(const std::string& path, std::string_view suffix) {
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + std::string(suffix);
}

std::optional<OutputClaim> OutputClaim::Take(const std::string& outputPath, std::string& why) {
    const std::string path = HiddenBeside(outputPath, kClaimSuffix);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int fd = OpenClaimFile(path);
        if (fd < 0) {
            if (errno == ENOENT) continue;  // removed between the two opens
            why = errno == ELOOP ? "cannot be claimed: " + path + " is a symbolic link"
                                 : "cannot be claimed: " + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        struct stat facts {};
        if (fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
            close(fd);
            why = "cannot be claimed: " + path + " is not a plain file";
            return std::nullopt;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            why = "is being written by another job";
            return std::nullopt;
        }
        // The job that held it may have removed it just before we locked
        // it, and another job may have made a new one since: only the file
        // still under the name counts.
        if (StillNamed(path, fd)) return OutputClaim(path, fd);
        close(fd);
    }
    why = "cannot be claimed: " + path + " keeps being replaced";
    return std::nullopt;
}

OutputClaim::~OutputClaim() {
    if (fd_ < 0) return;
    // Removed only while held and only while it is still ours: a job that
    // opened it meanwhile finds it gone once it gets the lock, and tries
    // again with a new one.
    if (StillNamed(path_, fd_)) unlink(path_.c_str());
    close(fd_);
}

}  // namespace cadenzor::posix
