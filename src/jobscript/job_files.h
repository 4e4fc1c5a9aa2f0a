#pragma once

// The files a job's blocks touch, for the checks that need the file system
// (is an output the same file as a source? does a temporary file exist
// already?). Pure: it reports paths and asks nothing of the disk.

#include <string>
#include <vector>

#include "jobscript/job_record.h"

namespace cadenzor {

// The files one listed item's block touches, as raw Windows paths (unquoted, "%" not doubled).
struct ItemFiles {
    std::string source;                  // the listed file (folder + name)
    std::vector<std::string> writes;     // every file the block writes, in script order, also those a
                                         // program writes by itself beside the source and those then moved
    std::vector<std::string> temporaries;// the subset of writes that the block later moves away or deletes
    bool deletesSource = false;          // "Delete source files" ticked
};

// Where an item's block writes its outputs, ending in "\": beside its source
// without an output folder; with one, that folder plus the item's relative
// folder.
std::string OutputFolderOf(const JobRecord& record, const JobItem& item);

// One entry per listed item, in list order, for jobs with file blocks; empty
// for the Tag codec, the gain tools and for a record the builder refuses.
// Within one item the same path may appear twice (oggdec's WAV moved into
// the folder it already lies in).
std::vector<ItemFiles> JobFiles(const JobRecord& record);
// The same for a record the builder has just accepted, without building its
// script a second time.
std::vector<ItemFiles> JobFilesOfAccepted(const JobRecord& record);

}  // namespace cadenzor
