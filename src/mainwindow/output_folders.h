#pragma once

// The folders a job writes into, made by Go once every check has passed,
// with the album cover carried into each mirrored album folder.

#include <optional>

#include "jobscript/job_record.h"
#include "platform/file_facts.h"

namespace cadenzor {

// Makes the typed output folder and each item's own output folder below it
// (each folder once); where an item's source folder holds a cover image
// (cover, folder or front, .jpg or .png, any case) and its output folder is
// another folder, copies the image there unless a file of that name is
// there already (through Platform::CopyCompanionFile, which copies nothing
// the output folder's readers should not see). A refusal naming the first folder that cannot be made;
// nothing is made for a job that writes beside its sources. facts are those
// the start checks gathered, before any folder was made.
std::optional<Refusal> MakeOutputFolders(FileFactsCache& facts, const JobRecord& record);

}  // namespace cadenzor
