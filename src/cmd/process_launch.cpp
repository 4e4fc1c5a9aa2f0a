#include "cmd/process_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace cadenzor::cmd {

namespace {

std::vector<char*> PointerArray(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

sigset_t IgnoredSignals() {
    sigset_t ignored;
    sigemptyset(&ignored);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) sigaddset(&ignored, signal);
    }
    return ignored;
}

}  // namespace

int KeepAboveStandard(int fd, std::vector<int>& opened) {
    if (fd > 2) return fd;
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) return fd;
    opened.push_back(copy);
    return copy;
}

pid_t StartProgram(const std::string& path, const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, StdHandles io) {
    // A handle that is itself one of 0..2 but belongs in another slot would
    // be overwritten by an earlier dup2; lift it out of the way first.
    std::vector<int> lifted;
    const int handles[3] = {io.in == 0 ? 0 : KeepAboveStandard(io.in, lifted),
                            io.out == 1 ? 1 : KeepAboveStandard(io.out, lifted),
                            io.err == 2 ? 2 : KeepAboveStandard(io.err, lifted)};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int slot = 0; slot < 3; ++slot) {
        if (handles[slot] != slot) posix_spawn_file_actions_adddup2(&actions, handles[slot], slot);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A signal ignored by whoever started the interpreter is handled by
    // default again in the program. Only those are reset: resetting every
    // signal costs a system call each in every start.
    static const sigset_t ignored = IgnoredSignals();
    posix_spawnattr_setsigdefault(&attributes, &ignored);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args = PointerArray(argv);
    std::vector<char*> env = PointerArray(environment);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, args.data(), env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : lifted) close(fd);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

namespace detail {

pid_t ForkWithHandles(StdHandles io, const std::vector<int>& closeInChild) {
    std::vector<int> lifted;
    const int handles[3] = {io.in == 0 ? 0 : KeepAboveStandard(io.in, lifted),
                            io.out == 1 ? 1 : KeepAboveStandard(io.out, lifted),
                            io.err == 2 ? 2 : KeepAboveStandard(io.err, lifted)};
    const pid_t pid = fork();
    if (pid == 0) {
        for (int slot = 0; slot < 3; ++slot) {
            if (handles[slot] != slot) dup2(handles[slot], slot);
        }
        for (int fd : closeInChild) {
            if (fd > 2) close(fd);
        }
        for (int fd : lifted) close(fd);
        return 0;
    }
    for (int fd : lifted) close(fd);
    return pid;
}

void ExitChild(int status) {
    _exit(status > 255 ? 255 : status);
}

}  // namespace detail

}  // namespace cadenzor::cmd
