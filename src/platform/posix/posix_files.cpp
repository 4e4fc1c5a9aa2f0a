/*
 * Reads and writes whole files through raw descriptors, and retries any call that a signal
 * interrupts. ReadWholeFile and WriteWholeFile open without blocking, use fstat to check that the
 * target is a regular file, and only then hand the descriptor to ReadAll or WriteAll. They close
 * it on every path.
 */
#include "platform/posix/posix_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzor::posix {

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns zero counts as failure too, so the loop can never spin without
        // making progress.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

bool IsRegularFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Opened without waiting and read only when a regular file: a pipe put in a
// file's place would otherwise hang the caller until somebody writes to it.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes = IsRegularFile(fd) ? ReadAll(fd) : std::nullopt;
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, bool append) {
    // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of waiting, and the
    // umask narrows 0666.
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return false;
    bool ok = IsRegularFile(fd) && WriteAll(fd, bytes);
    // A failed close also makes the result false, even when every byte was written.
    return ::close(fd) == 0 && ok;
}

}  // namespace cadenzor::posix
