#pragma once

// The user's own folders, as the desktop's conventions name them.

#include <string>

namespace cadenzor::posix {

// $HOME, else the home folder of the user database; empty when neither is
// known.
std::string HomeFolder();

// $XDG_CONFIG_HOME when it is an absolute path (the convention ignores any
// other), else the home folder's ".config"; empty when no home is known.
std::string ConfigFolder();

}  // namespace cadenzor::posix
