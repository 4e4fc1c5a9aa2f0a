#pragma once

// The second step cmd takes with a line, after percent expansion: finding the
// commands, pipes and redirections. Outside double quotes "&", "&&", "||",
// "|", "<" and ">" are operators and "^" makes the next character plain;
// inside double quotes every character is plain. Quotes stay in the command
// text, since the programs split their command lines themselves.

#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::cmd {

enum class RedirectKind { Read, Write, Append, Duplicate };

struct Redirection {
    int handle = 1;            // 0 standard input, 1 output, 2 error
    RedirectKind kind = RedirectKind::Write;
    std::string target;        // a file name, quotes removed (not for Duplicate)
    int duplicateOf = -1;      // the handle copied by "n>&m"

    bool operator==(const Redirection&) const = default;
};

// One command of a pipeline: its text without redirections and carets.
struct SimpleCommand {
    std::string text;
    std::vector<Redirection> redirections;

    bool operator==(const SimpleCommand&) const = default;
};

// How a pipeline is joined to the one after it on the same line.
enum class Connector { None, Always, OnSuccess, OnFailure };  // end, "&", "&&", "||"

struct Pipeline {
    std::vector<SimpleCommand> commands;
    Connector next = Connector::None;
};

struct ParsedLine {
    bool quiet = false;  // the line started with "@"
    bool label = false;  // the line is a label (or a "::" comment)
    std::vector<Pipeline> pipelines;
    std::string error;   // the message cmd gives for a line it cannot parse
};

// Parses one line whose percent signs are already expanded.
ParsedLine ParseLine(std::string_view line);

// The name of the label on a label line, or of the target of a goto: the text
// after an optional ":" up to the first blank.
std::string LabelName(std::string_view text);

}  // namespace cadenzor::cmd
