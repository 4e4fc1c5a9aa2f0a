#pragma once

// Everything by which the interpreter changes the machine outside itself:
// the programs and processes it starts and the files it writes, moves and
// deletes. The interpreter reaches them only through a Machine, so that a
// harness can run any script with all of them stubbed out.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cmd/process_launch.h"

namespace cadenzor::cmd {

class Machine {
public:
    virtual ~Machine() = default;

    // Starts a program in folder, the interpreter's current folder, from
    // which a relative path is taken too; -1 with errno set when it cannot be
    // started.
    virtual pid_t Start(const std::string& path, const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment, StdHandles io, const std::string& folder) = 0;
    // Runs part of the interpreter in a process of its own, as a command of
    // a pipeline; run receives the handles to use and returns the exit status.
    virtual pid_t StartChild(StdHandles io, const std::vector<int>& closeInChild,
                             const std::function<int(StdHandles)>& run) = 0;
    // The exit status of a started process.
    virtual int Wait(pid_t pid) = 0;
    // Whether a started process has ended (and is waited for) already.
    virtual bool Reaped(pid_t pid) {
        Wait(pid);
        return true;
    }

    // The file commands get absolute paths. Opens the file of a redirection
    // with open(2) flags; -1 with errno set.
    virtual int OpenFile(const std::string& path, int flags) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    virtual bool MoveFile(const std::string& from, const std::string& to) = 0;
    // Makes `to`, a file that does not exist yet, a copy of `from` that can
    // be renamed over it to bring it back (platform/posix/whole_copy.h).
    // Nothing when it was made, else why not.
    virtual std::optional<std::string> CopyWhole(const std::string& from, const std::string& to) = 0;

    // Asked before each line; false ends the run at once. A harness bounds
    // the work of a script that loops with it.
    virtual bool KeepRunning() { return true; }
};

// The machine the interpreter runs on.
Machine& RealMachine();

}  // namespace cadenzor::cmd
