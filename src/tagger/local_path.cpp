/*
 * Turns paths from list files and arguments into POSIX paths, converting only those that begin
 * with a drive.
 */
#include "tagger/local_path.h"

#include <algorithm>

#include "platform/posix/windows_paths.h"

namespace cadenzor::tagger {

std::string LocalPath(const std::string& path) {
    if (!posix::IsDrivePathAt(path, 0)) return path;
    return posix::ToPosixPath(path).value_or(path);
}

std::vector<std::string> ListFilePaths(const std::string& text) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Quotes are stripped only in pairs, after the CR, so a line holding a lone quote stays as
        // it is.
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (!line.empty()) paths.push_back(LocalPath(line));
    }
    return paths;
}

}  // namespace cadenzor::tagger
