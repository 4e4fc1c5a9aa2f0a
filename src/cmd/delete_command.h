#pragma once

// cmd's del (and erase): deletes the named files; its switches /p, /f, /q
// and /a are read as switches, never as file names.

#include <string_view>

#include "cmd/builtins.h"

namespace cadenzor::cmd {

Outcome Delete(ShellState& state, std::string_view arguments, StdHandles io);

}  // namespace cadenzor::cmd
