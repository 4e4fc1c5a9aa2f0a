#pragma once

// How a Windows program sees its command line: the Microsoft C runtime
// splits it into argv, and cmd's own commands split their arguments in a
// simpler way.

#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::cmd {

// argv as the Microsoft C runtime builds it. The program name ends at the
// first blank, or at the closing quote when it starts with one; backslashes
// are plain there. In the arguments that follow, 2n backslashes before a
// quote give n backslashes and the quote opens or closes a quoted part,
// 2n+1 give n backslashes and a literal quote, "" inside a quoted part gives
// a literal quote, and other backslashes are plain.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

struct BuiltinArgument {
    std::string text;     // quotes removed
    bool quoted = false;  // some part of it was in quotes
};

// Arguments of cmd's own commands (move, del): separated by blanks, with
// quotes grouping blanks and then removed; backslashes are plain.
std::vector<BuiltinArgument> SplitBuiltinArguments(std::string_view text);

// The arguments a batch file receives as %1 to %9: separated by blanks, with
// quotes grouping blanks and kept.
std::vector<std::string> SplitBatchArguments(std::string_view text);

// Whether an unquoted argument is a switch such as /Y or /-Y rather than a
// POSIX path such as /tmp/a.wav.
bool IsSwitch(const BuiltinArgument& argument);

}  // namespace cadenzor::cmd
