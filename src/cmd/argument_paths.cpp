#include "cmd/argument_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/posix/wildcard.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), Lower);
    return text;
}

std::string CurrentFolder() {
    std::string buffer(4096, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
    buffer.resize(buffer.find('\0'));
    return buffer;
}

}  // namespace

std::string MapArgument(const std::string& argument) {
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

std::vector<std::string> MatchWildcard(const std::string& posixPattern) {
    const std::size_t slash = posixPattern.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : posixPattern.substr(0, slash + 1);
    const std::string pattern = posixPattern.substr(prefix.size());
    std::vector<std::string> names;
    DIR* folder = opendir(prefix.empty() ? "." : prefix.c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (posix::MatchesWildcard(pattern, name)) names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = LowerCase(a), lb = LowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    for (std::string& name : names) name = prefix + name;
    return names;
}

std::vector<std::string> ExistingPaths(const std::string& posixPath) {
    struct stat info {};
    if (!posixPath.empty() && lstat(posixPath.c_str(), &info) == 0) return {posixPath};
    return HasWildcard(posixPath) ? MatchWildcard(posixPath) : std::vector<std::string>{};
}

std::vector<std::string> ExpandArgument(const std::string& posixArgument) {
    if (!HasWildcard(posixArgument)) return {posixArgument};
    std::vector<std::string> paths = ExistingPaths(posixArgument);
    if (paths.empty()) paths.push_back(posixArgument);
    return paths;
}

std::string PathForCommand(const std::string& path) {
    return posix::ToPosixPath(path).value_or("");
}

std::string CurrentWindowsFolder() {
    return posix::ToWindowsPath(CurrentFolder());
}

std::string AbsoluteWindowsPath(const std::string& posixPath) {
    if (!posixPath.empty() && posixPath[0] == '/') return posix::ToWindowsPath(posixPath);
    std::string folder = CurrentFolder();
    if (folder.back() != '/') folder += '/';
    return posix::ToWindowsPath(folder + posixPath);
}

}  // namespace cadenzor::cmd
