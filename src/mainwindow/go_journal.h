#pragma once

// What Go does for the job journal (go.job) of a job cadenzor-cmd runs: it
// refuses to delete sources whose length nothing can check, and writes the
// plan of the blocks beside the script.

#include <optional>
#include <string>
#include <vector>

#include "jobscript/job_files.h"
#include "jobscript/job_record.h"
#include "journal/journal.h"
#include "platform/file_facts.h"
#include "platform/platform.h"

namespace cadenzor {

// With "Delete source files" ticked, each source must say how long it plays,
// so that its outputs can be checked before it is deleted.
std::optional<Refusal> CheckSourcesDeclareLength(Platform& platform, const std::vector<ItemFiles>& items);

// Which listed items the job converts, from the journal of the job before
// it: with skip, those whose outputs are not all up to date (every item
// otherwise), judged against the blocks of scriptText, the script built for
// all the items. The outputs earlier jobs finished that are still as they
// were are carried into the new journal either way. Sources and outputs are
// looked at through the facts the start checks gathered.
struct SkipDecision {
    std::vector<std::size_t> kept;            // list indices, in order
    std::size_t listed = 0;
    std::vector<journal::KnownOutput> known;
};
SkipDecision DecideSkips(FileFactsCache& facts, const std::string& scriptPath, const std::vector<ItemFiles>& items,
                         const std::string& scriptText, bool skip);

// The journal Go wrote: its plan, and the length of its text, after which
// cadenzor-cmd appends. The window follows the job from these without
// reading Go's part back.
struct WrittenJournal {
    journal::JobPlan plan;
    std::size_t bytes = 0;
};

// Writes the journal of the script (its text as the builder gave it) with
// the given job id, for the items the decision kept (listed: their rows,
// one for each of items, which name each block's source in the console by
// its path below the folder it was dropped with); nothing when it could not
// be written.
std::optional<WrittenJournal> WriteJobJournal(Platform& platform, const std::string& scriptPath,
                                              const std::string& jobId, const std::vector<ItemFiles>& items,
                                              const std::string& scriptText, const SkipDecision& skips,
                                              const std::vector<JobItem>& listed = {});

// An item's path below the folder it was dropped with ("Artist\Album\01.flac"),
// in Windows form; empty for an item that came in alone or from a folder
// without subfolders, which its file name names well enough.
std::string PathBelowDroppedFolder(const JobItem& item);

}  // namespace cadenzor
