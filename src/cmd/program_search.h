#pragma once

// Finding the program a command names, the way a Windows command
// interpreter would, on a system whose programs carry no ".exe".

#include <optional>
#include <string>
#include <vector>

namespace cadenzor::cmd {

// The POSIX path of the program that a command's first word names. A name
// with a folder or a drive is taken as a path (Windows or POSIX form); a bare
// name is looked for in each absolute search folder in turn, never in the
// current folder, where a script may have changed into a folder of files
// that someone else put there. Each place is tried with the name as written
// and then without a trailing ".exe", so that "lame.exe" finds Debian's lame.
std::optional<std::string> FindProgram(const std::string& name,
                                       const std::vector<std::string>& searchFolders);

// Whether a program is a batch file, which the interpreter runs itself.
bool IsBatchFile(const std::string& path);

}  // namespace cadenzor::cmd
