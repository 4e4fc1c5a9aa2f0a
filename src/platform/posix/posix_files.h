#pragma once

// Whole-file reads and writes on POSIX paths.

#include <optional>
#include <string>

namespace cadenzor::posix {

std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes the bytes, appending or replacing; false on any failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes, bool append);

// Replaces the file's content so that it is never seen torn: the bytes go to
// a new file beside it, which is then renamed over it. On failure the old
// file stays as it was and nothing is left behind. A symbolic link is
// followed, so the file it points to is the one replaced.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);

}  // namespace cadenzor::posix
