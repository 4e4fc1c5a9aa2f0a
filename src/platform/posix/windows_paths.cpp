#include "platform/posix/windows_paths.h"

#include <algorithm>
#include <cctype>

namespace cadenzor::posix {

namespace {

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsDriveLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool IsDrivePathAt(const std::string& text, std::size_t pos) {
    return pos + 2 < text.size() && IsDriveLetter(text[pos]) && text[pos + 1] == ':' &&
           (text[pos + 2] == '\\' || text[pos + 2] == '/');
}

std::optional<std::string> ToPosixPath(const std::string& windowsPath) {
    if (windowsPath.size() >= 2 && IsDriveLetter(windowsPath[0]) && windowsPath[1] == ':') {
        if (windowsPath[0] != 'Z' && windowsPath[0] != 'z') return std::nullopt;
        std::string rest = Slashes(windowsPath.substr(2));
        // "Z:" alone and "Z:name" both mean the root here: the personality
        // keeps no current folder per drive.
        if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
        return rest;
    }
    return Slashes(windowsPath);
}

std::string ToWindowsPath(const std::string& posixPath) {
    std::string path = posixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!path.empty() && path[0] == '\\') path.insert(0, "Z:");
    return path;
}

}  // namespace cadenzor::posix
