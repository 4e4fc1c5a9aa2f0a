#pragma once

// Reading the condition of an "if" command:
// if [/i] [not] errorlevel N command, if [/i] [not] exist name command,
// if [/i] [not] defined name command, if [/i] [not] a==b command.

#include <string_view>

#include "cmd/builtins.h"

namespace cadenzor::cmd {

struct IfCondition {
    bool wellFormed = false;   // false: cmd's syntax error, nothing runs
    bool holds = false;        // whether the command runs
    std::string_view command;  // the command after the condition, within the arguments
};

IfCondition ReadIfCondition(std::string_view arguments, const ShellState& state);

}  // namespace cadenzor::cmd
