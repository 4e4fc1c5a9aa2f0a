#include "platform/posix/read_only_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzor::posix {

// Opened without waiting, in the window's thread: a pipe put in the
// journal's place reads as nothing rather than hanging the window.
ReadOnlyFile::ReadOnlyFile(const std::string& posixPath)
    : fd_(::open(posixPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<ReadOnlyFile::Facts> ReadOnlyFile::Look() const {
    struct stat facts {};
    if (fd_ < 0 || ::fstat(fd_, &facts) != 0) return std::nullopt;
    return Facts{.id = {std::uint64_t(facts.st_dev), std::uint64_t(facts.st_ino)},
                 .length = std::uint64_t(facts.st_size)};
}

std::optional<std::string> ReadOnlyFile::Bytes(std::uint64_t from, std::uint64_t to) const {
    if (fd_ < 0) return std::nullopt;
    std::string bytes(to > from ? to - from : 0, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, off_t(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace cadenzor::posix
