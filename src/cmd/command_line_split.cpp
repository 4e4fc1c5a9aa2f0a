/*
 * Splits command text in three ways. SplitCommandLine follows the Microsoft C runtime's argv
 * rules. SplitAtBlanks is behind both SplitBuiltinArguments and SplitBatchArguments, which differ
 * only in whether quotes are kept. IsSwitch tells a short switch apart from a POSIX path.
 */
#include "cmd/command_line_split.h"

#include "cmd/cmd_text.h"

namespace cadenzor::cmd {

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> argv;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) return argv;

    std::string program;
    // A quoted program name runs to the closing quote and then goes on to the next blank with any
    // further quotes dropped: "C:\a b"\x.exe gives C:\a b\x.exe.
    if (line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') program += line[i++];
        if (i < line.size()) ++i;  // the closing quote
    }
    while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] != '"') program += line[i];
        ++i;
    }
    argv.push_back(std::move(program));

    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string argument;
        bool inQuotes = false;
        while (i < line.size() && (inQuotes || !IsBlank(line[i]))) {
            // Backslashes are counted before anything is added. Three backslashes and a quote give
            // one backslash and a literal quote. Two backslashes and a quote give one backslash
            // and toggle the quoted part.
            if (line[i] == '\\') {
                std::size_t count = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (line[i] == '"') {
                // Inside a quoted part, "" adds one literal quote and keeps the part open.
                if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    inQuotes = !inQuotes;
                    ++i;
                }
            } else {
                argument += line[i++];
            }
        }
        argv.push_back(std::move(argument));
    }
    return argv;
}

namespace {

// Words separated by blanks, quotes grouping blanks.
std::vector<BuiltinArgument> SplitAtBlanks(std::string_view text, bool keepQuotes) {
    std::vector<BuiltinArgument> arguments;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) break;
        BuiltinArgument argument;
        bool inQuotes = false;
        while (i < text.size() && (inQuotes || !IsBlank(text[i]))) {
            // Any quote marks the argument as quoted, so a bare "" becomes an argument with empty
            // text and quoted set.
            if (text[i] == '"') {
                inQuotes = !inQuotes;
                argument.quoted = true;
            }
            if (text[i] != '"' || keepQuotes) argument.text += text[i];
            ++i;
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace

std::vector<BuiltinArgument> SplitBuiltinArguments(std::string_view text) {
    return SplitAtBlanks(text, /*keepQuotes=*/false);
}

std::vector<std::string> SplitBatchArguments(std::string_view text) {
    std::vector<std::string> arguments;
    for (BuiltinArgument& argument : SplitAtBlanks(text, /*keepQuotes=*/true)) {
        arguments.push_back(std::move(argument.text));
    }
    return arguments;
}

bool IsSwitch(const BuiltinArgument& argument) {
    const std::string& t = argument.text;
    // "/Y" and "/-Y" are switches. "/tmp" is not (longer than three characters), "/a/b" is not (a
    // second slash), and a quoted argument never is.
    if (argument.quoted || t.size() < 2 || t[0] != '/') return false;
    return t.find('/', 1) == std::string::npos && t.find('\\') == std::string::npos && t.size() <= 3;
}

}  // namespace cadenzor::cmd
