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
    // filesAtATime above 0 marks a job script whose file blocks may run that
    // many at a time where the interpreter can (cadenzor-cmd --jobs); 0 runs
    // any script plainly. Windows' own cmd runs every script plainly.
    virtual bool StartScript(const std::string& scriptPath, bool idle, int filesAtATime) = 0;
    // The script with no window at all (used for QuickTime).
    virtual bool StartHidden(const std::string& scriptPath) = 0;
};

}  // namespace cadenzor
