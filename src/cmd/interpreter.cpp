#include "cmd/interpreter.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "cmd/argument_paths.h"
#include "cmd/cmd_text.h"
#include "cmd/command_line_split.h"
#include "cmd/percent_expansion.h"
#include "cmd/program_search.h"

namespace cadenzor::cmd {

namespace {

constexpr int kNotRecognised = 9009;

std::string NotRecognised(const std::string& name) {
    return "'" + name + "' is not recognized as an internal or external command,\n"
           "operable program or batch file.\n";
}

// A Windows switch such as /? or -V holds no path, and wildcards in it are
// not file patterns.
bool MayBeFilePattern(const std::string& argument) {
    if (argument.empty() || argument[0] == '-') return false;
    if (argument[0] == '/') return argument.find_first_of("/\\", 1) != std::string::npos;
    return true;
}

std::string OwnExecutable() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string("cadenzor-cmd");
}

// Opens the files of a command's redirections and points its handles at
// them. Returns false, with the message written, when one cannot be opened.
bool Redirect(const std::vector<Redirection>& redirections, StdHandles& io, std::vector<int>& opened,
              ShellState& state) {
    for (const Redirection& r : redirections) {
        int* slots[3] = {&io.in, &io.out, &io.err};
        if (r.kind == RedirectKind::Duplicate) {
            *slots[r.handle] = *slots[r.duplicateOf];
            continue;
        }
        std::string path = SameWord(r.target, "nul") || SameWord(r.target, "nul:") ? "/dev/null"
                                                                                      : PathForCommand(r.target);
        int flags = O_CLOEXEC;
        switch (r.kind) {
            case RedirectKind::Read: flags |= O_RDONLY; break;
            case RedirectKind::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
            default: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        }
        const int fd = path.empty() ? -1 : open(path.c_str(), flags, 0666);
        if (fd < 0) {
            const bool missing = path.empty() || errno == ENOENT;
            Fail(state, io, !missing                         ? kAccessDenied
                            : r.kind == RedirectKind::Read ? kFileNotFound
                                                           : kPathNotFound);
            return false;
        }
        opened.push_back(fd);
        *slots[r.handle] = fd;
    }
    return true;
}

void CloseAll(std::vector<int>& fds) {
    for (int fd : fds) close(fd);
    fds.clear();
}

}  // namespace

std::vector<std::string> SplitScriptLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // cmd drops every carriage return of a line, not only the one before
        // the line feed.
        std::string line(text.substr(start, end - start));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

Interpreter::Interpreter(Environment environment, StdHandles io) : io_(io) {
    state_.environment = std::move(environment);
}

int Interpreter::RunScript(std::string_view text, std::vector<std::string> batchArguments) {
    lines_ = SplitScriptLines(text);
    batchArguments_ = std::move(batchArguments);
    std::size_t next = 0;
    while (next < lines_.size()) {
        const std::size_t current = next++;
        const Outcome outcome = RunLine(lines_[current]);
        if (outcome.flow == Flow::End) break;
        if (outcome.flow == Flow::Jump) {
            const std::size_t target = FindLabel(outcome.label, current + 1);
            if (target == lines_.size()) {
                Fail(state_, io_, "The system cannot find the batch label specified - " + outcome.label);
                break;
            }
            next = target + 1;
        }
    }
    return state_.errorLevel;
}

// cmd looks for a label from the line after the jump to the end of the
// script, and then from the top.
std::size_t Interpreter::FindLabel(const std::string& label, std::size_t from) const {
    auto isTarget = [&](std::size_t i) {
        std::string_view line = lines_[i];
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        return !line.empty() && line.front() == ':' && SameWord(LabelName(line), label);
    };
    for (std::size_t i = from; i < lines_.size(); ++i) {
        if (isTarget(i)) return i;
    }
    for (std::size_t i = 0; i < from && i < lines_.size(); ++i) {
        if (isTarget(i)) return i;
    }
    return lines_.size();
}

Outcome Interpreter::RunLine(std::string_view rawLine) {
    const auto lookup = [this](std::string_view name) -> std::optional<std::string> {
        if (auto value = state_.environment.Get(name)) return value;
        // cmd's dynamic variables, when no variable of that name is set.
        if (SameWord(name, "errorlevel")) return std::to_string(state_.errorLevel);
        if (SameWord(name, "cd")) return CurrentWindowsFolder();
        return std::nullopt;
    };
    const std::string line = ExpandPercents(rawLine, lookup, batchArguments_);
    if (IsRemark(line)) return {};
    const ParsedLine parsed = ParseLine(line);
    if (parsed.label) return {};
    if (state_.echoOn && !parsed.quiet && !parsed.pipelines.empty()) {
        std::string_view shown = line;
        while (!shown.empty() && IsBlank(shown.front())) shown.remove_prefix(1);
        std::string echoed = "\n";
        echoed += CurrentWindowsFolder();
        echoed += '>';
        echoed += shown;
        echoed += '\n';
        WriteText(io_.out, echoed);
    }
    if (!parsed.error.empty()) return Fail(state_, io_, parsed.error);

    bool run = true;
    for (const Pipeline& pipeline : parsed.pipelines) {
        if (run) {
            const Outcome outcome = RunPipeline(pipeline);
            if (outcome.flow == Flow::NextLine) return {};
            if (outcome.flow != Flow::Next) return outcome;
        }
        switch (pipeline.next) {
            case Connector::OnSuccess: run = state_.errorLevel == 0; break;
            case Connector::OnFailure: run = state_.errorLevel != 0; break;
            default: run = true; break;
        }
    }
    return {};
}

Outcome Interpreter::RunPipeline(const Pipeline& pipeline) {
    if (pipeline.commands.size() == 1) return RunSingle(pipeline.commands.front());
    RunJoined(pipeline);
    return {};
}

Outcome Interpreter::RunSingle(const SimpleCommand& command) {
    StdHandles io = io_;
    std::vector<int> opened;
    Outcome outcome;
    if (Redirect(command.redirections, io, opened, state_)) outcome = RunText(command.text, io);
    CloseAll(opened);
    return outcome;
}

// The programs of a pipeline run at once, each reading what the one before
// writes; cmd's own commands in it run in a child process of their own.
void Interpreter::RunJoined(const Pipeline& pipeline) {
    const std::size_t count = pipeline.commands.size();
    std::vector<int> pipeEnds;
    std::vector<int> readEnds(count, io_.in);
    std::vector<int> writeEnds(count, io_.out);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            CloseAll(pipeEnds);
            Fail(state_, io_, "The pipe could not be created.");
            return;
        }
        pipeEnds.push_back(ends[0]);
        pipeEnds.push_back(ends[1]);
        writeEnds[i] = ends[1];
        readEnds[i + 1] = ends[0];
    }

    std::vector<pid_t> processes(count, -1);
    std::vector<int> levels(count, 0);
    std::vector<int> opened;
    for (std::size_t i = 0; i < count; ++i) {
        const SimpleCommand& command = pipeline.commands[i];
        StdHandles io{readEnds[i], writeEnds[i], io_.err};
        const std::size_t openedBefore = opened.size();
        if (!Redirect(command.redirections, io, opened, state_)) {
            levels[i] = 1;
        } else if (IdentifyCommand(command.text).kind == CommandWord::Kind::External && !command.text.empty()) {
            processes[i] = StartExternal(command.text, io);
            if (processes[i] < 0) levels[i] = state_.errorLevel;
        } else {
            std::vector<int> notMine = pipeEnds;
            notMine.insert(notMine.end(), opened.begin(), opened.end());
            const std::string text = command.text;
            processes[i] = StartChild(io, notMine, [this, &text] {
                RunText(text, StdHandles{});
                return state_.errorLevel;
            });
            if (processes[i] < 0) levels[i] = 1;
        }
        // The started process has its own copies of the redirected files.
        for (std::size_t k = openedBefore; k < opened.size(); ++k) close(opened[k]);
        opened.resize(openedBefore);
    }
    CloseAll(pipeEnds);
    for (std::size_t i = 0; i < count; ++i) {
        if (processes[i] > 0) levels[i] = WaitForExit(processes[i]);
    }
    state_.errorLevel = levels.back();
}

Outcome Interpreter::RunText(std::string_view text, StdHandles io) {
    if (text.empty()) return {};
    const CommandWord word = IdentifyCommand(text);
    switch (word.kind) {
        case CommandWord::Kind::Rem: return {};
        case CommandWord::Kind::If: return RunIf(word.arguments, io);
        case CommandWord::Kind::Builtin:
        case CommandWord::Kind::Drive: return word.run(state_, word.arguments, io);
        case CommandWord::Kind::External: return RunExternal(text, io);
    }
    return {};
}

// if [not] errorlevel N command, if [not] exist name command,
// if [/i] [not] a==b command.
Outcome Interpreter::RunIf(std::string_view arguments, StdHandles io) {
    std::size_t pos = 0;
    auto word = [&]() {
        while (pos < arguments.size() && IsBlank(arguments[pos])) ++pos;
        const std::size_t start = pos;
        bool quoted = false;
        while (pos < arguments.size() && (quoted || !IsBlank(arguments[pos]))) {
            if (arguments[pos] == '"') quoted = !quoted;
            ++pos;
        }
        return std::string(arguments.substr(start, pos - start));
    };
    std::string first = word();
    const bool ignoreCase = SameWord(first, "/i");
    if (ignoreCase) first = word();
    const bool negate = SameWord(first, "not");
    if (negate) first = word();

    bool holds = false;
    if (SameWord(first, "errorlevel")) {
        const std::string number = word();
        char* end = nullptr;
        const long level = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0') return Fail(state_, io, kSyntaxIncorrect);
        holds = state_.errorLevel >= level;
    } else if (SameWord(first, "exist")) {
        std::string name = word();
        std::erase(name, '"');
        const std::string path = PathForCommand(name);
        holds = !ExistingPaths(path).empty();
    } else if (SameWord(first, "defined")) {
        holds = state_.environment.Get(word()).has_value();
    } else {
        std::string left = first, right;
        const std::size_t equals = left.find("==");
        if (equals != std::string::npos) {
            right = left.substr(equals + 2);
            left.resize(equals);
            if (right.empty()) right = word();
        } else {
            right = word();
            if (right.rfind("==", 0) != 0) return Fail(state_, io, kSyntaxIncorrect);
            right.erase(0, 2);
            if (right.empty()) right = word();
        }
        holds = ignoreCase ? SameWord(left, right) : left == right;
    }

    while (pos < arguments.size() && IsBlank(arguments[pos])) ++pos;
    const std::string_view command = arguments.substr(pos);
    if (command.empty()) return Fail(state_, io, kSyntaxIncorrect);
    if (holds == negate) return {Flow::NextLine, {}};
    return RunText(command, io);
}

Outcome Interpreter::RunExternal(std::string_view text, StdHandles io) {
    bool batchFile = false;
    const pid_t pid = StartExternal(text, io, &batchFile);
    if (pid <= 0) return {};
    state_.errorLevel = WaitForExit(pid);
    // A batch file started without "call" takes over: cmd does not come back
    // to the script that named it.
    return batchFile ? Outcome{Flow::End, {}} : Outcome{};
}

pid_t Interpreter::StartExternal(std::string_view text, StdHandles io, bool* batchFile) {
    std::vector<std::string> argv = SplitCommandLine(text);
    if (argv.empty()) return -1;
    const auto program = FindProgram(argv[0], state_.environment.PosixSearchPath());
    if (!program) {
        WriteText(io.err, NotRecognised(argv[0]));
        state_.errorLevel = kNotRecognised;
        return -1;
    }
    std::vector<std::string> arguments{*program};
    for (std::size_t i = 1; i < argv.size(); ++i) {
        std::string mapped = MapArgument(argv[i]);
        if (!MayBeFilePattern(argv[i])) {
            arguments.push_back(std::move(mapped));
            continue;
        }
        for (std::string& expanded : ExpandArgument(mapped)) arguments.push_back(std::move(expanded));
    }
    std::string path = *program;
    if (batchFile != nullptr) *batchFile = IsBatchFile(path);
    if (IsBatchFile(path)) {
        // A batch file runs in an interpreter of its own.
        path = OwnExecutable();
        arguments.insert(arguments.begin(), path);
    }
    const pid_t pid = StartProgram(path, arguments, state_.environment.PosixBlock(), io);
    if (pid < 0) {
        const bool missing = errno == ENOENT;
        WriteText(io.err, missing ? NotRecognised(argv[0])
                                  : std::string("The system cannot execute the specified program.\n"));
        state_.errorLevel = missing ? kNotRecognised : 1;
    }
    return pid;
}

}  // namespace cadenzor::cmd
