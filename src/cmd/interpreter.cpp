#include "cmd/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "cmd/argument_paths.h"
#include "cmd/cmd_text.h"
#include "cmd/command_line_split.h"
#include "cmd/if_command.h"
#include "cmd/kept_originals.h"
#include "cmd/percent_expansion.h"
#include "cmd/program_search.h"
#include "cmd/redirection.h"
#include "cmd/script_file.h"
#include "platform/display_path.h"
#include "platform/posix/decoder_stand_in.h"
#include "platform/posix/windows_paths.h"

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

// The folder of the running executable, where Cadenzor's programs lie.
std::string OwnFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    const std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "+" and the arguments, each in double quotes where it is empty or holds a
// blank, so that the line shows where one argument ends.
std::string TraceLine(const std::vector<std::string>& arguments) {
    std::string line = "+";
    for (const std::string& argument : arguments) {
        const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        line += quote ? " \"" + argument + "\"" : " " + argument;
    }
    return line + "\n";
}

std::shared_ptr<const std::vector<std::string>> Lines(std::string_view text) {
    return std::make_shared<const std::vector<std::string>>(SplitScriptLines(text));
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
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

Interpreter::Interpreter(Environment environment, StdHandles io, Machine& machine)
    : io_(io), console_(io), programFolder_(OwnFolder()) {
    state_.environment = std::move(environment);
    state_.folder = ProcessFolder();
    state_.machine = &machine;
}

int Interpreter::RunScript(std::string_view text, std::vector<std::string> batchArguments) {
    script_ = Script{Lines(text), std::move(batchArguments), 0};
    RunLines();
    return state_.errorLevel;
}

int Interpreter::RunPart(std::vector<std::string> lines, std::vector<std::string> batchArguments, StdHandles io) {
    const StdHandles callerIo = io_;
    io_ = io;
    script_ = Script{std::make_shared<const std::vector<std::string>>(std::move(lines)), std::move(batchArguments), 0};
    RunLines();
    io_ = callerIo;
    return state_.errorLevel;
}

// Runs the current script to its end, following its jumps and the scripts
// that take its place.
Flow Interpreter::RunLines() {
    while (script_.next < script_.lines->size()) {
        if (!state_.machine->KeepRunning()) return Flow::Quit;
        const std::size_t current = script_.next++;
        // Held here: a script that takes this one's place replaces script_.
        const std::shared_ptr<const std::vector<std::string>> lines = script_.lines;
        const int levelBefore = state_.errorLevel;
        const int failuresBefore = startFailures_;
        const int lineFailuresBefore = lineFailures_;
        lineFailure_.reset();
        const Outcome outcome = RunLine((*lines)[current]);
        Flow flow = outcome.flow;
        if (flow == Flow::Jump) {
            const std::size_t target = FindLabel(outcome.label, current + 1);
            if (target == script_.lines->size()) {
                Fail(state_, io_, "The system cannot find the batch label specified - " + outcome.label);
                flow = Flow::End;
            }
            script_.next = target + 1;
        }
        if (watch_) {
            const bool startFailed = startFailures_ != failuresBefore;
            const bool lineFailed = lineFailures_ != lineFailuresBefore;
            watch_({(*lines)[current], levelBefore, state_.errorLevel, startFailed,
                    startFailed ? std::string_view(lastStartFailure_) : std::string_view(),
                    lineFailed ? std::string_view(lastLineFailure_) : std::string_view(),
                    lineFailure_ ? &*lineFailure_ : nullptr});
        }
        if (flow == Flow::End || flow == Flow::Quit) return flow;
    }
    return Flow::End;
}

// cmd looks for a label from the line after the jump to the end of the
// script, and then from the top.
std::size_t Interpreter::FindLabel(const std::string& label, std::size_t from) const {
    const std::vector<std::string>& lines = *script_.lines;
    auto isTarget = [&](std::size_t i) {
        std::string_view line = WithoutLeadingBlanks(lines[i]);
        return !line.empty() && line.front() == ':' && SameWord(LabelName(line), label);
    };
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (isTarget(i)) return i;
    }
    for (std::size_t i = 0; i < from && i < lines.size(); ++i) {
        if (isTarget(i)) return i;
    }
    return lines.size();
}

Outcome Interpreter::RunLine(std::string_view rawLine) {
    const auto lookup = [this](std::string_view name) -> std::optional<std::string> {
        if (auto value = state_.environment.Get(name)) return value;
        // cmd's dynamic variables, when no variable of that name is set.
        if (SameWord(name, "errorlevel")) return std::to_string(state_.errorLevel);
        if (SameWord(name, "cd")) return posix::ToWindowsPath(state_.folder);
        return std::nullopt;
    };
    const std::string line = ExpandPercents(rawLine, lookup, script_.arguments, kMaxLineLength);
    if (line.size() > kMaxLineLength) return Fail(state_, io_, "The input line is too long.");
    if (IsRemark(line)) return {};
    const ParsedLine parsed = ParseLine(line);
    if (parsed.label) return {};
    if (state_.echoOn && !parsed.quiet && !parsed.pipelines.empty()) {
        std::string echoed = "\n";
        echoed += posix::ToWindowsPath(state_.folder);
        echoed += '>';
        echoed += WithoutLeadingBlanks(line);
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
    if (ApplyRedirections(command.redirections, console_, io, opened, state_)) outcome = RunText(command.text, io);
    CloseAll(opened);
    return outcome;
}

// The programs of a pipeline run at once, each reading what the one before
// writes; cmd's own commands and batch files in it run in a child process
// of their own.
void Interpreter::RunJoined(const Pipeline& pipeline) {
    const std::size_t count = pipeline.commands.size();
    if (count > kMaxPipelineCommands) {
        Fail(state_, io_, "A pipeline may join at most " + std::to_string(kMaxPipelineCommands) + " commands.");
        return;
    }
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
        const std::string& text = pipeline.commands[i].text;
        StdHandles io{readEnds[i], writeEnds[i], io_.err};
        const std::size_t openedBefore = opened.size();
        const bool external = IdentifyCommand(text).kind == CommandWord::Kind::External;
        const std::vector<std::string> argv = external ? SplitCommandLine(text) : std::vector<std::string>{};
        if (!ApplyRedirections(pipeline.commands[i].redirections, console_, io, opened, state_)) {
            levels[i] = 1;
        } else if (const auto program = argv.empty() ? std::nullopt : Locate(argv, io);
                   program && !IsBatchFile(*program)) {
            processes[i] = StartExternal(*program, argv, io, text);
            if (processes[i] < 0) levels[i] = state_.errorLevel;
        } else if (!argv.empty() && !program) {
            levels[i] = state_.errorLevel;
        } else {
            std::vector<int> notMine = pipeEnds;
            notMine.insert(notMine.end(), opened.begin(), opened.end());
            processes[i] = state_.machine->StartChild(
                io, notMine, [this, &text](StdHandles childIo) { return RunInChild(text, childIo); });
            if (processes[i] < 0) levels[i] = 1;
        }
        // The started process has its own copies of the redirected files.
        for (std::size_t k = openedBefore; k < opened.size(); ++k) close(opened[k]);
        opened.resize(openedBefore);
    }
    CloseAll(pipeEnds);
    std::vector<ProgramEnd> ends(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (processes[i] > 0) levels[i] = state_.machine->Wait(processes[i]);
        ends[i] = processes[i] > 0 && started_.contains(processes[i])
                      ? Ended(processes[i], levels[i])
                      : ProgramEnd{{}, DisplayLine(TrimBlanks(pipeline.commands[i].text)), levels[i], {}};
    }
    if (const auto blamed = BlamedCommand(ends)) NoteFailure(ends[*blamed]);
    state_.errorLevel = levels.back();
}

// A command of a pipeline that the interpreter runs itself, in a process
// of its own. A batch file started there runs to its end.
int Interpreter::RunInChild(const std::string& text, StdHandles io) {
    const Script caller = script_;
    const StdHandles callerIo = io_;
    io_ = io;
    if (RunText(text, io).flow == Flow::HandOver) {
        Script started = std::move(script_);
        script_ = caller;
        RunNested(std::move(started), io);
    }
    io_ = callerIo;
    script_ = caller;
    return state_.errorLevel;
}

// "if" and "call" put another command after their own words. They are
// taken one after another in a loop, so that nesting them costs no stack.
Outcome Interpreter::RunText(std::string_view text, StdHandles io) {
    bool called = false;
    while (!text.empty()) {
        const CommandWord word = IdentifyCommand(text);
        switch (word.kind) {
            case CommandWord::Kind::Rem: return {};
            case CommandWord::Kind::If: {
                const IfCondition condition = ReadIfCondition(word.arguments, state_);
                if (!condition.wellFormed) return Fail(state_, io, kSyntaxIncorrect);
                // A condition that does not hold skips the rest of its line.
                if (!condition.holds) return {Flow::NextLine, {}};
                text = condition.command;
                break;
            }
            case CommandWord::Kind::Call:
                called = true;
                text = WithoutLeadingBlanks(word.arguments);
                if (!text.empty() && text.front() == ':') return CallLabel(text, io);
                break;
            case CommandWord::Kind::Builtin:
            case CommandWord::Kind::Drive: return word.run(state_, word.arguments, io);
            case CommandWord::Kind::External: return RunExternal(text, io, called);
        }
    }
    return {};
}

Outcome Interpreter::RunExternal(std::string_view text, StdHandles io, bool called) {
    const std::vector<std::string> argv = SplitCommandLine(text);
    if (argv.empty()) return {};
    const std::optional<std::string> program = Locate(argv, io);
    if (!program) return {};
    if (!IsBatchFile(*program)) {
        const posix::DebianProgram* row = BridgeRow(*program);
        if (row != nullptr && row->edits == posix::FileEdits::InPlace) {
            RunEditingInPlace(*program, argv, io, text);
            return {};
        }
        const pid_t pid = StartExternal(*program, argv, io, text);
        if (pid > 0) {
            state_.errorLevel = state_.machine->Wait(pid);
            NoteEnd(pid);
        }
        return {};
    }
    const std::optional<std::string> content = ReadScriptFile(InFolder(state_.folder, *program));
    if (!content) return Fail(state_, io, kFileNotFound);
    // %0 is the name as the command wrote it; %1 and on keep their quotes.
    Script script{Lines(*content), SplitBatchArguments(text), 0};
    if (called) return RunNested(std::move(script), io);
    // Without "call" the batch file takes the place of the running one,
    // which is not returned to.
    script_ = std::move(script);
    return {Flow::HandOver, {}};
}

// "call :label arguments" runs the script's own lines from the label as a
// batch file of their own, whose %0 is the label.
Outcome Interpreter::CallLabel(std::string_view text, StdHandles io) {
    std::vector<std::string> arguments = SplitBatchArguments(text);
    const std::string label = LabelName(arguments.front());
    const std::size_t target = FindLabel(label, script_.next);
    if (target == script_.lines->size()) {
        return Fail(state_, io, "The system cannot find the batch label specified - " + label);
    }
    return RunNested(Script{script_.lines, std::move(arguments), target + 1}, io);
}

// Runs a batch file inside the running one, with io as its handles, and
// comes back to the running one afterwards.
Outcome Interpreter::RunNested(Script script, StdHandles io) {
    if (nesting_ >= kMaxBatchNesting) {
        Fail(state_, io, "Batch files run inside one another more than " + std::to_string(kMaxBatchNesting) +
                             " deep; the run ends here.");
        return {Flow::Quit, {}};
    }
    ++nesting_;
    const StdHandles callerIo = io_;
    io_ = io;
    std::swap(script_, script);
    const Flow flow = RunLines();
    std::swap(script_, script);
    io_ = callerIo;
    --nesting_;
    return {flow == Flow::Quit ? Flow::Quit : Flow::Next, {}};
}

std::optional<std::string> Interpreter::Locate(const std::vector<std::string>& argv, StdHandles io) {
    const std::string& name = argv[0];
    const std::string searchPath = state_.environment.Get("PATH").value_or("");
    if (const std::string* known = lookups_.Find(name, searchPath)) return *known;
    std::vector<std::string> folders{programFolder_};
    for (std::string& folder : state_.environment.PosixSearchPath()) folders.push_back(std::move(folder));
    // Debian's program by its own name first where it differs from the
    // Windows one (mppenc.exe is mpcenc), then the name as written.
    std::optional<std::string> program;
    if (const auto debianName = posix::DebianNameFor(name)) {
        program = FindProgram(std::string(*debianName), folders, state_.folder);
    }
    if (!program) program = FindProgram(name, folders, state_.folder);
    // A decoder Debian lacks: its stand-in runs the decoding forms. Not
    // remembered, since the same name's encoding form has none.
    if (!program && posix::StandInDecodes(argv)) {
        if (auto standIn = FindProgram(std::string(posix::kDecoderStandIn), folders, state_.folder)) return standIn;
    }
    if (!program) {
        WriteText(io.err, NotRecognised(name));
        state_.errorLevel = kNotRecognised;
        // A path to a file that is there but may not be run says so; any
        // other name was not found.
        const std::string path =
            name.find_first_of("\\/:") == std::string::npos ? std::string() : PathForCommand(name);
        struct stat facts {};
        const bool there = !path.empty() && stat(InFolder(state_.folder, path).c_str(), &facts) == 0 &&
                           S_ISREG(facts.st_mode);
        StartFailed(name, there ? "it is not executable" : "it was not found");
    } else {
        lookups_.Remember(name, searchPath, *program);
    }
    return program;
}

std::vector<std::string> Interpreter::ProgramArguments(const std::string& program,
                                                       const std::vector<std::string>& argv) {
    std::vector<std::string> arguments{program};
    for (std::size_t i = 1; i < argv.size(); ++i) {
        std::string mapped = MapArgument(argv[i]);
        if (!MayBeFilePattern(argv[i])) {
            arguments.push_back(std::move(mapped));
            continue;
        }
        for (std::string& expanded : ExpandArgument(mapped, state_.folder)) arguments.push_back(std::move(expanded));
    }
    const posix::DebianProgram* bridge = BridgeRow(program);
    // The command line names another program, which Locate left to its stand-in.
    if (bridge && bridge->debianName == posix::kDecoderStandIn && posix::StandInDecodes(argv)) {
        arguments[0] = argv[0];
        posix::StandInArguments(program, arguments);
    } else if (bridge && bridge->rewrite) {
        bridge->rewrite(arguments);
    }
    return arguments;
}

const posix::DebianProgram* Interpreter::BridgeRow(const std::string& program) {
    const std::string programPath = InFolder(state_.folder, program);
    auto row = bridgeRows_.find(programPath);
    if (row == bridgeRows_.end())
        row = bridgeRows_.emplace(programPath, posix::DebianProgramAt(programPath)).first;
    return row->second;
}

pid_t Interpreter::StartExternal(const std::string& program, const std::vector<std::string>& argv, StdHandles io,
                                 std::string_view commandText) {
    return Launch(program, ProgramArguments(program, argv), argv[0], io, commandText);
}

void Interpreter::RunEditingInPlace(const std::string& program, const std::vector<std::string>& argv,
                                    StdHandles io, std::string_view commandText) {
    const std::vector<std::string> arguments = ProgramArguments(program, argv);
    const std::string name = program.substr(program.rfind('/') + 1);
    // An interrupt while the originals are kept waits until they are put
    // back; the program gets it as it comes.
    const HeldInterrupts held;
    KeptOriginals kept(*state_.machine);
    if (const std::optional<std::string> why = kept.Keep(FilesAmong(arguments, state_.folder))) {
        LineFailed(name + " was not run: " + *why, 1, io);
        return;
    }
    if (held.Came()) {
        kept.Drop();
        state_.errorLevel = 1;
        return;
    }
    const pid_t pid = Launch(program, arguments, argv[0], io, commandText);
    if (pid < 0) {
        kept.Drop();
        return;
    }
    state_.errorLevel = state_.machine->Wait(pid);
    NoteEnd(pid);
    if (held.Came()) {
        kept.PutBack();
        return;
    }
    if (const std::optional<std::string> why = kept.Settle(name, state_.errorLevel))
        LineFailed(*why, state_.errorLevel != 0 ? state_.errorLevel : 1, io);
}

void Interpreter::LineFailed(const std::string& why, int level, StdHandles io) {
    WriteText(io.err, why + ".\n");
    state_.errorLevel = level;
    ++lineFailures_;
    lastLineFailure_ = why;
}

pid_t Interpreter::Launch(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& name, StdHandles io, std::string_view commandText) {
    if (trace_) WriteText(io.err, TraceLine(arguments));
    StdHandles programIo = io;
    std::optional<ErrorTee> tee = keepErrorLines_ ? ErrorTee::Before(programIo) : std::nullopt;
    const pid_t pid =
        state_.machine->Start(program, arguments, state_.environment.PosixBlock(), programIo, state_.folder);
    if (tee) tee->ProgramStarted();
    if (pid > 0) {
        const std::size_t slash = program.rfind('/');
        started_[pid] = {slash == std::string::npos ? program : program.substr(slash + 1), std::string(commandText),
                         std::move(tee)};
    }
    if (pid < 0) {
        const int error = errno;
        const bool missing = error == ENOENT;
        WriteText(io.err, missing ? NotRecognised(name)
                                  : std::string("The system cannot execute the specified program.\n"));
        state_.errorLevel = missing ? kNotRecognised : 1;
        std::string why = missing ? std::string("it was not found") : std::string(std::strerror(error));
        why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));  // "exec format error"
        StartFailed(name, why);
    }
    return pid;
}

ProgramEnd Interpreter::Ended(pid_t pid, int level) {
    const auto found = started_.find(pid);
    if (found == started_.end()) return {{}, {}, level, {}};
    StartedProgram& started = found->second;
    ProgramEnd end{started.program, DisplayCommand(started.commandText, started.program), level, {}};
    if (started.tee) end.lastLine = started.tee->LastLine();
    started_.erase(found);
    return end;
}

void Interpreter::NoteFailure(const ProgramEnd& end) {
    if (!lineFailure_) lineFailure_ = end;
}

void Interpreter::NoteEnd(pid_t pid) {
    const ProgramEnd end = Ended(pid, state_.errorLevel);
    if (end.Failed()) NoteFailure(end);
}

void Interpreter::StartFailed(const std::string& name, const std::string& why) {
    ++startFailures_;
    // As a person knows the program: by Debian's name, or by its path in
    // the desktop's form.
    const std::optional<std::string_view> debianName = posix::DebianNameFor(name);
    lastStartFailure_ =
        (debianName ? std::string(*debianName) : DisplayPath(name)) + " could not be started: " + why;
}

}  // namespace cadenzor::cmd
