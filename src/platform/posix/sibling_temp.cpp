/*
 * Creates a sibling temporary named target, ".tmp", process id, "-" and a counter with O_EXCL, and
 * keeps an exclusive flock on it that lasts while its descriptor is open, so the writer keeps that
 * descriptor until its rename is done. The cleanup scans the target's folder for names of that
 * shape and unlinks only files it can open that are regular, owned by the effective user,
 * unchanged for over ten seconds, lockable without waiting and still named as opened.
 */
#include "platform/posix/sibling_temp.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzor::posix {

namespace {

constexpr std::string_view kTempMark = ".tmp";
// Far longer than the moment between a writer's create and lock; a writer
// that holds its lock is never disturbed however long it takes.
constexpr std::chrono::seconds kStaleAfter{10};

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// target's name, ".tmp", digits, "-", digits.
bool IsTempOf(std::string_view name, std::string_view targetName) {
    // Matches the name only: for "s.ini", "s.ini.tmp12-3" matches but "s.ini.tmp12" does not; the
    // file itself is checked by the caller.
    if (!name.starts_with(targetName)) return false;
    name.remove_prefix(targetName.size());
    if (!name.starts_with(kTempMark)) return false;
    name.remove_prefix(kTempMark.size());
    const std::size_t dash = name.find('-');
    return dash != std::string_view::npos && AllDigits(name.substr(0, dash)) && AllDigits(name.substr(dash + 1));
}

bool LongUnchanged(const struct stat& info) {
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    // A modification time in the future counts as recent, so such a file is kept.
    return std::chrono::system_clock::now() - changed > kStaleAfter;
}

// Whether the name still names the file that was opened and checked.
bool StillNamed(int folderFd, const char* name, const struct stat& opened) {
    struct stat now {};
    return ::fstatat(folderFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == opened.st_dev &&
           now.st_ino == opened.st_ino;
}

}  // namespace

int CreateSiblingTemp(const std::string& target, std::string& tempPath) {
    // Up to 100 counters for this process id; only EEXIST moves on to the next, and after the last
    // one errno is set to EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::unlink(tempPath.c_str());
            ::close(fd);
            errno = error;
            return -1;
        }
        // An open that failed for any other reason arrives here as -1 with open's errno.
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void RemoveStaleSiblingTemps(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    // For "a/b" the folder is "a", for "/b" it is "/", and for a bare "b" it is ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string_view targetName =
        slash == std::string::npos ? std::string_view(target) : std::string_view(target).substr(slash + 1);

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int folderFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempOf(entry->d_name, targetName)) continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // The lock is taken last: a file passed over keeps its lock free.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && LongUnchanged(info) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(folderFd, entry->d_name, info)) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace cadenzor::posix
