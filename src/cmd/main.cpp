// cadenzor-cmd SCRIPT: runs a batch file (go.bat, help.bat) on POSIX systems.
// SCRIPT may be a POSIX path or a Windows path on drive Z:. --trace shows
// each program's real argument list before it starts; --jobs N runs the
// file blocks of a job script N at a time (job_run.h).

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "cmd/interpreter.h"
#include "cmd/job_run.h"
#include "cmd/script_file.h"
#include "platform/posix/windows_paths.h"

namespace {

// 1 to kMaxFilesAtATime, as a whole number and nothing else.
std::optional<int> FilesAtATime(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > cadenzor::kMaxFilesAtATime) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace cadenzor;
    bool trace = false;
    std::optional<int> jobs;
    bool usable = true;
    while (argc > 1 && usable) {
        const std::string_view option = argv[1];
        if (option == "--trace") {
            trace = true;
        } else if (option == "--jobs" && argc > 2) {
            jobs = FilesAtATime(argv[2]);
            usable = jobs.has_value();
            --argc;
            ++argv;
        } else {
            break;
        }
        --argc;
        ++argv;
    }
    if (argc < 2 || !usable) {
        std::cerr << "Usage: cadenzor-cmd [--trace] [--jobs N] SCRIPT [ARGUMENTS]\n"
                     "N, the files run at a time, is 1 to "
                  << kMaxFilesAtATime << ".\n";
        return 1;
    }
    const std::string name = argv[1];
    const std::string path = posix::IsDrivePathAt(name, 0) ? posix::ToPosixPath(name).value_or("") : name;
    const std::optional<std::string> text = cmd::ReadScriptFile(path);
    if (!text) {
        std::cerr << "The system cannot find the file specified.\n";
        return 1;
    }

    std::vector<std::string> batchArguments(argv + 1, argv + argc);
    cmd::Interpreter interpreter(cmd::Environment::FromPosix(environ), cmd::StdHandles{});
    interpreter.TraceProgramStarts(trace);
    const int level = jobs ? cmd::RunJob(interpreter, *text, std::move(batchArguments), *jobs)
                           : interpreter.RunScript(*text, std::move(batchArguments));
    return level > 255 ? 255 : level;
}
