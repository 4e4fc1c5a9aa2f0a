#pragma once

// A block of a job in its own process: it runs the block's lines and tells
// the interpreter that started it how it ended, through a pipe of its own.

#include <cstddef>
#include <string>
#include <vector>

#include "cmd/interpreter.h"
#include "cmd/job_guard.h"
#include "cmd/program_failure.h"

namespace cadenzor::cmd {

struct BlockResult {
    bool done = false;
    bool interrupted = false;
    std::string output;  // what it wrote, when it did not write to the console
    int level = 0;
    bool startFailed = false;
    std::string startFailure;  // which program could not be started, and why
    std::string reason;      // why the job's rules failed the block, when they did
    std::string failedLine;  // the line to name when it failed
    ProgramEnd culprit;      // the first program that failed on its own, when one did

    bool Failed() const { return level != 0 || startFailed || !reason.empty(); }
};

// The report a block's process writes, and its reading: false when the text
// is no whole report (the process ended abnormally).
std::string ReportText(const BlockResult& result);
bool ReadReport(const std::string& text, BlockResult& result);

// Runs in the block's own process and writes its report to reportFd. The
// line named is the first whose program could not be started, else the one
// that set the errorlevel the block ends with.
int RunBlock(Interpreter& interpreter, std::vector<std::string> lines, std::vector<std::string> arguments,
             StdHandles io, int reportFd, JobGuard* guard, std::size_t block);

}  // namespace cadenzor::cmd
