#pragma once

// The files of a folder and of every folder below it that match a list of
// wildcard patterns: what a dropped folder adds.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace cadenzor {

struct TreeFile {
    std::string relativeFolder;  // below the listed folder, ending in "\"; empty for its own files
    std::string name;
};

struct FolderTree {
    std::vector<TreeFile> files;
    // Folders that could not be read, in Windows form, the listed one too.
    std::vector<std::string> unreadable;
    // Matching entries that are neither files nor folders (FoundEntry::special),
    // in Windows form: not in files.
    std::vector<std::string> special;
};

// The folder's own files come first, as ListFolderEntries gives them (grouped
// by pattern), then its sub-folders depth first in name order, each with its
// files in name order before its own sub-folders. Each folder is read once
// and each is visited once: a link to a folder already visited (a loop) is
// not followed again. Hidden folders (a name starting with "." on POSIX, the
// hidden attribute on Windows) and the resource files macOS leaves beside
// copied files ("._name") are left out.
FolderTree ListFolderTree(Platform& platform, const std::string& folder, const std::string& patterns);

}  // namespace cadenzor
