#pragma once

// cadenzor-cmd --jobs N: the file blocks of a job script, N at a time.

#include <string>
#include <string_view>
#include <vector>

#include "cmd/interpreter.h"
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
int RunJob(Interpreter& interpreter, std::string_view text, std::vector<std::string> batchArguments,
           int filesAtATime, Machine& machine = RealMachine());

}  // namespace cadenzor::cmd
