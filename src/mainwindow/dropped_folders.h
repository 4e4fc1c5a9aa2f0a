#pragma once

// The folders dropped on the file list, kept as folders: looked at again
// (on Go, or F5 in the list), each brings the list up to date with what was
// added to it or removed from it on disk since the drop. A file the list
// knew from a folder and the user removed from the list stays removed.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "jobscript/job_record.h"
#include "platform/platform.h"

namespace cadenzor {

// What a look at the dropped folders changes in the list.
struct ListUpdate {
    // One flag per listed row: the file is gone from its folder.
    std::vector<bool> removed;
    // New files, each with the row it goes before (the row count: at the
    // end), in the order they take there.
    std::vector<std::pair<std::size_t, JobItem>> added;
    std::size_t RemovedCount() const;
    bool Empty() const { return added.empty() && RemovedCount() == 0; }
};

class DroppedFolders {
public:
    // Keeps each folder among a drop's native paths, with the items the
    // drop listed from it.
    void Remember(Platform& platform, const std::vector<std::string>& nativePaths,
                  const std::vector<JobItem>& listed);
    void Forget() { folders_.clear(); }
    bool Empty() const { return folders_.empty(); }

    // Looks at every kept folder again, with the drop's own walk and rules,
    // against the rows listed now, and learns the files it adds and those
    // gone. A folder that cannot be read now changes nothing, and neither
    // does a sub-folder: its files may be back once it can be read.
    ListUpdate Refresh(Platform& platform, const std::vector<JobItem>& rows);

private:
    struct Folder {
        std::string nativePath;
        std::unordered_set<std::string> known;  // every file listed from it, by path
    };
    std::vector<Folder> folders_;
};

// "3 files added, 1 removed"; empty when nothing changed.
std::string ListUpdateText(const ListUpdate& update);

}  // namespace cadenzor
