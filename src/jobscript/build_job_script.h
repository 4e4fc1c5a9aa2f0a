#pragma once

// Turns a job record into the text of go.bat, or into the refusal the user
// sees. Pure: no files, no windows.
//
// Every script it writes has the shape of job_script_parts.h: a header up
// to and including the first cd line (and win2dos right after it), one
// block per file ending with the separator line when there is more than one
// file (the gain tools and the tagger: their one command is the one block),
// and a last pause or cls line. Blocks jump only to their own labels, so
// cadenzor-cmd --jobs can run them side by side; keep it so.

#include <string>
#include <vector>

#include "jobscript/job_record.h"

namespace cadenzor {

JobOutcome BuildJobScript(const JobRecord& record);

// The folder box text as Go normalises it: trimmed, and ending in "\" when
// it is not empty.
std::string NormaliseFolderText(const std::string& typed);

// The files (unquoted full paths) that an accepted job writes and then moves
// or deletes, in script order: the temporaries of JobFiles (job_files.h),
// which supersedes this list.
std::vector<std::string> IntermediateWavFiles(const JobRecord& record);

// Name of the tagger's list file in the temporary folder.
inline constexpr const char* kListFileName = "Filelist.txt";

}  // namespace cadenzor
