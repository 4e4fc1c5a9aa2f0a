#pragma once

// Windows paths in the arguments of a program, turned into the POSIX paths
// that the program running here understands.

#include <string>
#include <vector>

namespace cadenzor::cmd {

// Maps the Windows path inside one argument: from the first drive letter
// followed by ":\" to the end (so wave:Z:\out\a.wav and @Z:\tmp\list.txt map
// too), or the whole argument when it starts with "/" or "\" and holds a
// backslash. Anything else, and a path on a drive that does not exist here,
// is left as it is.
std::string MapArgument(const std::string& argument);

// Whether the last path part of an argument holds the wildcards * or ?.
bool HasWildcard(const std::string& posixPath);

// Windows programs expand their own wildcards: the files and folders that a
// pattern in the last path part matches without regard to case, sorted, with
// the folder part kept as written. Empty when nothing matches.
std::vector<std::string> MatchWildcard(const std::string& posixPattern);

// The existing files and folders a path names: itself when it exists, else
// the matches of the wildcards in its last part. A name that really holds
// "*" or "?", which POSIX allows, therefore stands for itself alone.
std::vector<std::string> ExistingPaths(const std::string& posixPath);

// What a Windows program makes of one argument: the matches of its
// wildcards, or the argument itself when it names an existing path, holds
// no wildcard or matches nothing.
std::vector<std::string> ExpandArgument(const std::string& posixArgument);

// A path as cmd's commands take it, Windows or POSIX form, as a POSIX path;
// empty for a drive that does not exist here.
std::string PathForCommand(const std::string& path);

// The current folder in Windows form, such as Z:\tmp.
std::string CurrentWindowsFolder();

// The absolute Windows form of a POSIX path, for messages.
std::string AbsoluteWindowsPath(const std::string& posixPath);

}  // namespace cadenzor::cmd
