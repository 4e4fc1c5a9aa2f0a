#pragma once

// Starting programs that the system never waits for. No shell is involved:
// the program gets exactly the arguments given.

#include <optional>
#include <string>
#include <vector>

namespace cadenzor::posix {

// The first executable file of that name in the folders of PATH; the name
// itself when it already holds a "/" and is executable.
std::optional<std::string> FindOnPath(const std::string& name);

struct DetachedOptions {
    bool lowestPriority = false;  // nice 19
    bool silent = false;          // standard output and error to /dev/null
};

// Runs argv[0] (a path) with argv in a new session, detached: an
// intermediate child starts it and exits at once, so the program is never
// our child and leaves no zombie. Standard input is /dev/null. True once the
// program has been executed; false when it could not be.
bool StartDetached(const std::vector<std::string>& argv, const DetachedOptions& options);

}  // namespace cadenzor::posix
