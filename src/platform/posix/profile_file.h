#pragma once

// The settings file of the private-profile emulation on disk, saved the way
// Windows treats such a file: a read-only file is not written, and a file in
// a folder where no new file can be made is updated in place. Otherwise a
// save writes a temporary file beside it and renames that over it, so the
// file is never seen torn, even when the save is killed. Only a regular file
// is ever read or replaced; a symbolic link to one updates the file it
// points to.

#include <optional>
#include <string>

namespace cadenzor::posix {

// The file's text; the empty text for a missing file; nothing for a file
// that exists but is not a regular file or cannot be read.
std::optional<std::string> ReadProfileFile(const std::string& path);

// Replaces the file's text (creating the file when it is missing); false
// when it was left as it was. A successful save also removes temporary
// files that killed saves of this file left behind.
bool SaveProfileFile(const std::string& path, const std::string& bytes);

}  // namespace cadenzor::posix
