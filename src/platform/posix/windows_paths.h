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

// Whether a POSIX path reaches the programs of a job script as the same
// path: every name valid UTF-8 (the ANSI code page here) without U+FFFD, the
// mark a name that was not UTF-8 leaves once decoded, and without "\",
// which the Windows form would read as a separator.
bool IsFaithfulPosixPath(const std::string& posixPath);

// A path as a person reads it: the POSIX form of a "Z:" path (and of a
// relative one); a path of another drive, which names nothing here, as it
// stands.
std::string DisplayPath(const std::string& windowsPath);

// A path as a person typed it, in Windows form: "Z:\..." as it stands, a
// POSIX path ("/..." or "\...") and a leading "~" (the home folder) in their
// "Z:" form; anything else (a bare program name, a relative path, "~" without
// a usable home folder) as typed.
std::string ParseTypedPath(const std::string& typedText, const std::string& homeFolder);

// A typed folder in Windows form, for a job: "Z:\..." as it stands, a POSIX
// path ("/..." or "\...") and a leading "~" (the home folder) in their "Z:"
// form; nothing for anything else (a relative path, another drive), which
// would name a different folder for every program that resolves it.
std::optional<std::string> ResolveTypedFolder(const std::string& folderText, const std::string& homeFolder);

// True when text starting at pos is a drive letter followed by ":\" or ":/".
bool IsDrivePathAt(const std::string& text, std::size_t pos);

}  // namespace cadenzor::posix
