#pragma once

// The files of one folder that match a list of wildcard patterns.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace cadenzor {

// The names of the folder's entries that match the patterns (joined by ";"),
// grouped by pattern in the given order, each group in name order ignoring
// case. Folders, "." and "..", and entries named "recycled" in any
// case are left out; hidden and system files are included. A folder that
// does not exist gives an empty list.
std::vector<std::string> ListFolderEntries(Platform& platform, const std::string& folder,
                                           const std::string& patterns);

}  // namespace cadenzor
