#include "cmd/job_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

#include "cmd/argument_paths.h"
#include "cmd/block_run.h"
#include "cmd/builtins.h"
#include "cmd/cmd_text.h"
#include "cmd/interrupts.h"
#include "journal/job_estimate.h"
#include "cmd/job_guard.h"
#include "cmd/program_failure.h"
#include "cmd/status_area.h"
#include "cmd/status_terminal.h"
#include "jobscript/job_script_parts.h"
#include "platform/display_path.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

std::string TitleLineText(const std::vector<std::string>& header) {
    for (const std::string& line : header) {
        std::string_view text = TrimBlanks(line);
        if (text.size() > 6 && SameWord(text.substr(0, 6), "title ")) return std::string(TrimBlanks(text.substr(6)));
    }
    return {};
}

// How long the blocks of an interrupted job get to end by themselves.
constexpr int kGraceSeconds = 5;

// How often the live status is redrawn at most.
constexpr std::chrono::milliseconds kStatusEvery(250);

using SteadyClock = std::chrono::steady_clock;
using journal::BlockWork;
using journal::EstimateJob;
using journal::JobEstimate;

double SecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The first quoted text of a block's lines: the source, in the lines Go
// writes, when no journal names it.
std::string FirstQuoted(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::size_t open = line.find('"');
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos && close > open + 1) return line.substr(open + 1, close - open - 1);
    }
    return {};
}

std::string LastPathPart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> LinesBetween(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to)};
}

class JobRun {
public:
    JobRun(Interpreter& interpreter, Machine& machine, std::vector<std::string> lines, const JobScriptParts& parts,
           std::vector<std::string> arguments, int filesAtATime, JobGuard* guard)
        : interpreter_(interpreter),
          machine_(machine),
          lines_(std::move(lines)),
          parts_(parts),
          arguments_(std::move(arguments)),
          atATime_(static_cast<std::size_t>(filesAtATime)),
          console_(interpreter.Io()),
          job_(guard),
          guard_(guard != nullptr && guard->Covers(parts.blockEnds.size()) ? guard : nullptr),
          results_(parts.blockEnds.size()),
          startedAt_(parts.blockEnds.size()),
          endedAt_(parts.blockEnds.size()) {}

    int Run() {
        Interrupts interrupts;
        // Programs that a stopped block leaves behind come to this process,
        // which can then wait until they are gone.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        interrupts_ = &interrupts;
        interpreter_.RunPart(LinesBetween(lines_, 0, parts_.headerEnd), arguments_, console_);
        codec_ = TitleLineText(LinesBetween(lines_, 0, parts_.headerEnd));
        // A block runs in the background of the terminal, in a process group
        // of its own, and must not wait for a key that nobody is asked for.
        nothingToRead_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (job_ != nullptr) WriteText(console_.out, job_->SkippedNote());
        // A live status only where someone watches; a log or a pipe gets
        // the output alone.
        status_ = StatusTerminal::Open(console_.out, atATime_, BlockLines);
        if (status_) LearnSources();
        jobStart_ = SteadyClock::now();
        ShowCounts();
        RunBlocks();
        status_.reset();
        if (nothingToRead_ >= 0) close(nothingToRead_);
        if (const int signal = interrupts.Caught()) return StopAll(signal);
        WriteSummary();
        if (job_ != nullptr) job_->JobEnded();
        const std::vector<std::string> footer = LinesBetween(lines_, parts_.footerStart, lines_.size());
        // A failure must not vanish with a window that closes by itself.
        if (failed_ > 0 && (footer.empty() || footer.front() != "pause"))
            interpreter_.RunPart({"pause"}, arguments_, console_);
        const int level = interpreter_.RunPart(footer, arguments_, console_);
        for (const BlockResult& result : results_) {
            if (result.Failed()) return result.level != 0 ? result.level : 1;
        }
        return level;
    }

private:
    struct Running {
        std::size_t block = 0;
        pid_t pid = -1;
        int output = -1;  // the read end of its console; -1 when it writes to the console itself
        int report = -1;
        std::string reportText;
    };

    bool Captured() const { return atATime_ > 1; }

    void RunBlocks() {
        std::size_t next = 0;
        while (printed_ < results_.size() && interrupts_->Caught() == 0) {
            while (running_.size() < atATime_ && next < results_.size() && interrupts_->Caught() == 0) Start(next++);
            if (!running_.empty()) ReadSome();
            FinishEnded();
            PrintFinished();
            Refresh();
        }
    }

    // The blocks whose handles have both closed have ended.
    void FinishEnded() {
        for (std::size_t i = 0; i < running_.size();) {
            if (running_[i].output < 0 && running_[i].report < 0) {
                Finish(running_[i]);
                running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    void Start(std::size_t block) {
        if (guard_ != nullptr) {
            if (const std::optional<std::string> refusal = guard_->Starting(block)) {
                FailToStart(block, "The block was not started: " + *refusal + ".");
                guard_->NotStarted(block, results_[block].failedLine);
                return;
            }
        }
        Running running;
        running.block = block;
        int report[2];
        int output[2] = {-1, -1};
        if (pipe2(report, O_CLOEXEC) != 0) {
            Abandon(block, "The pipe could not be created.");
            return;
        }
        if (Captured() && pipe2(output, O_CLOEXEC) != 0) {
            close(report[0]);
            close(report[1]);
            Abandon(block, "The pipe could not be created.");
            return;
        }
        const StdHandles io = Captured() ? StdHandles{nothingToRead_, output[1], output[1]}
                                         : StdHandles{nothingToRead_, console_.out, console_.err};
        std::vector<int> notMine{report[0]};
        if (output[0] >= 0) notMine.push_back(output[0]);
        for (const Running& other : running_) notMine.insert(notMine.end(), {other.output, other.report});
        // The job's lock and the outputs' claims stay with this process
        // alone: a block that went on holding them would keep a killed
        // interpreter's job looking alive, and its outputs claimed.
        if (job_ != nullptr && job_->LockHandle() >= 0) notMine.push_back(job_->LockHandle());
        if (guard_ != nullptr) {
            for (const Running& other : running_) guard_->AddClaimHandles(other.block, notMine);
            guard_->AddClaimHandles(block, notMine);
        }
        std::vector<std::string> lines =
            LinesBetween(lines_, parts_.BlockStart(block), parts_.blockEnds[block]);
        const int reportEnd = report[1];
        running.pid = machine_.StartChild(io, notMine, [&](StdHandles childIo) {
            // Its own process group, so that an interrupt can stop the block
            // with every program it started, and nothing else.
            setpgid(0, 0);
            Interrupts::DefaultInChild();
            StatusTerminal::DefaultInChild();
            // It writes to the console as the foreground would.
            WriteToTerminalFromBackground();
            return RunBlock(interpreter_, std::move(lines), arguments_, childIo, reportEnd, guard_, block);
        });
        if (running.pid > 0) setpgid(running.pid, running.pid);
        close(report[1]);
        if (output[1] >= 0) close(output[1]);
        running.report = report[0];
        running.output = output[0];
        if (running.pid < 0) {
            close(running.report);
            if (running.output >= 0) close(running.output);
            Abandon(block, "The block could not be started.");
            return;
        }
        startedAt_[block] = SteadyClock::now();
        running_.push_back(std::move(running));
    }

    // A block that the guard let start but that could not run: what was set
    // aside for it goes back.
    void Abandon(std::size_t block, const std::string& why) {
        if (guard_ != nullptr) {
            bool failed = true;
            std::string reason = why;
            guard_->Ended(block, failed, reason, std::string());
        }
        FailToStart(block, why);
    }

    void FailToStart(std::size_t block, const std::string& why) {
        BlockResult& result = results_[block];
        result.done = true;
        result.level = 1;
        result.startFailed = true;
        result.failedLine = why;
        ++finished_;
        ++failed_;
        ShowCounts();
    }

    // Waits until some running block writes or ends, and takes what it wrote.
    void ReadSome() {
        std::vector<pollfd> watched;
        for (const Running& running : running_) {
            for (int fd : {running.output, running.report}) {
                if (fd >= 0) watched.push_back({fd, POLLIN, 0});
            }
        }
        watched.push_back({interrupts_->WakeFd(), POLLIN, 0});
        if (poll(watched.data(), watched.size(), MillisecondsToNextDraw()) < 0) return;  // EINTR: look again
        for (const pollfd& ready : watched) {
            if (ready.revents == 0) continue;
            for (Running& running : running_) {
                if (ready.fd == running.output) ReadInto(running.output, results_[running.block].output);
                if (ready.fd == running.report) ReadInto(running.report, running.reportText);
            }
        }
    }

    // Reads what is there; closes fd (and sets it to -1) at its end.
    static void ReadInto(int& fd, std::string& text) {
        char buffer[65536];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) return;
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            return;
        }
        close(fd);
        fd = -1;
    }

    void Finish(const Running& running) {
        BlockResult& result = results_[running.block];
        const int status = machine_.Wait(running.pid);
        // No report: the block's process itself ended abnormally.
        if (!ReadReport(running.reportText, result)) result.level = status != 0 ? status : 1;
        if (guard_ != nullptr) {
            bool failed = result.Failed();
            // The journal names the program that could not be started, so
            // that the window can tell why; the console has said so already.
            std::string reason = result.reason.empty() ? result.startFailure : result.reason;
            // A program that failed on its own explains the rest, the outputs' check included.
            const bool culprit = !result.startFailed && result.culprit.Failed();
            if (culprit) reason = ProgramFailureReason(result.culprit);
            const std::string line = culprit ? result.culprit.command : DisplayLine(result.failedLine);
            guard_->Ended(running.block, failed, reason, line);
            if (!result.startFailed && failed) result.reason = reason;
            if (failed && !result.Failed()) result.level = 1;
        }
        result.done = true;
        endedAt_[running.block] = SteadyClock::now();
        ++finished_;
        if (result.Failed()) ++failed_;
        ShowCounts();
    }

    // An interrupt: the signal goes on to every running block's process
    // group, and what is left of them after kGraceSeconds is killed. Their
    // outputs are undone, the files not finished named, and the run ends
    // without the footer. A block that had recorded itself as finished (it
    // deletes its source only after that) keeps its outputs, and is named
    // as finished.
    int StopAll(int signal) {
        FinishEnded();
        for (const Running& running : running_) kill(-running.pid, signal);
        if (!AwaitGroupsGone(std::chrono::seconds(kGraceSeconds))) {
            for (const Running& running : running_) kill(-running.pid, SIGKILL);
            AwaitGroupsGone(std::chrono::seconds(kGraceSeconds));
        }
        std::string told;
        for (Running& running : running_) {
            for (int fd : {running.output, running.report}) {
                if (fd >= 0) close(fd);
            }
            BlockResult& result = results_[running.block];
            result.done = true;
            result.interrupted = guard_ == nullptr || !guard_->Interrupted(running.block);
            told += "Block " + std::to_string(running.block + 1) +
                    (result.interrupted                ? " was not finished"
                     : guard_->SourceGone(running.block) ? " was finished; its output is kept, its source deleted"
                                                         : " was finished; its output is kept");
            if (guard_ != nullptr) told += ": " + DisplayPath(guard_->Block(running.block).source);
            told += "\n";
        }
        running_.clear();
        for (; printed_ < results_.size(); ++printed_) {
            if (!results_[printed_].interrupted) WriteText(console_.out, results_[printed_].output);
        }
        WriteText(console_.out, "The job was interrupted.\n" + told);
        if (job_ != nullptr) job_->JobEnded();
        return 128 + signal;
    }

    // Waits until no process is left in the running blocks' groups, reaping
    // the blocks and the programs they left behind (this process is their
    // subreaper); false when some are still there at the end of the time.
    bool AwaitGroupsGone(std::chrono::seconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (true) {
            while (waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            bool any = false;
            for (const Running& running : running_) any = any || kill(-running.pid, 0) == 0;
            if (!any) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            poll(nullptr, 0, 20);
        }
    }

    void PrintFinished() {
        while (printed_ < results_.size() && results_[printed_].done) {
            WriteText(console_.out, results_[printed_].output);
            results_[printed_].output = std::string();
            ++printed_;
        }
    }

    // Done counts the blocks that succeeded; with the failed and the unfinished, the total.
    std::string Counts() const {
        std::string text = codec_.empty() ? std::string() : codec_ + ": ";
        text += std::to_string(finished_ - failed_) + " of " + std::to_string(results_.size()) + " done";
        if (failed_ > 0) text += ", " + std::to_string(failed_) + " failed";
        return text;
    }

    void ShowCounts() {
        if (status_) {
            ShowTitle(TitleText(Status(SteadyClock::now())));
        } else {
            SetConsoleTitle(console_.out, Counts());
        }
    }

    void ShowTitle(const std::string& title) {
        if (title == shownTitle_) return;
        SetConsoleTitle(console_.out, title);
        shownTitle_ = title;
    }

    // Each block's source: its name for the status, its size for the time
    // left. Sizes count only when every source has one.
    void LearnSources() {
        sources_.resize(results_.size());
        bool allSized = true;
        for (std::size_t block = 0; block < results_.size(); ++block) {
            std::string source;
            std::string posixPath;
            std::string shown;  // its path below the folder it was dropped with, when the plan knows it
            if (guard_ != nullptr) {
                source = guard_->Block(block).source;
                shown = guard_->Block(block).shownName;
                posixPath = posix::ToPosixPath(source).value_or(std::string());
            } else {
                source = FirstQuoted(LinesBetween(lines_, parts_.BlockStart(block), parts_.blockEnds[block]));
                if (!source.empty()) posixPath = PathForCommandIn(source, interpreter_.Folder());
            }
            sources_[block].name = shown.empty() ? LastPathPart(source) : DisplayPath(shown);
            struct stat facts {};
            const bool sized = !posixPath.empty() && stat(posixPath.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
            sources_[block].weight = sized ? std::max(static_cast<double>(facts.st_size), 1.0) : 1;
            allSized = allSized && sized;
        }
        if (!allSized) {
            for (Source& source : sources_) source.weight = 1;
        }
    }

    JobStatus Status(SteadyClock::time_point now) const {
        JobStatus status;
        status.codec = codec_;
        status.total = results_.size();
        status.done = finished_ - failed_;
        status.failed = failed_;
        status.elapsed = SecondsBetween(jobStart_, now);
        std::vector<BlockWork> work(results_.size());
        for (std::size_t block = 0; block < results_.size(); ++block) {
            BlockWork& item = work[block];
            item.weight = sources_[block].weight;
            if (results_[block].done) {
                item.state = results_[block].Failed() ? BlockWork::State::Failed : BlockWork::State::Done;
                if (startedAt_[block]) item.seconds = SecondsBetween(*startedAt_[block], endedAt_[block]);
            } else if (startedAt_[block]) {
                item.state = BlockWork::State::Running;
                item.seconds = SecondsBetween(*startedAt_[block], now);
            }
        }
        for (const Running& running : running_) {
            status.running.push_back(
                {running.block + 1, sources_[running.block].name, work[running.block].seconds});
        }
        const JobEstimate estimate = EstimateJob(work, atATime_);
        status.percent = estimate.percent;
        status.secondsLeft = estimate.secondsLeft;
        return status;
    }

    // Redraws the live status when it is due, or at once for a resized
    // terminal.
    void Refresh() {
        if (!status_) return;
        const bool resized = status_->FollowResize();
        const SteadyClock::time_point now = SteadyClock::now();
        if (!resized && now - lastDraw_ < kStatusEvery) return;
        lastDraw_ = now;
        const JobStatus status = Status(now);
        status_->Draw(StatusLines(status, status_->BlockLines(), status_->LineWidth()));
        ShowTitle(TitleText(status));
    }

    // How long ReadSome may wait: until the next redraw, or for ever
    // without a live status.
    int MillisecondsToNextDraw() const {
        if (!status_) return -1;
        const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(lastDraw_ + kStatusEvery - SteadyClock::now());
        return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(due.count(), 0, kStatusEvery.count()));
    }

    void WriteSummary() const {
        std::string summary = Counts() + "\n";
        for (std::size_t i = 0; i < results_.size(); ++i) {
            const BlockResult& result = results_[i];
            if (!result.Failed()) continue;
            const std::string why = !result.reason.empty() ? result.reason
                                    : result.startFailed   ? std::string("a program could not be started")
                                                           : "errorlevel " + std::to_string(result.level);
            summary += FailedBlockSummary(i + 1, result.startFailed ? ProgramEnd() : result.culprit, why,
                                          result.failedLine);
        }
        WriteText(console_.out, summary);
    }

    Interpreter& interpreter_;
    Machine& machine_;
    const std::vector<std::string> lines_;
    const JobScriptParts parts_;
    const std::vector<std::string> arguments_;
    const std::size_t atATime_;
    const StdHandles console_;
    JobGuard* const job_;    // the journal's job, whatever its script's shape
    JobGuard* const guard_;  // the same when it names the blocks one by one, else null
    Interrupts* interrupts_ = nullptr;
    std::string codec_;
    int nothingToRead_ = -1;
    std::vector<BlockResult> results_;
    std::vector<Running> running_;
    std::size_t printed_ = 0;
    std::size_t finished_ = 0;
    std::size_t failed_ = 0;

    struct Source {
        std::string name;
        double weight = 1;
    };
    std::unique_ptr<StatusTerminal> status_;  // the live status, on a terminal
    std::vector<Source> sources_;            // learnt only for the live status
    std::vector<std::optional<SteadyClock::time_point>> startedAt_;
    std::vector<SteadyClock::time_point> endedAt_;
    SteadyClock::time_point jobStart_;
    SteadyClock::time_point lastDraw_;
    std::string shownTitle_;
};

}  // namespace

int RunJob(Interpreter& interpreter, std::string_view text, std::vector<std::string> batchArguments,
           int filesAtATime, JobGuard* guard, Machine& machine) {
    std::vector<std::string> lines = SplitScriptLines(text);
    const std::optional<JobScriptParts> parts = SplitJobScript(lines);
    if (!parts) return interpreter.RunScript(text, std::move(batchArguments));
    return JobRun(interpreter, machine, std::move(lines), *parts, std::move(batchArguments),
                  std::max(filesAtATime, 1), guard)
        .Run();
}

}  // namespace cadenzor::cmd
