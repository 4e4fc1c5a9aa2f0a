#pragma once

// The files of one folder that match a list of wildcard patterns.

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace cadenzor {

// The names of the folder's entries that match the patterns (joined by ";"),
// grouped by pattern in the given order, each group in name order ignoring
// case. Folders, "." and "..", and entries named "recycled" in any
// case are left out; hidden and system files are included. A folder that
// does not exist gives an empty list. The folder is read once, whatever the
// number of patterns.
std::vector<std::string> ListFolderEntries(Platform& platform, const std::string& folder,
                                           const std::string& patterns);

// The same choice from entries already read.
std::vector<std::string> MatchingFileNames(const std::vector<FoundEntry>& entries, std::string_view patterns);

// The patterns of a list joined by ";", in order.
std::vector<std::string_view> SplitPatterns(std::string_view patterns);

// Name order ignoring case, as Windows lists a folder (NTFS keeps names
// sorted by their upper-case form). Names that differ only in case, which a
// POSIX folder may hold, follow in byte order.
bool ComesFirstByName(const std::string& a, const std::string& b);

}  // namespace cadenzor
