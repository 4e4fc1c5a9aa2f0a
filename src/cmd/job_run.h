#pragma once

// cadenzor-cmd --jobs N: the file blocks of a job script, N at a time.

#include <string>
#include <string_view>
#include <vector>

#include "cmd/interpreter.h"
#include "cmd/job_guard.h"
#include "cmd/machine.h"
#include "jobscript/job_script_parts.h"

namespace cadenzor::cmd {

// Runs a script. A job script (jobscript/job_script_parts.h) runs its header
// once, then its file blocks up to filesAtATime at a time, each in a process
// of its own so that its errorlevel, labels, current folder and environment
// stay its own; then a summary naming the blocks that failed; then its
// footer. A block's output is shown whole when it ends, in list order; with
// one file at a time it goes straight to the console. Any other script runs
// as RunScript runs it. Returns the errorlevel the run ends with.
//
// When standard output is a terminal of a known size, its bottom lines show
// a live status (cmd/status_area.h) below the log, and the title the
// percentage and the time left; anywhere else the output is the job's own.
//
// With a guard whose journal covers the blocks, each block's outputs are set
// aside before it runs and restored when it fails, and its source is deleted
// only when its outputs are complete (cmd/job_guard.h). Ctrl+C, SIGHUP and
// SIGTERM stop the running blocks (killed after a grace time), undo them
// (but for those recorded as finished), name them, and end the run with 128
// plus the signal.
int RunJob(Interpreter& interpreter, std::string_view text, std::vector<std::string> batchArguments,
           int filesAtATime, JobGuard* guard = nullptr, Machine& machine = RealMachine());

}  // namespace cadenzor::cmd
