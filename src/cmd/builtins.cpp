/*
 * Runs the interpreter's own commands and works out which command a line's first word names.
 * IdentifyCommand matches the word against kBuiltins without regard to case, and the name must be
 * followed by the end of the text or a character accepted by EndsCommandName. It returns the
 * matching run function and the text after the name. Each command reads and changes the ShellState
 * it is given (folder, environment, errorlevel, echo flag) and writes through the StdHandles
 * descriptors. Failures go through Fail, and the returned Outcome tells the caller whether to go
 * on, jump to a label, end the script or quit.
 */
#include "cmd/builtins.h"

#include <strings.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "cmd/argument_paths.h"
#include "cmd/cmd_text.h"
#include "cmd/command_line_split.h"
#include "cmd/delete_command.h"
#include "cmd/line_parser.h"
#include "platform/posix/descriptor_stream.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

// "on" and "off" are compared after trimming and without regard to case. Any other text is written
// untrimmed. IdentifyCommand has already removed the one character that ended "echo", so "echo. x"
// prints " x".
Outcome Echo(ShellState& state, std::string_view arguments, StdHandles io) {
    const std::string_view trimmed = TrimBlanks(arguments);
    if (SameWord(trimmed, "on") || SameWord(trimmed, "off")) {
        state.echoOn = SameWord(trimmed, "on");
    } else {
        WriteText(io.out, std::string(arguments) + "\n");
    }
    return {};
}

// "echo" alone reports the echo state.
Outcome EchoState(ShellState& state, StdHandles io) {
    WriteText(io.out, state.echoOn ? "ECHO is on.\n" : "ECHO is off.\n");
    return {};
}

// An empty argument reports 65001. Anything but digits fails with errorlevel 1, so "chcp 1252"
// prints "Active code page: 1252." but "chcp 1252 x" fails because of the blank.
Outcome Chcp(ShellState& state, std::string_view arguments, StdHandles io) {
    std::string_view page = TrimBlanks(arguments);
    if (page.empty()) page = "65001";  // the personality's ANSI code page is UTF-8
    for (char c : page) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return Fail(state, io, "Invalid code page");
    }
    // Accepted without effect: the console here always speaks UTF-8.
    WriteText(io.out, "Active code page: " + std::string(page) + ".\n");
    return {};
}

Outcome Title(ShellState&, std::string_view arguments, StdHandles io) {
    SetConsoleTitle(io.out, TrimBlanks(arguments));
    return {};
}

Outcome ChangeFolder(ShellState& state, std::string_view arguments, StdHandles io) {
    std::string folder;
    for (const BuiltinArgument& argument : SplitBuiltinArguments(arguments)) {
        if (!argument.quoted && SameWord(argument.text, "/d")) continue;
        if (!folder.empty()) folder += ' ';
        folder += argument.text;
    }
    if (folder.empty()) {
        WriteText(io.out, posix::ToWindowsPath(state.folder) + "\n");
        return {};
    }
    const std::string path = PathForCommandIn(folder, state.folder);
    if (path.empty()) return Fail(state, io, "The system cannot find the drive specified.");
    std::optional<std::string> entered = EnterableFolder(path);
    if (!entered) return Fail(state, io, kPathNotFound);
    state.folder = std::move(*entered);
    return {};
}

// "Z:" makes drive Z current; it is the only drive here, and the personality
// keeps one current folder for it.
Outcome ChangeDrive(ShellState& state, std::string_view word, StdHandles io) {
    // IdentifyCommand only gives a two-character "X:" word here, so word[0] is the drive letter.
    // Z, in either case, changes nothing; any other letter fails.
    if (word[0] != 'Z' && word[0] != 'z') {
        return Fail(state, io, "The system cannot find the drive specified.");
    }
    return {};
}

// "set" and "path": a value past the environment's bounds fails the line
// and leaves the variable as it was.
Outcome SetVariable(ShellState& state, StdHandles io, std::string_view name, std::string value) {
    // On Done the errorlevel is left as it was; only the two failures set it to 1 through Fail.
    switch (state.environment.Set(name, std::move(value))) {
        case SetResult::Done:
            return {};
        case SetResult::ValueTooLong:
            return Fail(state, io,
                        "The value of " + std::string(name) + " is too long: a variable holds at most " +
                            std::to_string(kMaxValueCharacters) + " characters.");
        case SetResult::EnvironmentFull:
            return Fail(state, io, "Out of environment space.");
    }
    return {};
}

// Leading blanks and '=' are skipped, so "path=C:\x" and "path C:\x" set the same value. A lone
// ";" stores an empty value, which Environment::Set treats as removing PATH, after which "path"
// prints "No Path".
Outcome Path(ShellState& state, std::string_view arguments, StdHandles io) {
    std::string_view value = arguments;
    while (!value.empty() && (IsBlank(value.front()) || value.front() == '=')) value.remove_prefix(1);
    value = TrimBlanks(value);
    if (value.empty()) {
        const auto path = state.environment.Get("PATH");
        WriteText(io.out, path ? "PATH=" + *path + "\n" : std::string("No Path\n"));
    } else {
        return SetVariable(state, io, "PATH", value == ";" ? std::string() : std::string(value));
    }
    return {};
}

// For set "A=1" x, the text between the first and last quote is kept ("A=1") and the rest is
// dropped. A leading '=' is a syntax error. An empty value after '=' removes the variable.
Outcome Set(ShellState& state, std::string_view arguments, StdHandles io) {
    std::string text(TrimBlanks(arguments));
    if (text.size() >= 2 && text.front() == '"' && text.find('"', 1) != std::string::npos) {
        text = text.substr(1, text.rfind('"') - 1);
    }
    const std::size_t equals = text.find('=');
    if (equals == 0) return Fail(state, io, kSyntaxIncorrect);
    if (equals != std::string::npos) {
        return SetVariable(state, io, text.substr(0, equals), text.substr(equals + 1));
    }
    // Without '=', every variable whose name starts with the text is listed, compared without
    // regard to case. "set PA" lists PATH, and a bare "set" lists all variables because the empty
    // prefix matches every name.
    bool any = false;
    for (const auto& [name, value] : state.environment.Variables()) {
        if (strncasecmp(name.c_str(), text.c_str(), text.size()) != 0) continue;
        WriteText(io.out, name + "=" + value + "\n");
        any = true;
    }
    if (!any) return Fail(state, io, "Environment variable " + text + " not defined");
    return {};
}

// The named files of move and del: switches dropped, wildcards expanded.
struct NamedFiles {
    std::vector<std::string> paths;     // POSIX paths that exist
    std::vector<std::string> missing;   // the names that matched nothing
};

// Keeps the order of the names and drops each argument that IsSwitch accepts, such as "/Y".
std::vector<BuiltinArgument> WithoutSwitches(std::string_view arguments) {
    std::vector<BuiltinArgument> names;
    for (BuiltinArgument& argument : SplitBuiltinArguments(arguments)) {
        if (!IsSwitch(argument)) names.push_back(std::move(argument));
    }
    return names;
}

// stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// read gives false.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Trailing slashes are dropped except for a lone "/": "/a/b/" gives "b" and "/" gives "/".
std::string BaseName(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Takes exactly two non-switch names. The source may expand to several paths through
// ExistingPaths, which needs an existing folder as target. Moving "a*.wav" into "/out" sends
// /x/a1.wav to /out/a1.wav. A failed file writes "Access is denied." and sets errorlevel 1, but
// the others are still moved and counted.
Outcome Move(ShellState& state, std::string_view arguments, StdHandles io) {
    const std::vector<BuiltinArgument> names = WithoutSwitches(arguments);
    if (names.size() != 2) return Fail(state, io, kSyntaxIncorrect);
    const std::string source = PathForCommandIn(names[0].text, state.folder);
    const std::string target = PathForCommandIn(names[1].text, state.folder);
    if (source.empty() || target.empty()) return Fail(state, io, kPathNotFound);
    const std::vector<std::string> sources = ExistingPaths(source, state.folder);
    if (sources.empty()) return Fail(state, io, kFileNotFound);
    const bool intoFolder = IsFolder(target);
    if (sources.size() > 1 && !intoFolder) return Fail(state, io, "Cannot move multiple files to a single file.");
    int moved = 0;
    bool folders = false;
    for (const std::string& from : sources) {
        const std::string to = intoFolder ? target + (target.back() == '/' ? "" : "/") + BaseName(from) : target;
        folders = folders || IsFolder(from);
        // Moves go through state.machine, so a ShellState given another Machine sees every move
        // instead of the file system.
        if (!state.machine->MoveFile(from, to)) {
            WriteText(io.err, std::string(kAccessDenied) + "\n");
            state.errorLevel = 1;
            continue;
        }
        ++moved;
    }
    if (moved > 0) {
        WriteText(io.out, "        " + std::to_string(moved) + (folders ? " dir(s) moved.\n" : " file(s) moved.\n"));
    }
    return {};
}

// An empty label prints a message and ends the script. "eof" ends it without a jump. Any other
// label is passed back for the caller to find.
Outcome Goto(ShellState& state, std::string_view arguments, StdHandles io) {
    std::string label = LabelName(arguments);
    if (label.empty()) {
        Fail(state, io, "No batch label specified to GOTO command.");
        return {Flow::End, {}};
    }
    if (SameWord(label, "eof")) return {Flow::End, {}};
    return {Flow::Jump, label};
}

// On a terminal, line mode and echo are switched off so that one key ends the wait (VMIN 1, VTIME
// 0). The saved settings come back only when they could be read. Off a terminal, no input is read
// at all.
Outcome Pause(ShellState&, std::string_view, StdHandles io) {
    WriteText(io.out, "Press any key to continue . . . ");
    if (isatty(io.in)) {
        termios saved {};
        const bool raw = tcgetattr(io.in, &saved) == 0;
        if (raw) {
            termios keyAtATime = saved;
            keyAtATime.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            keyAtATime.c_cc[VMIN] = 1;
            keyAtATime.c_cc[VTIME] = 0;
            tcsetattr(io.in, TCSANOW, &keyAtATime);
        }
        char key = 0;
        [[maybe_unused]] const ssize_t got = read(io.in, &key, 1);
        if (raw) tcsetattr(io.in, TCSANOW, &saved);
    }
    WriteText(io.out, "\n");
    return {};
}

Outcome ClearScreen(ShellState&, std::string_view, StdHandles io) {
    // Moves the cursor home, clears the screen and clears the scrollback, but only on a terminal,
    // so redirected output gets nothing.
    if (isatty(io.out)) WriteText(io.out, "\033[H\033[2J\033[3J");
    return {};
}

// "exit /b" ends the script, back to the one that called it; "exit" ends
// the interpreter.
Outcome Exit(ShellState& state, std::string_view arguments, StdHandles) {
    // "/b" before the first other word turns Quit into End. Only that first other word is read,
    // and only when it is a whole decimal number: "exit /b 3" ends the script with errorlevel 3,
    // while "exit 2x" leaves the errorlevel as it was.
    Flow flow = Flow::Quit;
    for (const BuiltinArgument& argument : SplitBuiltinArguments(arguments)) {
        if (SameWord(argument.text, "/b")) {
            flow = Flow::End;
            continue;
        }
        char* end = nullptr;
        const long level = std::strtol(argument.text.c_str(), &end, 10);
        if (end != argument.text.c_str() && *end == '\0') state.errorLevel = static_cast<int>(level);
        break;
    }
    return {flow, {}};
}

struct NamedBuiltin {
    std::string_view name;
    CommandWord::Kind kind;
    Builtin run;
};

// Entries with a null run (if, call, rem) are handled by the caller through their kind, not
// through a function.
constexpr NamedBuiltin kBuiltins[] = {
    {"echo", CommandWord::Kind::Builtin, Echo},
    {"chcp", CommandWord::Kind::Builtin, Chcp},
    {"title", CommandWord::Kind::Builtin, Title},
    {"cd", CommandWord::Kind::Builtin, ChangeFolder},
    {"chdir", CommandWord::Kind::Builtin, ChangeFolder},
    {"path", CommandWord::Kind::Builtin, Path},
    {"set", CommandWord::Kind::Builtin, Set},
    {"move", CommandWord::Kind::Builtin, Move},
    {"del", CommandWord::Kind::Builtin, Delete},
    {"erase", CommandWord::Kind::Builtin, Delete},
    {"goto", CommandWord::Kind::Builtin, Goto},
    {"pause", CommandWord::Kind::Builtin, Pause},
    {"cls", CommandWord::Kind::Builtin, ClearScreen},
    {"exit", CommandWord::Kind::Builtin, Exit},
    {"if", CommandWord::Kind::If, nullptr},
    {"call", CommandWord::Kind::Call, nullptr},
    {"rem", CommandWord::Kind::Rem, nullptr},
};

// Characters that end the name of one of cmd's own commands, as in "echo."
// or "cd..".
bool EndsCommandName(char c) {
    // Letting '.' end a name splits "cd.." into "cd" and "..", while "echoes" matches no entry
    // because 'e' is not in this set.
    return IsBlank(c) || std::string_view(".:/\\(=,;+[]").find(c) != std::string_view::npos;
}

}  // namespace

void WriteText(int fd, std::string_view text) {
    posix::WriteAll(fd, text);
}

void SetConsoleTitle(int fd, std::string_view title) {
    if (isatty(fd)) WriteText(fd, "\033]0;" + std::string(title) + "\007");
}

// Returns the default Outcome (Flow::Next), so a failing command does not stop the script.
Outcome Fail(ShellState& state, StdHandles io, std::string_view message) {
    WriteText(io.err, std::string(message) + "\n");
    state.errorLevel = 1;
    return {};
}

bool IsRemark(std::string_view line) {
    while (!line.empty() && (IsBlank(line.front()) || line.front() == '@')) line.remove_prefix(1);
    // "@rem x", "REM" and "rem." count as remarks; "remark" does not, because 'a' does not end a
    // command name.
    return line.size() >= 3 && SameWord(line.substr(0, 3), "rem") && (line.size() == 3 || EndsCommandName(line[3]));
}

CommandWord IdentifyCommand(std::string_view text) {
    CommandWord word;
    // A letter followed by a colon is a drive change. arguments keeps the whole word so that
    // ChangeDrive can read the letter.
    if (text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        word.kind = CommandWord::Kind::Drive;
        word.run = ChangeDrive;
        word.arguments = text;
        return word;
    }
    // The first entry whose name begins the text and ends at the end or at an EndsCommandName
    // character wins. When none matches, the word stays External with a null run and empty
    // arguments.
    for (const NamedBuiltin& builtin : kBuiltins) {
        const std::size_t n = builtin.name.size();
        if (text.size() < n || !SameWord(text.substr(0, n), builtin.name)) continue;
        if (text.size() > n && !EndsCommandName(text[n])) continue;
        word.kind = builtin.kind;
        word.run = builtin.run;
        word.arguments = text.substr(n);
        if (builtin.run == Echo) {
            // "echo" with nothing, or with only blanks, after it reports the echo state. "echo."
            // is not this case, because '.' is not a blank, so it prints an empty line. The lambda
            // captures nothing and so converts to a Builtin pointer.
            if (word.arguments.empty() || (IsBlank(word.arguments[0]) && TrimBlanks(word.arguments).empty())) {
                word.run = [](ShellState& state, std::string_view, StdHandles io) { return EchoState(state, io); };
            } else {
                word.arguments.remove_prefix(1);  // the character that ended "echo"
            }
        }
        return word;
    }
    return word;
}

}  // namespace cadenzor::cmd
