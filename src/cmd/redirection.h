#pragma once

// Pointing a command's standard handles at the targets of its redirections.

#include <vector>

#include "cmd/builtins.h"
#include "cmd/line_parser.h"

namespace cadenzor::cmd {

// Applies the redirections from left to right to io. Files go through the
// state's machine and are added to opened (the caller closes them); a device
// name goes to the console handles or to nothing, never to a file. Returns
// false, with the message written and errorlevel 1, when a file cannot be
// opened.
bool ApplyRedirections(const std::vector<Redirection>& redirections, StdHandles console, StdHandles& io,
                       std::vector<int>& opened, ShellState& state);

void CloseAll(std::vector<int>& fds);

}  // namespace cadenzor::cmd
