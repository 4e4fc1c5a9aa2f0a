#include "platform/posix/whole_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cadenzor::posix {

namespace {

// copy_file_range, and read and write where the kernel cannot copy between
// the two (another file system, an old kernel). False with errno set.
bool CopyContent(int in, int out, off_t size) {
    off_t copied = 0;
    bool ranges = true;
    char buffer[65536];
    while (copied < size) {
        ssize_t got = -1;
        if (ranges) {
            got = copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(size - copied), 0);
            if (got < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                ranges = false;
                continue;
            }
        } else {
            got = read(in, buffer, sizeof buffer);
            if (got > 0) {
                errno = 0;
                if (write(out, buffer, static_cast<std::size_t>(got)) != got) {
                    if (errno == 0) errno = ENOSPC;  // a short write: the disk is full
                    return false;
                }
            }
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;  // the file became shorter while it was copied
        copied += got;
    }
    return true;
}

}  // namespace

std::optional<std::string> MakeWholeCopy(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) return std::strerror(errno);
    struct stat facts {};
    if (fstat(in, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        close(in);
        return std::string("it is no regular file");
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        close(in);
        return std::strerror(error);
    }
    // Each step that fails leaves its reason; the later ones are not taken.
    int error = 0;
    const auto step = [&error](bool done) {
        if (!done && error == 0) error = errno != 0 ? errno : EIO;
        return error == 0;
    };
    const timespec times[2] = {facts.st_atim, facts.st_mtim};
    errno = 0;
    // Owner first: changing it clears set-user-ID bits that fchmod then
    // sets. Only root may give a file away; anyone else's copy is theirs.
    const bool made = step(ioctl(out, FICLONE, in) == 0 || CopyContent(in, out, facts.st_size)) &&
                      step(fchown(out, facts.st_uid, facts.st_gid) == 0 || errno == EPERM) &&
                      step(fchmod(out, facts.st_mode & 07777) == 0) && step(futimens(out, times) == 0) &&
                      // A full disk may show only now, when the blocks are written.
                      step(fdatasync(out) == 0);
    step(close(out) == 0 && made);
    close(in);
    if (error == 0) return std::nullopt;
    unlink(to.c_str());
    return std::strerror(error);
}

}  // namespace cadenzor::posix
