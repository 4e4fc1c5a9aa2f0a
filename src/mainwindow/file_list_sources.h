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

// The items a drop adds, for the dropped paths in Windows form: a folder
// adds its matching files (not those of its sub-folders), a file adds
// itself, whatever its type.
std::vector<JobItem> ItemsForDrop(Platform& platform, const std::vector<std::string>& windowsPaths);

}  // namespace cadenzor
