/*
 * Parses the interpreter's command line, reads the script, and runs it either plainly or as a job
 * under a JobGuard. Options come first. The first word that is not an option, or a "--jobs" with
 * nothing after it, is taken as the script, and the words from it on become the batch arguments. A
 * guard that cannot be claimed stops the run. A claimed guard forces one file at a time unless
 * --jobs gave a count, and it is told when the job has ended.
 */
#include "cmd/run.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "cmd/builtins.h"
#include "cmd/interpreter.h"
#include "cmd/job_guard.h"
#include "cmd/job_run.h"
#include "cmd/script_file.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::cmd {

namespace {

constexpr std::string_view kAnotherJobRuns =
    "Another job of this data folder is still running in its console window, so this one was not started.";

// 1 to kMaxFilesAtATime, as a whole number and nothing else.
std::optional<int> FilesAtATime(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Rejects an empty or partly numeric text such as "3x", and anything out of range: "0" gives
    // nothing, while "4" gives 4 when the maximum allows it.
    if (end == text.c_str() || *end != '\0' || value < 1 || value > kMaxFilesAtATime) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

int Run(const std::vector<std::string>& arguments, StdHandles io) {
    bool trace = false;
    std::optional<int> jobs;
    bool usable = true;
    std::size_t next = 0;
    while (next < arguments.size() && usable) {
        const std::string_view option = arguments[next];
        if (option == "--trace") {
            trace = true;
        } else if (option == "--jobs" && next + 1 < arguments.size()) {
            jobs = FilesAtATime(arguments[++next]);
            usable = jobs.has_value();
        } else {
            break;
        }
        ++next;
    }
    if (next >= arguments.size() || !usable) {
        WriteText(io.err, "Usage: cadenzor-cmd [--trace] [--jobs N] SCRIPT [ARGUMENTS]\n"
                          "N, the files run at a time, is 1 to " +
                              std::to_string(kMaxFilesAtATime) + ".\n");
        return 1;
    }
    const std::string& name = arguments[next];
    // A drive path that cannot be converted becomes empty, which ReadScriptFile refuses.
    const std::string path = posix::IsDrivePathAt(name, 0) ? posix::ToPosixPath(name).value_or("") : name;
    const std::optional<std::string> text = ReadScriptFile(path);
    if (!text) {
        WriteText(io.err, "The system cannot find the file specified.\n");
        return 1;
    }

    // The job Go wrote a journal for runs under its rules, one file at a
    // time unless asked otherwise; a second interpreter of the same job or
    // data folder must not run it over the first.
    const std::unique_ptr<JobGuard> guard = JobGuard::ForScript(path, *text);
    if (guard && !guard->Claim()) {
        WriteText(io.err, std::string(kAnotherJobRuns) + "\n");
        return 1;
    }
    if (guard && !jobs) jobs = 1;

    std::vector<std::string> batchArguments(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
    Interpreter interpreter(Environment::FromPosix(environ), io);
    interpreter.TraceProgramStarts(trace);
    const int level = jobs ? RunJob(interpreter, *text, std::move(batchArguments), *jobs, guard.get())
                           : interpreter.RunScript(*text, std::move(batchArguments));
    if (guard) guard->JobEnded();
    // Levels above 255 are cut to 255, the largest exit status.
    return level > 255 ? 255 : level;
}

}  // namespace cadenzor::cmd
