#pragma once

// Starting programs without a shell, and waiting for them.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/std_handles.h"

namespace cadenzor::cmd {

using cadenzor::StdHandles;

// Starts a program with vfork and execve (posix_spawn when a signal handler
// was installed before the first start), its standard handles taken from io
// and its working folder folder (the caller's own when empty), from which a
// relative path is taken too. Returns the process id, or -1 with errno set.
// A process that installs a signal handler must do so before it starts its
// first program.
pid_t StartProgram(const std::string& path, const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, StdHandles io, const std::string& folder = {});

// Runs a function in a child process whose standard handles are io; the
// function's result is the child's exit status. closeInChild lists
// descriptors that the child must not keep open (the other ends of pipes).
template <typename Function>
pid_t StartChild(StdHandles io, const std::vector<int>& closeInChild, Function&& function);

// Waits for a started process; its exit status, or 128 plus the signal that
// ended it.
int WaitForExit(pid_t pid);

// Lets this process and the programs it starts from now on write to their
// terminal from a process group outside its foreground, which a terminal
// set to stop such writers (stty tostop) would otherwise stop for good.
void WriteToTerminalFromBackground();

// Moves a descriptor out of the range 0..2 so that putting the standard
// handles in place cannot overwrite it; returns the descriptor to use.
int KeepAboveStandard(int fd, std::vector<int>& opened);

namespace detail {
pid_t ForkWithHandles(StdHandles io, const std::vector<int>& closeInChild);
[[noreturn]] void ExitChild(int status);
}  // namespace detail

template <typename Function>
pid_t StartChild(StdHandles io, const std::vector<int>& closeInChild, Function&& function) {
    const pid_t pid = detail::ForkWithHandles(io, closeInChild);
    if (pid == 0) detail::ExitChild(function());
    return pid;
}

}  // namespace cadenzor::cmd
