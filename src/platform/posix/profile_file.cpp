#include "platform/posix/profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/posix_files.h"
#include "platform/posix/sibling_temp.h"

namespace cadenzor::posix {

namespace {

// The file a save writes: the path with its links followed, and what it is
// now (exists false for a file still to be made).
struct Target {
    std::string path;
    bool exists = false;
    struct stat info {};
};

// Nothing for a path that cannot be saved to: something other than a
// regular file, or a link that leads nowhere (following it would create a
// file wherever it points).
std::optional<Target> FindTarget(const std::string& path) {
    Target target;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) return std::nullopt;
        target.path = path;
        return target;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    target.path = resolved;
    if (::stat(resolved, &target.info) != 0 || !S_ISREG(target.info.st_mode)) return std::nullopt;
    target.exists = true;
    return target;
}

// Windows refuses to write a read-only file. Its attribute is our write
// bits, which hold for root too; a file we may not write is not ours to
// replace either.
bool MayWrite(const Target& target) {
    if (!target.exists) return true;
    return (target.info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0;
}

enum class Replaced { Done, OnlyInPlace, Failed };

// The new file takes over the old one's owner, group and permissions (in
// this order: a change of owner clears set-id bits). When it cannot, only
// an in-place write keeps the file as it was apart from its text.
bool TakeOver(int fd, const Target& target) {
    if (!target.exists) return true;
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if ((made.st_uid != target.info.st_uid || made.st_gid != target.info.st_gid) &&
        ::fchown(fd, target.info.st_uid, target.info.st_gid) != 0)
        return false;
    return ::fchmod(fd, target.info.st_mode & 07777) == 0;
}

bool NoRoomInFolder(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

Replaced ReplaceThroughTemp(const Target& target, const std::string& bytes) {
    std::string tempPath;
    const int fd = CreateSiblingTemp(target.path, tempPath);
    if (fd < 0) return NoRoomInFolder(errno) ? Replaced::OnlyInPlace : Replaced::Failed;
    Replaced result = Replaced::Done;
    if (!TakeOver(fd, target)) {
        result = Replaced::OnlyInPlace;
    } else if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        result = Replaced::Failed;
    } else if (::rename(tempPath.c_str(), target.path.c_str()) != 0) {
        result = NoRoomInFolder(errno) ? Replaced::OnlyInPlace : Replaced::Failed;
    }
    if (result != Replaced::Done) ::unlink(tempPath.c_str());
    // Closed only now: the lock shows a live writer until the rename.
    ::close(fd);
    return result;
}

// As Windows writes such a file. The room is taken first, so that a full
// disk fails before a byte of the old text is changed.
bool WriteInPlace(const Target& target, const std::string& bytes) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat now {};
    bool ok = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode);
    const off_t size = static_cast<off_t>(bytes.size());
    if (ok && size > now.st_size) ok = ::posix_fallocate(fd, now.st_size, size - now.st_size) == 0;
    ok = ok && WriteAll(fd, bytes) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

std::optional<std::string> ReadProfileFile(const std::string& path) {
    // Non-blocking, so that a pipe put in the file's place cannot hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) text = ReadAll(fd);
    ::close(fd);
    return text;
}

bool SaveProfileFile(const std::string& path, const std::string& bytes) {
    const std::optional<Target> target = FindTarget(path);
    if (!target || !MayWrite(*target)) return false;
    Replaced replaced = ReplaceThroughTemp(*target, bytes);
    if (replaced == Replaced::OnlyInPlace && target->exists && WriteInPlace(*target, bytes))
        replaced = Replaced::Done;
    if (replaced != Replaced::Done) return false;
    RemoveStaleSiblingTemps(target->path);
    return true;
}

}  // namespace cadenzor::posix
