#pragma once

// A copy of a file that stands in for it: same content, mode, owner and
// times, so that renaming the copy over the file brings the file back as it
// was. It shares the file's blocks where the file system can (a reflink on
// Btrfs or XFS) and is a plain copy elsewhere (ext4, tmpfs).

#include <optional>
#include <string>

namespace cadenzor::posix {

// Makes `to`, a file that must not exist yet, such a copy of the regular
// file `from`. Nothing when it was made, else why not in strerror's words
// ("No space left on device"); a copy that could not be finished is
// removed.
std::optional<std::string> MakeWholeCopy(const std::string& from, const std::string& to);

}  // namespace cadenzor::posix
