#pragma once

// The one place that decides how a path looks to a person, in a message or
// a box, and how a path a person typed is read back.

#include <string>

namespace cadenzor {

// A path held in Windows form (or a folder as the user typed it) as a person
// reads it: as it stands on Windows, in POSIX form on POSIX (Z:\home\u\x is
// /home/u/x). Asks the current platform.
std::string DisplayPath(const std::string& windowsPath);

// A path as a person typed it in the Windows form the rest of the system
// holds: on POSIX "Z:\home\u\x", "/home/u/x" and "~/x" all name the same
// file; a bare program name or a relative path stays as typed.
std::string ParseTypedPath(const std::string& typedText);

}  // namespace cadenzor
