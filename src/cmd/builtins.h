#pragma once

// cmd's own commands that the job and help scripts use.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cmd/environment.h"
#include "cmd/machine.h"
#include "cmd/process_launch.h"

namespace cadenzor::cmd {

// What the interpreter keeps between lines.
struct ShellState {
    Environment environment;
    // The current folder, an absolute POSIX path. The interpreter keeps its
    // own instead of changing the process's, so that runs sharing a process
    // (a test, a caller) do not move one another.
    std::string folder;
    int errorLevel = 0;
    bool echoOn = true;
    Machine* machine = &RealMachine();
    // Asked before del removes a file: nothing lets it go on, a text says why
    // it must not (the job's source whose outputs are not complete).
    std::function<std::optional<std::string>(const std::string& path)> deleteGuard;
};

// What happens after a command: the next command, the next line (an "if"
// whose condition does not hold skips the rest of its line), a jump to a
// label, the end of the script (back to the one that called it), the start
// of another script that takes the place of this one, or the end of the
// interpreter's run ("exit" without /b).
enum class Flow { Next, NextLine, Jump, End, HandOver, Quit };

struct Outcome {
    Flow flow = Flow::Next;
    std::string label;
};

using Builtin = Outcome (*)(ShellState& state, std::string_view arguments, StdHandles io);

// How cmd reads the first word of a command.
struct CommandWord {
    enum class Kind { External, Builtin, If, Call, Rem, Drive } kind = Kind::External;
    Builtin run = nullptr;
    std::string_view arguments;  // the text after the command's name
};

CommandWord IdentifyCommand(std::string_view text);

// Whether a line, after "@" and blanks, is a "rem" line, whose rest cmd
// does not parse at all.
bool IsRemark(std::string_view line);

// Writes all of a text to a descriptor, ignoring failures as cmd's output does.
void WriteText(int fd, std::string_view text);

// Sets the window title of the terminal that fd writes to; nothing when fd
// is no terminal.
void SetConsoleTitle(int fd, std::string_view title);

// Error messages of cmd, used by more than one command.
inline constexpr std::string_view kSyntaxIncorrect = "The syntax of the command is incorrect.";
inline constexpr std::string_view kPathNotFound = "The system cannot find the path specified.";
inline constexpr std::string_view kFileNotFound = "The system cannot find the file specified.";
inline constexpr std::string_view kAccessDenied = "Access is denied.";

// Writes a message line to the error handle and sets errorlevel 1.
Outcome Fail(ShellState& state, StdHandles io, std::string_view message);

}  // namespace cadenzor::cmd
