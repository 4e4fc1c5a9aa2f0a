#pragma once

// The checks a job passes before it starts, which only the file system can
// answer: names are compared by file identity, so that no spelling of a
// folder (a trailing ".", a doubled separator, a link) hides a clash.

#include <optional>
#include <vector>

#include "jobscript/job_files.h"
#include "jobscript/job_record.h"
#include "platform/file_facts.h"

namespace cadenzor {

// A refusal when the job would
// - read a listed file that is neither a file nor a folder (a named pipe,
//   a socket, a device), which could wait for a writer for ever,
// - need a folder where a file is (the output folder, or any output's),
// - list one file twice,
// - write a file that is one of its listed sources,
// - write one file from two listed items,
// - or overwrite an existing file that it then moves or deletes;
// nothing when it may start. The Tag codec and the gain tools change their
// listed files in place by design and are not checked.
// items are the record's JobFiles. Every path is looked at once through facts,
// which Go shares with its later checks.
std::optional<Refusal> CheckJobFiles(FileFactsCache& facts, const JobRecord& record,
                                     const std::vector<ItemFiles>& items);

// Whether Go makes the typed output folder (once every check has passed).
bool MakesOutputFolder(const JobRecord& record);

}  // namespace cadenzor
