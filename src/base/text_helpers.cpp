#include "base/text_helpers.h"

#include <algorithm>

namespace cadenzor {

namespace {

bool IsLineEndOrNul(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// The folder part of a path and where its file name starts.
struct FolderSplit {
    std::string folder;           // ends in its separator kind, or empty
    std::size_t fileNameStart = 0;
};

// Where the last "\" or "/" stands, or npos. One backward pass: find_last_of
// would search the set once per character.
std::size_t LastSeparator(std::string_view path) {
    const auto last = std::find_if(path.rbegin(), path.rend(), [](char c) { return c == '\\' || c == '/'; });
    return last == path.rend() ? std::string_view::npos : static_cast<std::size_t>(path.rend() - last) - 1;
}

FolderSplit SplitFolder(const std::string& path) {
    const std::size_t sep = LastSeparator(path);
    if (sep == std::string_view::npos) return {};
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

NameParts SplitFileName(std::string_view path) {
    std::string_view fileName = path;
    if (const std::size_t sep = LastSeparator(path); sep != std::string_view::npos) {
        // A bare URL scheme is all folder (see SplitFolder).
        fileName = path.substr(0, sep + 1) == "http://" ? std::string_view() : path.substr(sep + 1);
    }
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {fileName, {}};
    return {fileName.substr(0, dot), fileName.substr(dot + 1)};
}

std::string SplitPath(const std::string& path, int selector) {
    if (selector < 1 || selector > 4) return {};
    if (selector == 1) return path.substr(SplitFolder(path).fileNameStart);
    const NameParts parts = SplitFileName(path);
    switch (selector) {
        case 2: return std::string(parts.base);
        case 3: return std::string(parts.extension);
        default: return std::string(".").append(parts.extension);
    }
}

std::string FolderOf(const std::string& path) { return SplitFolder(path).folder; }

std::string AddBackslash(const std::string& folder) {
    if (!folder.empty() && folder.back() == '\\') return folder;
    return folder + '\\';
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

std::string LowerAscii(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return LowerAscii(c); });
    return text;
}

bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string GroupedCount(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace cadenzor
