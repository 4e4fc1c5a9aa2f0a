#pragma once

// Where the file list's entries come from: the open-file dialog's filter
// list and what a drop of files and folders adds.

#include <string>
#include <vector>

#include "jobscript/job_record.h"
#include "platform/platform.h"

namespace cadenzor {

// The Add-files filter list: description and patterns pairs, "|" between.
const std::string& AddFilesFilter();
// The patterns a dropped folder is searched with, joined by ";".
const std::string& DropPatterns();

struct DroppedItems {
    std::vector<JobItem> items;
    // Native paths that are not added, because they would not reach the
    // programs as they are (Platform::PassesFaithfully).
    std::vector<std::string> leftOut;
};

// The items a drop adds, for the dropped native paths: a folder adds its
// matching files (not those of its sub-folders), a file adds itself,
// whatever its type.
DroppedItems ItemsForDrop(Platform& platform, const std::vector<std::string>& nativePaths);

// The message that tells which files were left out and why; empty when none.
std::string LeftOutMessage(const std::vector<std::string>& nativePaths);

}  // namespace cadenzor
