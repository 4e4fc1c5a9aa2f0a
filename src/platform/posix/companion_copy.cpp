#include "platform/posix/companion_copy.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/posix/posix_files.h"

namespace cadenzor::posix {

namespace {

std::optional<std::string> RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

bool Inside(const std::string& path, const std::optional<std::string>& folder) {
    if (!folder) return false;
    if (*folder == "/") return true;
    return path.size() > folder->size() && path.starts_with(*folder) && path[folder->size()] == '/';
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the user belongs to the group, as its own or as one of its others
// in the group database.
bool InGroup(uid_t user, gid_t group) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    if (found->pw_gid == group) return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(std::size_t(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
    }
    groups.resize(std::size_t(count));
    for (const gid_t g : groups)
        if (g == group) return true;
    return false;
}

// As the system decides a read: the owner's bits for the owner, else the
// group's for a member, else everybody's.
bool CouldRead(uid_t user, const struct stat& file) {
    if (user == 0) return true;
    if (file.st_uid == user) return file.st_mode & S_IRUSR;
    if (InGroup(user, file.st_gid)) return file.st_mode & S_IRGRP;
    return file.st_mode & S_IROTH;
}

// Whether the open file may be copied: what the path names now is the file
// opened (so the checks are of that file, not of one swapped in), and it
// lies where the dropped files do and is readable by their folder's owner.
bool MayCopy(const struct stat& file, const std::string& source, const std::string& treeFolder) {
    if (!S_ISREG(file.st_mode)) return false;
    const std::optional<std::string> real = RealPath(source);
    struct stat there {};
    if (!real || ::stat(real->c_str(), &there) != 0 || there.st_dev != file.st_dev ||
        there.st_ino != file.st_ino)
        return false;
    const std::string folder = FolderOf(source);
    if (!Inside(*real, RealPath(folder)) && !Inside(*real, RealPath(treeFolder))) return false;
    struct stat holder {};
    return ::stat(folder.c_str(), &holder) == 0 && CouldRead(holder.st_uid, file);
}

bool CopyOpened(int in, const struct stat& file, const std::string& target) {
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                           file.st_mode & 0777);
    if (out < 0) return false;
    const std::optional<std::string> bytes = ReadAll(in);
    bool ok = bytes && WriteAll(out, *bytes);
    ok = ::close(out) == 0 && ok;
    if (!ok) ::unlink(target.c_str());
    return ok;
}

}  // namespace

bool CopyWithoutDisclosing(const std::string& source, const std::string& target,
                           const std::string& treeFolder) {
    const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat file {};
    const bool copied =
        ::fstat(in, &file) == 0 && MayCopy(file, source, treeFolder) && CopyOpened(in, file, target);
    ::close(in);
    return copied;
}

}  // namespace cadenzor::posix
