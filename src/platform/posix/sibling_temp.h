#pragma once

// Temporary files beside a file that is replaced by renaming one over it.
// They are named after that file (its name, ".tmp", the writer's process id,
// "-" and a counter), so that they are known as its temporaries, and each
// is locked for as long as its writer lives, so that one a killed writer
// left behind can be told from one a live writer still fills.

#include <string>

namespace cadenzor::posix {

// A new, empty, locked file beside target, opened for writing; its path is
// returned through tempPath. -1 with errno set when none can be made.
int CreateSiblingTemp(const std::string& target, std::string& tempPath);

// Removes the temporaries of target that no live writer holds: unlocked,
// ours, and not changed for some seconds (the last closes the moment
// between a writer's creating and locking its file).
void RemoveStaleSiblingTemps(const std::string& target);

}  // namespace cadenzor::posix
