/*
 * Reads the words of an if command one at a time from a shared position, taking /i and not only
 * where they come first, then tests the condition against the shell state. The result also points
 * at the text after the condition. Any malformed condition returns the default IfCondition, so
 * nothing runs.
 */
#include "cmd/if_command.h"

#include <cstdlib>
#include <string>

#include "cmd/argument_paths.h"
#include "cmd/cmd_text.h"

namespace cadenzor::cmd {

IfCondition ReadIfCondition(std::string_view arguments, const ShellState& state) {
    std::size_t pos = 0;
    // Each call skips leading blanks and reads one word. A double quote toggles quoting, so blanks
    // between quotes stay inside the word along with the quotes.
    auto word = [&]() {
        while (pos < arguments.size() && IsBlank(arguments[pos])) ++pos;
        const std::size_t start = pos;
        bool quoted = false;
        while (pos < arguments.size() && (quoted || !IsBlank(arguments[pos]))) {
            if (arguments[pos] == '"') quoted = !quoted;
            ++pos;
        }
        return std::string(arguments.substr(start, pos - start));
    };
    std::string first = word();
    const bool ignoreCase = SameWord(first, "/i");
    if (ignoreCase) first = word();
    const bool negate = SameWord(first, "not");
    if (negate) first = word();

    IfCondition condition;
    bool holds = false;
    if (SameWord(first, "errorlevel")) {
        const std::string number = word();
        char* end = nullptr;
        const long level = std::strtol(number.c_str(), &end, 10);
        // The whole word must be a number: "3x" leaves end at 'x' and makes the condition
        // malformed.
        if (number.empty() || *end != '\0') return condition;
        // This is a comparison, not equality: "errorlevel 1" holds for level 1 and for every level
        // above it.
        holds = state.errorLevel >= level;
    } else if (SameWord(first, "exist")) {
        std::string name = word();
        std::erase(name, '"');
        holds = !ExistingPaths(PathForCommandIn(name, state.folder), state.folder).empty();
    } else if (SameWord(first, "defined")) {
        holds = state.environment.Get(word()).has_value();
    } else {
        // The == may sit inside the first word (a==b), end it (a== b) or begin the next (a ==b).
        // In "a == b" the next word is "==", which erases to empty, so b is read after it.
        std::string left = first, right;
        const std::size_t equals = left.find("==");
        if (equals != std::string::npos) {
            right = left.substr(equals + 2);
            left.resize(equals);
            if (right.empty()) right = word();
        } else {
            right = word();
            if (right.rfind("==", 0) != 0) return condition;
            right.erase(0, 2);
            if (right.empty()) right = word();
        }
        holds = ignoreCase ? SameWord(left, right) : left == right;
    }

    while (pos < arguments.size() && IsBlank(arguments[pos])) ++pos;
    condition.command = arguments.substr(pos);
    // Even a condition that parsed is malformed when no command follows it.
    condition.wellFormed = !condition.command.empty();
    // Comparing the two bools flips the result exactly when not was given.
    condition.holds = holds != negate;
    return condition;
}

}  // namespace cadenzor::cmd
