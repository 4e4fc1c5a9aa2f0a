#pragma once

// Small text and path helpers shared by the job script and the windows.
// Paths are Windows paths: "\" is the separator, and "/" counts as one too
// so that URLs can be taken apart.

#include <cstddef>
#include <string>
#include <string_view>

namespace cadenzor {

// Removes blanks (the space character only) at both ends.
std::string_view TrimBlanks(std::string_view text);

// Removes blanks at both ends, then CR, LF and NUL at both ends, then blanks
// again. Tabs stay, and so does a CR, LF or NUL that stands behind a blank.
std::string TrimAll(const std::string& text);

enum class PathPart {
    FileName = 1,        // everything after the folder part
    BaseName = 2,        // the file name without its last dot and what follows
    Extension = 3,       // what follows the last dot, without the dot
    DottedExtension = 4  // "." and the extension
};

// One part of a path; any selector outside 1..4 gives the empty text.
std::string SplitPath(const std::string& path, int selector);
inline std::string SplitPath(const std::string& path, PathPart part) {
    return SplitPath(path, static_cast<int>(part));
}

// The file name of a path taken apart at its last dot, without copying:
// SplitPath's selectors 2 and 3 in one pass.
struct NameParts {
    std::string_view base;       // the name without its last dot and what follows
    std::string_view extension;  // what follows the last dot; empty without one
};
NameParts SplitFileName(std::string_view path);

// The folder part, ending in its separator, or the empty text.
std::string FolderOf(const std::string& path);

// The folder ending in "\".
std::string AddBackslash(const std::string& folder);
// The path without its trailing separators ("\" or "/"), a lone one kept.
std::string WithoutTrailingSeparators(std::string path);

// Whether the path starts with a drive letter and a colon, such as "C:".
bool StartsWithDrive(std::string_view path);

// The text in lower case (ASCII letters only, as extensions are compared).
std::string LowerAscii(std::string text);

// A count as a person reads it, its thousands grouped: 1998 is "1,998".
std::string GroupedCount(std::size_t number);
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace cadenzor
