#pragma once

// Turns a job record into the text of go.bat, or into the refusal the user
// sees. Pure: no files, no windows.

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
