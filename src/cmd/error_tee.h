#pragma once

// Keeps the last line a program writes to its standard error, while every
// byte it writes still reaches where it went before, unchanged and in the
// order written: a small relay process sits between the program and its
// handle. A failed block can then say what its failing program said.

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/std_handles.h"

namespace cadenzor::cmd {

class ErrorTee {
public:
    // Puts a relay before io's error handle, and before its output handle
    // too when both lead to the same place, so that the two keep their order.
    // A terminal is relayed through a terminal of its own (a pseudo-terminal
    // of the same size, passing bytes as they are), so that the program
    // writes as it does to a terminal. Nothing when no relay could be made;
    // the program then writes to io as it is.
    static std::optional<ErrorTee> Before(StdHandles& io);

    ErrorTee(ErrorTee&& other) noexcept;
    ErrorTee& operator=(ErrorTee&& other) noexcept;
    ErrorTee(const ErrorTee&) = delete;
    ErrorTee& operator=(const ErrorTee&) = delete;
    ~ErrorTee();

    // Once the program has started: only the program holds the relay's end.
    void ProgramStarted();
    // Once the program has ended: waits until the relay has passed on
    // everything and gives the last line that was not blank (trimmed; a
    // carriage return ends a line too, as progress lines are written).
    std::string LastLine();

private:
    ErrorTee() = default;
    void Close();

    int programEnd_ = -1;  // what the program writes to
    int result_ = -1;      // where the relay tells the last line
    pid_t relay_ = -1;
};

}  // namespace cadenzor::cmd
