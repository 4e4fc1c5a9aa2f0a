#pragma once

// Finding the program a command names, the way a Windows command
// interpreter would, on a system whose programs carry no ".exe".

#include <optional>
#include <string>
#include <vector>

namespace cadenzor::cmd {

// The POSIX path of the program that a command's first word names. A name
// with a folder or a drive is taken as a path (Windows or POSIX form); a bare
// name is looked for in the current folder, then in each search folder. Each
// place is tried with the name as written and then without a trailing ".exe",
// so that "lame.exe" finds Debian's lame.
std::optional<std::string> FindProgram(const std::string& name,
                                       const std::vector<std::string>& searchFolders);

// Whether a program is a batch file, which the interpreter runs itself.
bool IsBatchFile(const std::string& path);

}  // namespace cadenzor::cmd
