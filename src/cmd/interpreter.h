#pragma once

// Runs the lines of a batch file the way cmd does for the subset the job
// and help scripts use.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/builtins.h"
#include "cmd/error_tee.h"
#include "cmd/line_parser.h"
#include "cmd/machine.h"
#include "cmd/process_launch.h"
#include "cmd/program_failure.h"
#include "cmd/program_search.h"
#include "platform/posix/debian_programs.h"

namespace cadenzor::cmd {

// How deeply batch files may run inside one another (through "call", or as
// a command of a pipeline); beyond it the run ends with a message instead
// of exhausting the stack or the process table.
inline constexpr int kMaxBatchNesting = 64;
// The longest line, after percent expansion, that the interpreter runs.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;
// The most commands one pipeline may start at once.
inline constexpr std::size_t kMaxPipelineCommands = 64;

class Interpreter {
public:
    // io are the console handles; the machine is what programs and file
    // commands act on.
    Interpreter(Environment environment, StdHandles io, Machine& machine = RealMachine());

    // Writes each program's real argument list, after the Windows paths are
    // mapped and Debian's programs are bridged, to standard error before
    // the program starts.
    void TraceProgramStarts(bool trace) { trace_ = trace; }

    // Keeps the last line each program writes to its standard error (it
    // still reaches the console unchanged; cmd/error_tee.h), so that a
    // line's failed program can say what it said.
    void KeepErrorLines(bool keep) { keepErrorLines_ = keep; }

    // Runs a script (CR LF or LF line ends); returns the errorlevel it ends
    // with. batchArguments[0] is the script's own name (%0).
    int RunScript(std::string_view text, std::vector<std::string> batchArguments = {});

    // Runs lines as a batch file of their own with io as its handles: its
    // labels are the only goto targets, and it goes on from the state (the
    // environment, echo, errorlevel) that the lines run before left.
    int RunPart(std::vector<std::string> lines, std::vector<std::string> batchArguments, StdHandles io);

    // What one line of a run did, for a caller that reports on the run.
    struct LineDone {
        std::string_view line;  // as the script holds it
        int levelBefore = 0;
        int levelAfter = 0;
        bool startFailed = false;  // a program it names could not be found or started
        // Then which program, and why: "lame could not be started: it was not found".
        std::string_view startFailure;
        // Why the line failed though its program ran, or did not run: a file
        // it edits in place was cut, or could not be kept to be put back.
        std::string_view failure;
        // The program of the line that failed on its own (cmd/program_failure.h),
        // when one did.
        const ProgramEnd* failedProgram = nullptr;
    };
    void WatchLines(std::function<void(const LineDone&)> watch) { watch_ = std::move(watch); }

    // Asked before each file del removes (ShellState::deleteGuard).
    void GuardDeletes(std::function<std::optional<std::string>(const std::string&)> guard) {
        state_.deleteGuard = std::move(guard);
    }

    int ErrorLevel() const { return state_.errorLevel; }
    StdHandles Io() const { return io_; }
    const Environment& Env() const { return state_.environment; }
    // The current folder, an absolute POSIX path.
    const std::string& Folder() const { return state_.folder; }

private:
    // The batch file being run: its lines, its arguments (%0 to %9) and the
    // line to run next.
    struct Script {
        std::shared_ptr<const std::vector<std::string>> lines;
        std::vector<std::string> arguments;
        std::size_t next = 0;
    };

    Flow RunLines();
    Outcome RunLine(std::string_view rawLine);
    Outcome RunPipeline(const Pipeline& pipeline);
    Outcome RunSingle(const SimpleCommand& command);
    void RunJoined(const Pipeline& pipeline);
    Outcome RunText(std::string_view text, StdHandles io);
    Outcome RunExternal(std::string_view text, StdHandles io, bool called);
    Outcome CallLabel(std::string_view text, StdHandles io);
    Outcome RunNested(Script script, StdHandles io);
    int RunInChild(const std::string& text, StdHandles io);
    // The program a command's first word names; the message is written and
    // the errorlevel set when there is none.
    // A decoding form of a program Debian lacks falls to its stand-in.
    std::optional<std::string> Locate(const std::vector<std::string>& argv, StdHandles io);
    // Starts a program (not a batch file) with the arguments of a command
    // line; -1 when it could not be started (the message is written and the
    // errorlevel is set).
    pid_t StartExternal(const std::string& program, const std::vector<std::string>& argv, StdHandles io,
                        std::string_view commandText);
    // The same with the arguments the program gets already made.
    pid_t Launch(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& name, StdHandles io, std::string_view commandText);
    // Runs a program that edits the files it names in place, each file's
    // original kept until the program has ended and left it whole
    // (cmd/kept_originals.h).
    void RunEditingInPlace(const std::string& program, const std::vector<std::string>& argv, StdHandles io,
                           std::string_view commandText);
    // Fails the line for a reason of the interpreter's own, and says why.
    void LineFailed(const std::string& why, int level, StdHandles io);
    // The bridge row of a program found, if it has one.
    const posix::DebianProgram* BridgeRow(const std::string& program);
    // A started program's end, once it was waited for.
    ProgramEnd Ended(pid_t pid, int level);
    // The line's failed program is the first one named.
    void NoteFailure(const ProgramEnd& end);
    // Ended, then NoteFailure when it failed, for a program waited for alone.
    void NoteEnd(pid_t pid);
    // Counts a program that could not be started, and says why.
    void StartFailed(const std::string& name, const std::string& why);
    // The arguments a program gets: the command line's, with Windows paths
    // mapped, wildcards expanded and the Windows-era switches bridged to
    // Debian's program.
    std::vector<std::string> ProgramArguments(const std::string& program, const std::vector<std::string>& argv);
    std::size_t FindLabel(const std::string& label, std::size_t from) const;

    ShellState state_;
    StdHandles io_;       // the handles of the script's own lines
    StdHandles console_;  // the console, which "con" names
    std::string programFolder_;
    Script script_;
    int nesting_ = 0;
    bool trace_ = false;
    int startFailures_ = 0;
    std::string lastStartFailure_;  // what the latest start failure says
    int lineFailures_ = 0;
    std::string lastLineFailure_;  // what the latest line failure says
    std::function<void(const LineDone&)> watch_;
    bool keepErrorLines_ = false;
    // The programs started and not yet waited for: what names them, and the
    // relay of their error output.
    struct StartedProgram {
        std::string program;
        std::string commandText;
        std::optional<ErrorTee> tee;
    };
    std::map<pid_t, StartedProgram> started_;
    std::optional<ProgramEnd> lineFailure_;
    // Which bridge row a program path has, found once per run.
    std::map<std::string, const posix::DebianProgram*, std::less<>> bridgeRows_;
    ProgramLookups lookups_;
};

// The lines of a script, CR LF or LF.
std::vector<std::string> SplitScriptLines(std::string_view text);

}  // namespace cadenzor::cmd
