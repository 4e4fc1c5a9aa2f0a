#pragma once

// Reading a batch file, for the interpreter's command line and for the
// batch files that a script starts.

#include <optional>
#include <string>

namespace cadenzor::cmd {

// The bytes of a batch file named by a POSIX path; nothing when it cannot be read.
std::optional<std::string> ReadScriptFile(const std::string& posixPath);

}  // namespace cadenzor::cmd
