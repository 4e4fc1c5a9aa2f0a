#pragma once

// Which program a failed block names, and how a person reads it: the
// program that failed on its own, not the steps after it that failed for
// want of its output, named by the file that really ran ("flac", not
// "flac.exe"), with its paths as the desktop shows them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::cmd {

struct ProgramEnd {
    std::string program;   // the file that ran, by its name; empty for the interpreter's own commands
    std::string command;   // its part of the line, as a person reads it
    int level = 0;         // its exit status, or 128 plus the signal that ended it
    std::string lastLine;  // the last line it wrote to its standard error, when that was kept
    bool Failed() const { return level != 0; }
    bool operator==(const ProgramEnd&) const = default;
};

// Which of a pipeline's commands, in order, failed on its own: the first
// that failed, except that one a broken pipe ended (SIGPIPE, or a last line
// that says so) counts only when no command after it failed, since a reader
// that failed first leaves its writer nothing to write to. Nothing when
// none failed.
std::optional<std::size_t> BlamedCommand(const std::vector<ProgramEnd>& commands);

// A script line as a person reads it: each Windows path it holds (a drive
// path at the start of a word, quoted or not) in the desktop's form.
std::string DisplayLine(std::string_view line);

// A command of a pipeline as a person reads it: the file that runs
// (program, when not empty) in place of its first word, and its paths as
// DisplayLine shows them.
std::string DisplayCommand(std::string_view commandText, std::string_view program);

// What a failed block says of its program, in two lines: why ("flac failed
// (errorlevel 1): <its last line>") and the command.
std::string ProgramFailureReason(const ProgramEnd& end);

// What the console's summary says of a failed block: the program that
// failed on its own (culprit, when it failed) with what it said last; else
// why it failed (a reason, a failed start, its errorlevel) and its failing
// script line.
std::string FailedBlockSummary(std::size_t number, const ProgramEnd& culprit, const std::string& why,
                               const std::string& failedLine);

// A program end as one line of text, and back; for the pipe by which a
// block's process tells how it ended.
std::string ProgramEndText(const ProgramEnd& end);
ProgramEnd ReadProgramEnd(std::string_view text);

}  // namespace cadenzor::cmd
