#pragma once

// The one place that decides how a path looks in a message to a person.

#include <string>

namespace cadenzor {

// A path held in Windows form (or a folder as the user typed it) as a
// message shows it: as it stands, for now, on Windows and on POSIX alike.
std::string DisplayPath(const std::string& windowsPath);

}  // namespace cadenzor
