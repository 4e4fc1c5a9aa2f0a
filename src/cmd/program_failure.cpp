/*
 * Works out which command of a failed pipeline to blame and turns its end into text. Paths on a
 * drive are shown through DisplayPath. ProgramEndText and ReadProgramEnd write and read a
 * tab-separated record, flattening tabs and line ends first so that the record splits back into
 * the same four fields. FailedBlockSummary combines these parts into a report of one failed block.
 */
#include "cmd/program_failure.h"

#include <csignal>
#include <cstdlib>

#include "cmd/cmd_text.h"
#include "platform/display_path.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

bool EndedByBrokenPipe(const ProgramEnd& end) {
    // 128 + SIGPIPE is how WaitForExit reports a program killed by a broken pipe.
    if (end.level == 128 + SIGPIPE) return true;
    for (const std::string_view said : {"Broken pipe", "broken pipe"}) {
        if (end.lastLine.find(said) != std::string::npos) return true;
    }
    return false;
}

// Where a path may start: at the start of a word, after a quote, or after
// the "=" or "@" of a switch that takes one.
bool StartsWord(std::string_view line, std::size_t at) {
    return at == 0 || std::string_view(" \t\"=@,;(").find(line[at - 1]) != std::string_view::npos;
}

// Tabs and line ends as blanks, so that a field stays one field.
std::string Flat(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

std::optional<std::size_t> BlamedCommand(const std::vector<ProgramEnd>& commands) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].Failed()) continue;
        bool laterFailed = false;
        for (std::size_t k = i + 1; k < commands.size(); ++k) laterFailed = laterFailed || commands[k].Failed();
        // In "a | b", if both fail and a died of a broken pipe because b stopped reading, b is
        // blamed. The first failed command is blamed otherwise, and nullopt is returned when none
        // failed.
        if (!laterFailed || !EndedByBrokenPipe(commands[i])) return i;
    }
    return std::nullopt;
}

std::string DisplayLine(std::string_view line) {
    const std::string text(line);
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!StartsWord(text, at) || !posix::IsDrivePathAt(text, at)) continue;
        const bool quoted = at > 0 && text[at - 1] == '"';
        // A quoted path runs to its closing quote, and an unquoted one to the next blank or quote.
        std::size_t end = quoted ? text.find('"', at) : text.find_first_of(" \t\"", at);
        if (end == std::string::npos) end = text.size();
        shown += text.substr(from, at - from) + DisplayPath(text.substr(at, end - at));
        // The loop's increment then steps past the end character; that character is still copied
        // later from `from`.
        from = at = end;
    }
    return shown + text.substr(from);
}

std::string DisplayCommand(std::string_view commandText, std::string_view program) {
    const std::string_view text = TrimBlanks(commandText);
    if (program.empty()) return DisplayLine(text);
    std::size_t end = 0;
    // The first word, quoted or cut at a blank, quote or "/", is replaced by program. For example,
    // "tool.exe /x a" with program "Tool" gives "Tool /x a".
    if (!text.empty() && text[0] == '"') {
        end = text.find('"', 1);
        end = end == std::string_view::npos ? text.size() : end + 1;
    } else {
        end = std::min(text.find_first_of(" \t\"/"), text.size());
    }
    return std::string(program) + DisplayLine(text.substr(end));
}

std::string ProgramFailureReason(const ProgramEnd& end) {
    std::string reason = end.program.empty() ? std::string() : end.program + " failed ";
    reason += "(errorlevel " + std::to_string(end.level) + ")";
    return end.lastLine.empty() ? reason : reason + ": " + end.lastLine;
}

std::string FailedBlockSummary(std::size_t number, const ProgramEnd& culprit, const std::string& why,
                               const std::string& failedLine) {
    const std::string block = "Block " + std::to_string(number) + " failed";
    // A culprit that did not fail means the block failed for another reason, given by why and the
    // failed line.
    if (!culprit.Failed()) {
        return block + " (" + why + ")" + (failedLine.empty() ? std::string() : ": " + DisplayLine(failedLine)) + "\n";
    }
    std::string text = block + " (errorlevel " + std::to_string(culprit.level) + "): " + culprit.command + "\n";
    if (culprit.lastLine.empty()) return text;
    return text + "  " + (culprit.program.empty() ? std::string() : culprit.program + ": ") + culprit.lastLine + "\n";
}

std::string ProgramEndText(const ProgramEnd& end) {
    // Flat turns tabs and line ends into blanks, so the four fields always split back on the first
    // three tabs.
    return std::to_string(end.level) + "\t" + Flat(end.program) + "\t" + Flat(end.command) + "\t" +
           Flat(end.lastLine);
}

ProgramEnd ReadProgramEnd(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    // Fewer than three tabs returns a default ProgramEnd. Everything after the third tab is the
    // last line.
    while (fields.size() < 3) {
        const std::size_t tab = text.find('\t', from);
        if (tab == std::string_view::npos) return {};
        fields.emplace_back(text.substr(from, tab - from));
        from = tab + 1;
    }
    // A level field that is not a number reads as 0 through atoi.
    return {fields[1], fields[2], std::atoi(fields[0].c_str()), std::string(text.substr(from))};
}

}  // namespace cadenzor::cmd
