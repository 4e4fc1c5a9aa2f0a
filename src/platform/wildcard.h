#pragma once

// File-name wildcards as a Windows directory search reads them.

#include <string_view>

namespace cadenzor {

// Whether the name matches the pattern: "*" stands for any run of
// characters, "?" for any one character, letters match without regard to
// (ASCII) case, and a pattern ending in ".*" also matches names without that
// dot, so "*.*" matches every name, as it does on Windows.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace cadenzor
