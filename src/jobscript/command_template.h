#pragma once

// Command lines are written as templates, one short text per program, so
// that each program's argument order reads like the line it produces:
//
//   "{Prog}{Opts}{Src} -o {Out}"
//
// Placeholders: {Prog} the selected program, quoted, with its blank;
// {Opts} the options line and its blank, or nothing; {Src}, {Out}, {Wav}
// the quoted source, output and WAV files; {Name} the source's file name;
// {MoveLine} oggdec's move line (with its own line break) or nothing;
// {Tags} the tagger switches; {Scheme} the custom file name scheme;
// {Q:key} the quoted program of another tool. A "\n" starts a new line.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "jobscript/catalogue.h"
#include "jobscript/job_record.h"

namespace cadenzor {

// The values a template is filled with. Texts from file and folder names are
// held as they go into the script, with every "%" doubled.
struct CommandContext {
    const JobRecord* record = nullptr;
    const ToolEntry* codec = nullptr;
    std::string prog;
    std::string opts;
    std::string tagSwitches;
    std::string scheme;
    // Per file.
    std::string src;
    std::string out;
    std::string wav;
    std::string name;
    std::string moveLine;

    // The quoted program of a tool, looked up once per job.
    const std::string& QuotedProgramOf(std::string_view toolKey) const;
    // The tools whose quoted program QuotedProgramOf has given so far.
    const std::map<std::string, std::string, std::less<>>& ProgramsUsed() const { return quotedPrograms_; }

private:
    mutable std::map<std::string, std::string, std::less<>> quotedPrograms_;
};

// The text of a template; lines are joined with CR LF, and no line end
// follows the last one.
void ExpandTemplate(std::string_view pattern, const CommandContext& context, std::string& script);

// The quoted program path of a tool: the path box text between double quotes.
std::string QuotedProgram(const JobRecord& record, std::string_view toolKey);

// The path box text of a tool, or its default program file when the record
// has none.
std::string_view ProgramPath(const JobRecord& record, std::string_view toolKey);

// The text with every "%" doubled, so that the command interpreter passes it on
// unchanged.
std::string EscapePercent(std::string_view text);

// Appends the text with every "%" doubled.
void AppendEscapedPercent(std::string& out, std::string_view text);

// Replaces out with the pieces joined, every "%" doubled, between double
// quotes; reuses out's storage, which matters for long file lists.
void AssignQuotedEscaped(std::string& out, std::initializer_list<std::string_view> pieces);

// A double quote, the text, a double quote.
std::string Quoted(std::string_view text);

inline constexpr std::string_view kLineEnd = "\r\n";

// Appends one script line and its CR LF.
inline void AppendLine(std::string& script, std::string_view line) {
    script += line;
    script += kLineEnd;
}

}  // namespace cadenzor
