#include "jobscript/text_helpers.h"

#include <algorithm>

namespace cadenzor {

namespace {

bool IsLineEndOrNul(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// The folder part of a path and where its file name starts.
struct FolderSplit {
    std::string folder;           // ends in its separator kind, or empty
    std::size_t fileNameStart = 0;
};

FolderSplit SplitFolder(const std::string& path) {
    const auto last = std::find_if(path.rbegin(), path.rend(), [](char c) { return c == '\\' || c == '/'; });
    if (last == path.rend()) return {};
    const std::size_t sep = static_cast<std::size_t>(path.rend() - last) - 1;
    FolderSplit split{path.substr(0, sep + 1), sep + 1};
    char kind = '\\';
    if (split.folder == "http://") {
        // A bare scheme: the whole text is the folder of a URL.
        split.folder = path;
        split.fileNameStart = path.size();
        kind = '/';
    } else if (split.folder.find("http://") != std::string::npos) {
        kind = '/';
    }
    // A "/" folder of a local path gets a "\" appended; the file name still
    // starts after the separator that was found, so it keeps its first letter.
    if (split.folder.back() != kind) split.folder += kind;
    return split;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimAll(const std::string& text) {
    const std::string s(TrimBlanks(text));
    std::size_t begin = 0;
    while (begin < s.size() && IsLineEndOrNul(s[begin])) ++begin;
    std::size_t end = s.size();
    while (end > begin && IsLineEndOrNul(s[end - 1])) --end;
    return std::string(TrimBlanks(std::string_view(s).substr(begin, end - begin)));
}

std::string SplitPath(const std::string& path, int selector) {
    if (selector < 1 || selector > 4) return {};
    const std::string fileName = path.substr(SplitFolder(path).fileNameStart);
    if (selector == 1) return fileName;
    const auto dot = fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    switch (selector) {
        case 2: return dot == std::string::npos ? fileName : fileName.substr(0, dot);
        case 3: return extension;
        default: return "." + extension;
    }
}

std::string FolderOf(const std::string& path) { return SplitFolder(path).folder; }

std::string AddBackslash(const std::string& folder) {
    if (!folder.empty() && folder.back() == '\\') return folder;
    return folder + '\\';
}

std::string LowerAscii(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return LowerAscii(c); });
    return text;
}

bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace cadenzor
