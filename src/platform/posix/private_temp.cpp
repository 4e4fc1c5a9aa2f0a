#include "platform/posix/private_temp.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cadenzor::posix {

namespace {

bool OursOrRoot(const struct stat& info) {
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

// A folder in which nobody but us and root can remove or rename what we
// make: others may not write to it, or the sticky bit keeps them to their
// own entries, as in /tmp.
bool TrustedBase(const std::string& base) {
    struct stat info {};
    return ::stat(base.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && OursOrRoot(info) &&
           ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
}

// lstat, so that a link (to wherever) never passes.
bool IsPrivate(const std::string& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & S_IRWXU) == S_IRWXU && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::vector<std::string> Bases() {
    std::vector<std::string> bases;
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] == '/') bases.push_back(WithoutTrailingSlashes(tmpdir));
    if (bases.empty() || bases.front() != "/tmp") bases.push_back("/tmp");
    return bases;
}

// The usual folder's name under a base, made when missing.
std::string MadeUsualFolder(const std::string& base) {
    const std::string usual = (base == "/" ? "" : base) + "/cadenzor-" + std::to_string(::geteuid());
    ::mkdir(usual.c_str(), 0700);
    return usual;
}

}  // namespace

std::optional<std::string> UsualPrivateFolder() {
    for (const std::string& base : Bases()) {
        if (TrustedBase(base)) return MadeUsualFolder(base);
    }
    return std::nullopt;
}

std::optional<std::string> PrivateTempFolder::Get() {
    for (const std::string& base : Bases()) {
        if (!TrustedBase(base)) continue;
        const std::string usual = MadeUsualFolder(base);
        if (IsPrivate(usual)) return usual;
        if (made_.starts_with(usual + "-") && IsPrivate(made_)) return made_;
        std::string name = usual + "-XXXXXX";
        if (::mkdtemp(name.data()) != nullptr && IsPrivate(name)) {
            made_ = name;
            return made_;
        }
    }
    return std::nullopt;
}

}  // namespace cadenzor::posix
