#pragma once

// Go's checks of what a job needs from this system beyond its files: every
// program it runs is there, and loudgain's input folder is one album it
// can measure.

#include <optional>

#include "jobscript/job_record.h"
#include "platform/platform.h"

namespace cadenzor {

// The first program of the job that is not installed, named with its
// Debian package, instead of a console saying "is not recognized".
std::optional<Refusal> CheckJobPrograms(Platform& platform, const JobRecord& record, const JobOutcome& outcome);

// A gain tool that takes a folder as one album, on an input folder whose
// files it cannot take together.
std::optional<Refusal> CheckGainFolder(Platform& platform, const JobRecord& record);

// Both of the above, for Go.
std::optional<Refusal> CheckJobNeeds(Platform& platform, const JobRecord& record, const JobOutcome& outcome);

}  // namespace cadenzor
