#pragma once

// The whole of cadenzor-cmd as a call: its command line (without the
// program's own name) and the three standard descriptors the scripts' programs
// inherit; the exit code. main() only hands over; tests call it in-process.

#include <string>
#include <vector>

#include "cmd/process_launch.h"

namespace cadenzor::cmd {

// cadenzor-cmd [--trace] [--jobs N] SCRIPT [ARGUMENTS]
int Run(const std::vector<std::string>& arguments, StdHandles io);

}  // namespace cadenzor::cmd
