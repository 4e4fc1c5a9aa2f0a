#pragma once

// What Go does for the job journal (go.job) of a job cadenzor-cmd runs: it
// refuses to delete sources whose length nothing can check, and writes the
// plan of the blocks beside the script.

#include <optional>
#include <string>
#include <vector>

#include "jobscript/job_files.h"
#include "jobscript/job_record.h"
#include "platform/platform.h"

namespace cadenzor {

// With "Delete source files" ticked, each source must say how long it plays,
// so that its outputs can be checked before it is deleted.
std::optional<Refusal> CheckSourcesDeclareLength(Platform& platform, const std::vector<ItemFiles>& items);

// Writes the journal of the script (its text as written) with the given job
// id; false when it could not be written.
bool WriteJobJournal(Platform& platform, const std::string& scriptPath, const std::string& jobId,
                     const std::vector<ItemFiles>& items, const std::string& scriptText);

}  // namespace cadenzor
