#pragma once

// The journal's plan of a job, from the files its blocks touch.

#include <string_view>
#include <vector>

#include "jobscript/job_files.h"
#include "journal/journal.h"

namespace cadenzor::journal {

// scriptText is the script as the builder gives it; the file written from it
// ends with one more CR LF, and the digest is that file's.
// One block per item, in order: block i converts list item listIndices[i]
// (all of the list when listIndices is empty). A file the block writes and
// then moves or deletes is a temporary; every other file it writes is an
// output.
JobPlan PlanFor(const std::vector<ItemFiles>& items, std::string_view scriptText,
                const std::vector<std::size_t>& listIndices = {});

// The plan's blocks alone, each with the digest of its command lines in the
// script (none when the script's blocks are not the items').
std::vector<BlockPlan> BlocksFor(const std::vector<ItemFiles>& items, std::string_view scriptText,
                                 const std::vector<std::size_t>& listIndices = {});

}  // namespace cadenzor::journal
