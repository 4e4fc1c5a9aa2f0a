#pragma once

// Runs the lines of a batch file the way cmd does for the subset the job
// and help scripts use.

#include <string>
#include <string_view>
#include <vector>

#include "cmd/builtins.h"
#include "cmd/line_parser.h"
#include "cmd/process_launch.h"

namespace cadenzor::cmd {

class Interpreter {
public:
    Interpreter(Environment environment, StdHandles io);

    // Runs a script (CR LF or LF line ends); returns the errorlevel it ends
    // with. batchArguments[0] is the script's own name (%0).
    int RunScript(std::string_view text, std::vector<std::string> batchArguments = {});

    int ErrorLevel() const { return state_.errorLevel; }
    const Environment& Env() const { return state_.environment; }

private:
    Outcome RunLine(std::string_view rawLine);
    Outcome RunPipeline(const Pipeline& pipeline);
    Outcome RunSingle(const SimpleCommand& command);
    void RunJoined(const Pipeline& pipeline);
    Outcome RunText(std::string_view text, StdHandles io);
    Outcome RunIf(std::string_view arguments, StdHandles io);
    Outcome RunExternal(std::string_view text, StdHandles io);
    // Starts the program of a command line; -1 when it could not be started
    // (the message is written and the errorlevel is set).
    pid_t StartExternal(std::string_view text, StdHandles io, bool* batchFile = nullptr);
    std::size_t FindLabel(const std::string& label, std::size_t from) const;

    ShellState state_;
    StdHandles io_;
    std::vector<std::string> lines_;
    std::vector<std::string> batchArguments_;
};

// The lines of a script, CR LF or LF.
std::vector<std::string> SplitScriptLines(std::string_view text);

}  // namespace cadenzor::cmd
