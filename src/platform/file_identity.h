#pragma once

// Which file a path names, however it is spelt: "Z:\m\s\.", "Z:\m\\s",
// "/m/s" and a folder reached through a link all name the same folder.
// Jobs are checked with these before they start, so that no file is
// written over one of the job's own sources or twice in one job.

#include <string>

#include "platform/platform.h"

namespace cadenzor {

struct FileIdentity {
    // The file itself when it exists, else its nearest existing folder.
    FileId nearest;
    // The names below that folder, lower-cased, "\" between; empty when the
    // file exists. Names are compared without regard to case: on a case-blind
    // file system such as a FAT stick two spellings are one file, and a
    // needless refusal costs less than an overwritten source.
    std::string rest;
    // False when not even a root of the path exists; then rest holds the
    // whole path, lower-cased.
    bool anchored = false;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(Platform& platform, const std::string& windowsPath);

}  // namespace cadenzor
