// cadenzor-cmd SCRIPT: runs a batch file (go.bat, help.bat) on POSIX systems.
// SCRIPT may be a POSIX path or a Windows path on drive Z:. --trace shows
// each program's real argument list before it starts.

#include <unistd.h>

#include <iostream>
#include <string_view>

#include "cmd/interpreter.h"
#include "cmd/script_file.h"
#include "platform/posix/windows_paths.h"

int main(int argc, char** argv) {
    using namespace cadenzor;
    const bool trace = argc > 1 && std::string_view(argv[1]) == "--trace";
    if (trace) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::cerr << "Usage: cadenzor-cmd [--trace] SCRIPT [ARGUMENTS]\n";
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
    const int level = interpreter.RunScript(*text, std::move(batchArguments));
    return level > 255 ? 255 : level;
}
