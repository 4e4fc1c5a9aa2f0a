#pragma once

// Small text tests that cmd applies everywhere: its blanks are space and
// tab, and its words compare without regard to ASCII case.

#include <strings.h>

#include <string_view>

namespace cadenzor::cmd {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace cadenzor::cmd
