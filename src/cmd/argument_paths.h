#pragma once

// Windows paths in the arguments of a program, turned into the POSIX paths
// that the program running here understands.

#include <optional>
#include <string>
#include <vector>

namespace cadenzor::cmd {

// Maps the Windows path inside one argument: from the first drive letter
// followed by ":\" to the end (so wave:Z:\out\a.wav and @Z:\tmp\list.txt map
// too), or the whole argument when it starts with "/" or "\" and holds a
// backslash. Anything else, and a path on a drive that does not exist here,
// is left as it is.
std::string MapArgument(const std::string& argument);

// The folder the process was started in; "/" when it cannot be told.
std::string ProcessFolder();

// A POSIX path as seen from folder: an absolute path as it is, a relative
// one below folder. The empty path stays empty.
std::string InFolder(const std::string& folder, const std::string& posixPath);

// Whether the last path part of an argument holds the wildcards * or ?.
bool HasWildcard(const std::string& posixPath);

// Windows programs expand their own wildcards: the files and folders that a
// pattern in the last path part matches without regard to case, sorted, with
// the folder part kept as written (a relative one is looked up below
// folder). Empty when nothing matches.
std::vector<std::string> MatchWildcard(const std::string& posixPattern, const std::string& folder);

// The existing files and folders a path names, a relative one seen from
// folder: itself when it exists, else the matches of the wildcards in its
// last part. A name that really holds "*" or "?", which POSIX allows,
// therefore stands for itself alone.
std::vector<std::string> ExistingPaths(const std::string& posixPath, const std::string& folder);

// What a Windows program started in folder makes of one argument: the
// matches of its wildcards, or the argument itself when it names an existing
// path, holds no wildcard or matches nothing.
std::vector<std::string> ExpandArgument(const std::string& posixArgument, const std::string& folder);

// A path as cmd's commands take it, Windows or POSIX form, as a POSIX path;
// empty for a drive that does not exist here. A relative path stays relative.
std::string PathForCommand(const std::string& path);

// The same, with a relative path taken from folder, so that the command acts
// on the file the script means whatever the process's own folder is.
std::string PathForCommandIn(const std::string& path, const std::string& folder);

// The folder a path names, as "cd" makes it current: with its symbolic links
// and "." and ".." resolved; nothing when it is no folder that can be entered.
std::optional<std::string> EnterableFolder(const std::string& posixPath);

// The absolute Windows form of a POSIX path seen from folder, for messages.
std::string AbsoluteWindowsPath(const std::string& posixPath, const std::string& folder);

}  // namespace cadenzor::cmd
