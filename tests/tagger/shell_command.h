#pragma once

// Runs a shell command for the tagger's tests and keeps what it printed.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace cadenzor::tagger {

struct Finished {
    std::string output;  // standard output only
    int status = -1;     // the exit code; -1 when it did not exit
};

inline Finished Started(const std::string& command) {
    Finished run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

}  // namespace cadenzor::tagger
