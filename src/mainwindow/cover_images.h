#pragma once

// The album covers a job carries along: images beside the listed files,
// named cover, folder or front, .jpg or .png, in any case.

#include <string>
#include <string_view>

#include "jobscript/job_record.h"

namespace cadenzor {

bool IsCoverImageName(std::string_view name);
// The cover names as wildcard patterns joined by ";".
const std::string& CoverPatterns();
// The folder that was dropped with an item (the item's own folder for a
// file added alone): a cover that is a link is copied only when it leads
// to a file inside it.
std::string DroppedFolderOf(const JobItem& item);

}  // namespace cadenzor
