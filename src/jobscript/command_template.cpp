/*
 * Turns command templates into batch script text and supplies the quoting and "%"-doubling helpers
 * that fill a CommandContext. ExpandTemplate walks the pattern once, copying literal text, turning
 * each "\n" into CR LF and passing each braced name to AppendPlaceholder. AppendPlaceholder copies
 * the matching context field, or asks QuotedProgramOf for a "Q:key" name. That cache lives in the
 * context, so a tool's quoted path is built once per context, and ProgramsUsed lists the tools a
 * job has touched.
 */
#include "jobscript/command_template.h"

#include <algorithm>
#include <stdexcept>

namespace cadenzor {

// The record's path box text comes first, then the catalogue's default program. An unknown key
// gives an empty view, so QuotedProgram then yields just two double quotes.
std::string_view ProgramPath(const JobRecord& record, std::string_view toolKey) {
    if (const auto it = record.programPaths.find(toolKey); it != record.programPaths.end()) return it->second;
    const ToolEntry* tool = FindByKey(toolKey);
    return tool ? tool->defaultProgram : std::string_view();
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string QuotedProgram(const JobRecord& record, std::string_view toolKey) {
    return Quoted(ProgramPath(record, toolKey));
}

// Each pass copies the run up to and including a "%" and then adds a second "%". For example,
// "50%x" appends "50%", then "%", then "x", giving "50%%x". Text with no "%" is copied whole by
// the final append.
void AppendEscapedPercent(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t percent = text.find('%'); percent != std::string_view::npos; percent = text.find('%', start)) {
        out.append(text, start, percent + 1 - start);
        out += '%';
        start = percent + 1;
    }
    out.append(text, start);
}

std::string EscapePercent(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 4);
    AppendEscapedPercent(escaped, text);
    return escaped;
}

// Clearing rather than assigning keeps out's capacity, so refilling it for each file of a long
// list need not allocate again.
void AssignQuotedEscaped(std::string& out, std::initializer_list<std::string_view> pieces) {
    out.clear();
    out += '"';
    for (std::string_view piece : pieces) AppendEscapedPercent(out, piece);
    out += '"';
}

// The cache is mutable so that a const context can fill it. The key is copied into a std::string,
// because the caller's view may not outlive the map. The returned reference stays valid, because
// inserting into a std::map never moves existing nodes.
const std::string& CommandContext::QuotedProgramOf(std::string_view toolKey) const {
    auto it = quotedPrograms_.find(toolKey);
    if (it == quotedPrograms_.end())
        it = quotedPrograms_.emplace(std::string(toolKey), QuotedProgram(*record, toolKey)).first;
    return it->second;
}

namespace {

// Names are compared exactly, case included. Any other name throws std::logic_error instead of
// writing text into the script.
void AppendPlaceholder(std::string_view name, const CommandContext& c, std::string& script) {
    if (name == "Prog") script += c.prog;
    else if (name == "Opts") script += c.opts;
    else if (name == "Src") script += c.src;
    else if (name == "Out") script += c.out;
    else if (name == "Wav") script += c.wav;
    else if (name == "Name") script += c.name;
    else if (name == "MoveLine") script += c.moveLine;
    else if (name == "Tags") script += c.tagSwitches;
    else if (name == "Scheme") script += c.scheme;
    else if (name.starts_with("Q:")) script += c.QuotedProgramOf(name.substr(2));
    else throw std::logic_error("unknown placeholder in a command template");
}

}  // namespace

void ExpandTemplate(std::string_view pattern, const CommandContext& context, std::string& script) {
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        // One pass; find_first_of would search the set once per character.
        const auto found = std::find_if(pattern.begin() + static_cast<std::ptrdiff_t>(pos), pattern.end(),
                                        [](char c) { return c == '{' || c == '\n'; });
        script += pattern.substr(pos, static_cast<std::size_t>(found - pattern.begin()) - pos);
        if (found == pattern.end()) return;
        const std::size_t special = static_cast<std::size_t>(found - pattern.begin());
        // Only a "\n" inside the template becomes CR LF, so no line end follows the last line.
        if (pattern[special] == '\n') {
            script += kLineEnd;
            pos = special + 1;
            continue;
        }
        const std::size_t close = pattern.find('}', special);
        // The name is the text between the braces; for example "{Q:lame}" gives "Q:lame", which
        // AppendPlaceholder strips to the key "lame".
        AppendPlaceholder(pattern.substr(special + 1, close - special - 1), context, script);
        pos = close + 1;
    }
}

}  // namespace cadenzor
