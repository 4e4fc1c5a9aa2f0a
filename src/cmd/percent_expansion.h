#pragma once

// The first thing cmd does to a line of a batch file: replacing percent signs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::cmd {

// Looks up an environment variable by name, without regard to case.
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Expands one line as cmd does inside a batch file: "%%" gives "%", %NAME%
// gives the variable's value or nothing when it is not defined, %0 to %9
// give the batch arguments (nothing when missing), %* all arguments from %1,
// and a single "%" without a partner is dropped. Stops as soon as the result
// grows longer than limit, so that the caller can refuse it.
std::string ExpandPercents(std::string_view line, const VariableLookup& lookup,
                           const std::vector<std::string>& batchArguments = {},
                           std::size_t limit = std::string::npos);

}  // namespace cadenzor::cmd
