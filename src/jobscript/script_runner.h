#pragma once

#include <string>

namespace cadenzor {

// Starts a written script and returns at once; nothing waits for it.
// The result says whether the start succeeded, so that the caller can tell
// the user instead of failing silently.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    // A console window that runs the script, at idle or normal priority.
    virtual bool StartScript(const std::string& scriptPath, bool idle) = 0;
    // The script with no window at all (used for QuickTime).
    virtual bool StartHidden(const std::string& scriptPath) = 0;
};

}  // namespace cadenzor
