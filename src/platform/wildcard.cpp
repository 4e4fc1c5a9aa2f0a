/*
 * Matches file names against Windows-style wildcards, case-insensitively in ASCII, with the extra
 * ".*" rule applied as a second try.
 */
#include "platform/wildcard.h"

namespace cadenzor {

namespace {

// Only A to Z are folded; other bytes, including UTF-8 ones, must match exactly.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Greedy matching with one backtrack point: the last "*" seen.
bool Matches(std::string_view pattern, std::string_view name) {
    // Example: "a*c" against "abxc" puts the star at p=1; 'c' fails on 'b' and 'x', each failure
    // restarting one character later, then matches the final 'c'.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (Matches(pattern, name)) return true;
    // Example: "*.*" fails on "README" (no dot), then its stem "*" matches.
    return pattern.ends_with(".*") && Matches(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace cadenzor
