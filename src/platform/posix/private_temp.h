#pragma once

// Cadenzor's own temporary folder. Its scripts (help.bat) and list files
// (Filelist.txt) have fixed names; in the shared temporary folder another
// user could put a file of that name there first, or change ours before it
// runs. So they go to a folder of the user's own under it: "cadenzor-" and
// the user id, made with mode 0700, and used only while it is a real folder
// (no link), owned by the user and writable by nobody else. When that name
// is taken by anything else, a folder of a new name is made instead.

#include <optional>
#include <string>

namespace cadenzor::posix {

// The usual name alone, under the first trustworthy base, made with mode
// 0700 when missing; nothing when no base is trustworthy. What holds the
// name is for the caller to check.
std::optional<std::string> UsualPrivateFolder();

class PrivateTempFolder {
public:
    // Under TMPDIR when it is an absolute path and trustworthy, else under
    // /tmp; nothing when no private folder can be had.
    std::optional<std::string> Get();

private:
    // A folder made under a new name, kept for the next call so that a
    // taken name does not make a new folder every time.
    std::string made_;
};

}  // namespace cadenzor::posix
