#pragma once

// The Windows personality's view of the POSIX file system: drive Z: is the
// root, so Z:\home\u\a.wav is /home/u/a.wav. A path that starts with "/" or
// "\" is taken as a POSIX path once its backslashes are slashes, so that a
// path the user typed in POSIX form works as well.

#include <optional>
#include <string>

namespace cadenzor::posix {

// The POSIX path for a Windows path; nothing for another drive letter, which
// does not exist here. A relative path stays relative.
std::optional<std::string> ToPosixPath(const std::string& windowsPath);

// The Windows form of a POSIX path: an absolute path gets drive Z:, and every
// "/" becomes "\".
std::string ToWindowsPath(const std::string& posixPath);

// True when text starting at pos is a drive letter followed by ":\" or ":/".
bool IsDrivePathAt(const std::string& text, std::size_t pos);

}  // namespace cadenzor::posix
