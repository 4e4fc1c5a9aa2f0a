#include "platform/posix/terminal_command.h"

#include "platform/posix/detached_process.h"

namespace cadenzor::posix {

namespace {

struct Terminal {
    const char* program;
    const char* runOption;  // what precedes the command to run
};

// In order of preference: Debian's choice of the user's terminal first.
constexpr Terminal kTerminals[] = {
    {"x-terminal-emulator", "-e"},
    {"xterm", "-e"},
    {"gnome-terminal", "--"},
    {"konsole", "-e"},
    {"xfce4-terminal", "-x"},
    {"mate-terminal", "-x"},
};

}  // namespace

std::optional<std::vector<std::string>> TerminalCommand(const std::vector<std::string>& command) {
    for (const Terminal& terminal : kTerminals) {
        std::optional<std::string> path = FindOnPath(terminal.program);
        if (!path) continue;
        std::vector<std::string> argv = {*path, terminal.runOption};
        argv.insert(argv.end(), command.begin(), command.end());
        return argv;
    }
    return std::nullopt;
}

}  // namespace cadenzor::posix
