#pragma once

// Which listed items need no new conversion: every output of theirs was
// finished by an earlier job, is unchanged since, and is not older than its
// source.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobscript/job_files.h"
#include "journal/journal.h"

namespace cadenzor::journal {

// The size and modification time of a file named by its Windows path;
// nothing when it is not there.
using StampOf = std::function<std::optional<FileStamp>(const std::string& path)>;

// One entry per item of JobFiles.
std::vector<bool> UpToDateItems(const std::vector<ItemFiles>& items, const std::vector<KnownOutput>& finished,
                                const StampOf& stampOf);

// The finished outputs that are still as they were, to carry into the next
// journal.
std::vector<KnownOutput> StillAsTheyWere(const std::vector<KnownOutput>& finished, const StampOf& stampOf);

}  // namespace cadenzor::journal
