#pragma once

// A pseudo terminal for the tests of what the interpreter does on one.

#include <string>
#include <string_view>

namespace cadenzor::cmd::testing_support {

// The interpreter gets `terminal`; the test reads what it showed from
// `master`.
struct TestTerminal {
    int master = -1;
    int terminal = -1;
};

// Opens a terminal that does not echo, with `typed` already waiting to be
// read from it; false when no pseudo terminal can be had.
bool OpenTestTerminal(TestTerminal& opened, std::string_view typed);

// Sets the terminal's size, as a resized window does (the program on it
// learns of it by SIGWINCH).
bool SetTerminalSize(const TestTerminal& opened, unsigned short rows, unsigned short columns);

// Closes the interpreter's end and returns all it showed; the terminal
// turns each "\n" into "\r\n".
std::string CloseAndReadShown(TestTerminal& opened);

}  // namespace cadenzor::cmd::testing_support
