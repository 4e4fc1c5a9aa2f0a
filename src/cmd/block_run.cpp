/*
 * Runs a block's lines in an interpreter and reports how the block ended through a pipe. A watcher
 * on each finished line keeps the first start failure, the first failing program, the first
 * failure reason and the line that set the final errorlevel. The report is newline-separated text
 * that ReadReport splits back into a BlockResult.
 */
#include "cmd/block_run.h"

#include <cstdlib>
#include <optional>

#include "cmd/builtins.h"

namespace cadenzor::cmd {

namespace {

// Fields are separated by newlines, so a newline inside one would shift every later field.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

// A block's process tells how it ended through a pipe of its own: the
// level, 0 or 1 for a failed start, what the failed start says, the reason,
// the program that failed and the line, one a line.
std::string ReportText(const BlockResult& result) {
    // failedLine comes last, so ReadReport takes it whole, newlines included.
    return std::to_string(result.level) + "\n" + (result.startFailed ? "1" : "0") + "\n" +
           OneLine(result.startFailure) + "\n" + OneLine(result.reason) + "\n" + ProgramEndText(result.culprit) +
           "\n" + result.failedLine;
}

bool ReadReport(const std::string& text, BlockResult& result) {
    // Five newlines split the six fields; fewer means a truncated report.
    std::size_t ends[5];
    std::size_t from = 0;
    for (std::size_t& end : ends) {
        end = text.find('\n', from);
        if (end == std::string::npos) return false;
        from = end + 1;
    }
    // atoi gives 0 for a level that is not a number.
    result.level = std::atoi(text.substr(0, ends[0]).c_str());
    result.startFailed = text.substr(ends[0] + 1, ends[1] - ends[0] - 1) == "1";
    result.startFailure = text.substr(ends[1] + 1, ends[2] - ends[1] - 1);
    result.reason = text.substr(ends[2] + 1, ends[3] - ends[2] - 1);
    result.culprit = ReadProgramEnd(std::string_view(text).substr(ends[3] + 1, ends[4] - ends[3] - 1));
    result.failedLine = text.substr(ends[4] + 1);
    return true;
}

int RunBlock(Interpreter& interpreter, std::vector<std::string> lines, std::vector<std::string> arguments,
             StdHandles io, int reportFd, JobGuard* guard, std::size_t block) {
    BlockResult result;
    if (guard != nullptr) {
        interpreter.GuardDeletes([&result, guard, block](const std::string& path) {
            std::optional<std::string> refusal = guard->Deleting(block, path);
            // Only the first refusal becomes the reason, but every refusal still goes back to the
            // interpreter.
            if (refusal && result.reason.empty()) result.reason = "the source was not deleted: " + *refusal;
            return refusal;
        });
    }
    std::string startLine;
    std::string levelLine;
    interpreter.KeepErrorLines(true);
    interpreter.WatchLines([&](const Interpreter::LineDone& done) {
        if (done.failedProgram && !result.culprit.Failed()) result.culprit = *done.failedProgram;
        if (done.startFailed && !result.startFailed) {
            result.startFailed = true;
            result.startFailure = done.startFailure;
            startLine = done.line;
        }
        if (!done.failure.empty() && result.reason.empty()) result.reason = done.failure;
        // A level back at 0 forgets the line. A line that changes the level, or the first nonzero
        // one, is kept: if A sets 1 and B keeps 1, A stays; if C then sets 2, C is kept.
        if (done.levelAfter == 0) {
            levelLine.clear();
        } else if (done.levelAfter != done.levelBefore || levelLine.empty()) {
            levelLine = done.line;
        }
    });
    result.level = interpreter.RunPart(std::move(lines), std::move(arguments), io);
    result.failedLine = result.startFailed ? startLine : levelLine;
    // A refusal from the job's rules still ends the block with level 1 when its programs all
    // succeeded.
    if (!result.reason.empty() && result.level == 0) result.level = 1;
    WriteText(reportFd, ReportText(result));
    return result.level;
}

}  // namespace cadenzor::cmd
