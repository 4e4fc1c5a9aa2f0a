#pragma once

#include <string>

namespace cadenzor {

// One start of a written script (go.bat or help.bat).
struct ScriptStart {
    std::string scriptPath;
    // A console window that runs the script; false runs it with no window at
    // all (a tool that converts or shows its help in a window of its own).
    bool console = true;
    // Idle priority instead of normal, for a console's script.
    bool idle = false;
    // Above 0 marks a job script whose file blocks may run that many at a
    // time where the interpreter can (cadenzor-cmd --jobs); 0 runs any script
    // plainly. Windows' own cmd runs every script plainly.
    int filesAtATime = 0;
};

// Starts a written script and returns at once; nothing waits for it. The
// result says whether the start succeeded, so that the caller can tell the
// user instead of failing silently.
class ScriptStarter {
public:
    virtual ~ScriptStarter() = default;
    virtual bool Start(const ScriptStart& start) = 0;
};

}  // namespace cadenzor
