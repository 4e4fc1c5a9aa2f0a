/*
 * Replaces percent signs in one line, reading it left to right. Variable names go to lookup, and
 * %0..%9 and %* come from batchArguments.
 */
#include "cmd/percent_expansion.h"

namespace cadenzor::cmd {

namespace {

std::string AllArgumentsFromFirst(const std::vector<std::string>& arguments) {
    std::string all;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) all += ' ';
        all += arguments[i];
    }
    return all;
}

}  // namespace

std::string ExpandPercents(std::string_view line, const VariableLookup& lookup,
                           const std::vector<std::string>& batchArguments, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    // The limit is checked before each step, so the result can pass limit by one expansion at
    // most. A caller detects this with size() > limit.
    while (i < line.size() && out.size() <= limit) {
        const char c = line[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= line.size()) break;  // a trailing single "%" is dropped
        const char next = line[i + 1];
        if (next == '%') {
            out += '%';
            i += 2;
        } else if (next >= '0' && next <= '9') {
            const std::size_t index = static_cast<std::size_t>(next - '0');
            // "%5" with only three arguments adds nothing and consumes both characters.
            if (index < batchArguments.size()) out += batchArguments[index];
            i += 2;
        } else if (next == '*') {
            out += AllArgumentsFromFirst(batchArguments);
            i += 2;
        } else {
            // For "%PATH%x" the name is "PATH" and scanning resumes at "x". An undefined name adds
            // nothing but still consumes both percents.
            const std::size_t close = line.find('%', i + 1);
            if (close == std::string_view::npos) {
                // Only the "%" is dropped; the following characters are copied as plain text.
                ++i;  // no partner: the "%" alone is dropped
                continue;
            }
            if (auto value = lookup(line.substr(i + 1, close - i - 1))) out += *value;
            i = close + 1;
        }
    }
    return out;
}

}  // namespace cadenzor::cmd
