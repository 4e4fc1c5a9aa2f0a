/*
 * Turns Windows paths in arguments into POSIX paths, expands wildcards as a Windows program would,
 * and resolves paths that commands use. MapArgument and PathForCommand convert through
 * posix::ToPosixPath. ExpandArgument calls HasWildcard, then ExistingPaths, which falls back to
 * MatchWildcard. Relative paths are joined to an explicit folder with InFolder, never resolved
 * against the process's current folder.
 */
#include "cmd/argument_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "base/text_helpers.h"
#include "platform/posix/wildcard.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

std::string ProcessFolder() {
    std::string buffer(4096, '\0');
    // getcwd fails when the folder does not fit in the buffer or cannot be read.
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string InFolder(const std::string& folder, const std::string& posixPath) {
    if (posixPath.empty() || posixPath[0] == '/') return posixPath;
    // A folder that already ends in "/" gets none added: "/a/" and "b" give "/a/b".
    return folder + (folder.ends_with('/') ? "" : "/") + posixPath;
}

std::string MapArgument(const std::string& argument) {
    // A drive path needs three characters from pos. In "wave:Z:\out\a.wav" the match is at 5, and
    // "wave:" is kept in front of the mapped path.
    for (std::size_t pos = 0; pos + 2 < argument.size(); ++pos) {
        if (!posix::IsDrivePathAt(argument, pos)) continue;
        auto mapped = posix::ToPosixPath(argument.substr(pos));
        if (!mapped) return argument;
        return argument.substr(0, pos) + *mapped;
    }
    if (!argument.empty() && (argument[0] == '/' || argument[0] == '\\') &&
        argument.find('\\') != std::string::npos) {
        return posix::ToPosixPath(argument).value_or(argument);
    }
    return argument;
}

bool HasWildcard(const std::string& posixPath) {
    const std::size_t slash = posixPath.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return posixPath.find_first_of("*?", start) != std::string::npos;
}

std::vector<std::string> MatchWildcard(const std::string& posixPattern, const std::string& folder) {
    const std::size_t slash = posixPattern.rfind('/');
    // The folder part, with its slash, is kept as written and put back on each match.
    const std::string prefix = slash == std::string::npos ? "" : posixPattern.substr(0, slash + 1);
    const std::string pattern = posixPattern.substr(prefix.size());
    std::vector<std::string> names;
    // A relative folder part is looked up below folder.
    DIR* listing = opendir(prefix.empty() ? folder.c_str() : InFolder(folder, prefix).c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (posix::MatchesWildcard(pattern, name)) names.push_back(name);
    }
    closedir(listing);
    // Names are compared in lower case, with ties in byte order: "b", "a", "A" sort as "A", "a",
    // "b".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = LowerAscii(a), lb = LowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    for (std::string& name : names) name = prefix + name;
    return names;
}

std::vector<std::string> ExistingPaths(const std::string& posixPath, const std::string& folder) {
    struct stat info {};
    // lstat counts a dangling symbolic link as existing; the path is returned as written, not
    // joined to folder.
    if (!posixPath.empty() && lstat(InFolder(folder, posixPath).c_str(), &info) == 0) return {posixPath};
    return HasWildcard(posixPath) ? MatchWildcard(posixPath, folder) : std::vector<std::string>{};
}

std::vector<std::string> ExpandArgument(const std::string& posixArgument, const std::string& folder) {
    if (!HasWildcard(posixArgument)) return {posixArgument};
    std::vector<std::string> paths = ExistingPaths(posixArgument, folder);
    // With no match, the program gets the pattern itself, as a Windows program would.
    if (paths.empty()) paths.push_back(posixArgument);
    return paths;
}

std::string PathForCommand(const std::string& path) {
    return posix::ToPosixPath(path).value_or("");
}

std::string PathForCommandIn(const std::string& path, const std::string& folder) {
    return InFolder(folder, PathForCommand(path));
}

std::optional<std::string> EnterableFolder(const std::string& posixPath) {
    // realpath allocates its result, which is freed once copied.
    char* real = realpath(posixPath.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string folder = real;
    std::free(real);
    struct stat info {};
    // What chdir(2) asks of a folder: that it is one, and may be searched.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(folder.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return folder;
}

std::string AbsoluteWindowsPath(const std::string& posixPath, const std::string& folder) {
    // The path is made absolute below folder before conversion.
    return posix::ToWindowsPath(InFolder(folder, posixPath));
}

}  // namespace cadenzor::cmd
