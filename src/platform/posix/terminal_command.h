#pragma once

// Which terminal emulator opens the console window of a script, and how it
// is told to run a command.

#include <optional>
#include <string>
#include <vector>

namespace cadenzor::posix {

// The argv that opens a window running command (command[0] a path), for the
// first terminal emulator found on PATH; nothing when there is none.
std::optional<std::vector<std::string>> TerminalCommand(const std::vector<std::string>& command);

}  // namespace cadenzor::posix
