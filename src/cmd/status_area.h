#pragma once

// The text of the live status that cadenzor-cmd shows below a job's log on
// a terminal, and of the console's title beside it. Pure: the terminal side
// is cmd/status_terminal.h.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "journal/job_estimate.h"

namespace cadenzor::cmd {

struct RunningBlock {
    std::size_t number = 0;  // in the list, from 1
    std::string source;      // the source's name, or empty when not known
    double seconds = 0;      // how long it has run
};

struct JobStatus {
    std::string codec;  // the script's title, or empty
    std::size_t total = 0;
    std::size_t done = 0;  // the blocks that succeeded
    std::size_t failed = 0;
    std::vector<RunningBlock> running;  // in list order
    double elapsed = 0;
    int percent = 0;
    std::optional<double> secondsLeft;
};

using journal::Clock;

// How many lines the running blocks get when atATime run together on a
// terminal that many lines high: at most a third of it, one at least.
std::size_t BlockLines(std::size_t atATime, std::size_t terminalHeight);

// blockLines lines of running blocks ("3 · name · 0:42"; the last of them
// "+N more" when they do not fit; blank ones when fewer run; none at all
// when blockLines is 0), then the
// counts ("7 of 20 done · 1 failed · 2 running · 1:02 elapsed · about 2:10
// left"). No line is wider than width characters (UTF-8): a long source
// name is shortened, anything else cut.
std::vector<std::string> StatusLines(const JobStatus& status, std::size_t blockLines, std::size_t width);

// "LAME: 35% · 7 of 20 done, 1 failed · about 2:10 left".
std::string TitleText(const JobStatus& status);

}  // namespace cadenzor::cmd
