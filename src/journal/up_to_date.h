#pragma once

// Which listed items need no new conversion: every output of theirs was
// finished by an earlier job, is unchanged since, and was made from the
// source as it is now by the block the job would run now.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobscript/job_files.h"
#include "journal/journal.h"

namespace cadenzor::journal {

// A file named by its Windows path as a look finds it now; nothing when it
// is not there.
using FileStateOf = std::function<std::optional<FileState>(const std::string& path)>;

// One entry per item of JobFiles; scriptText is the script the builder
// gives for those items. An item is up to date when its block names an
// output, and for each: the finished one is known and still as it was, was
// made from a source of the same path, size, modification time and inode
// number as the item's now, and by the same command lines (the delete guard
// left out, BlockCommandDigests).
std::vector<bool> UpToDateItems(const std::vector<ItemFiles>& items, std::string_view scriptText,
                                const std::vector<KnownOutput>& finished, const FileStateOf& stateOf);

// The finished outputs that are still as they were and say what they were
// made from, to carry into the next journal.
std::vector<KnownOutput> StillAsTheyWere(const std::vector<KnownOutput>& finished, const FileStateOf& stateOf);

}  // namespace cadenzor::journal
