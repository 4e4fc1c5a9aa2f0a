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

// The dispositions a started program must not inherit as they stand, read
// once: the interpreter installs no signal handler of its own.
struct SignalFacts {
    sigset_t ignored;  // set back to the default in the program
    bool anyHandler = false;
};

SignalFacts ReadSignalFacts() {
    SignalFacts facts{};
    sigemptyset(&facts.ignored);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) != 0) continue;
        if (action.sa_handler == SIG_IGN) sigaddset(&facts.ignored, signal);
        else if (action.sa_handler != SIG_DFL) facts.anyHandler = true;
    }
    return facts;
}

SignalFacts& Signals() {
    static SignalFacts facts = ReadSignalFacts();
    return facts;
}

// Everything the child of vfork needs, prepared before it: the child shares
// the parent's memory and may only make system calls until execve.
struct Launch {
    const char* path;
    const char* folder;  // nullptr: the parent's
    char* const* argv;
    char* const* envp;
    int handles[3];
    const sigset_t* ignored;
    volatile int execError = 0;  // written by the child when execve fails
};

[[noreturn]] void RunLaunchedChild(Launch& launch) {
    for (int slot = 0; slot < 3; ++slot) {
        if (launch.handles[slot] != slot && dup2(launch.handles[slot], slot) < 0) {
            launch.execError = errno;
            _exit(127);
        }
    }
    if (launch.folder != nullptr && chdir(launch.folder) != 0) {
        launch.execError = errno;
        _exit(127);
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(launch.ignored, signal) != 1) continue;
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigaction(signal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(launch.path, launch.argv, launch.envp);
    launch.execError = errno;
    _exit(127);
}

// vfork and execve: no copy of the page tables, and none of the signal
// resets that posix_spawn makes in its child for handlers that may exist.
// Safe only while no handler is installed, which could otherwise run in the
// child on the parent's memory.
pid_t VforkExec(Launch& launch) {
    const pid_t pid = vfork();
    if (pid == 0) RunLaunchedChild(launch);
    if (pid < 0) return -1;
    if (launch.execError != 0) {
        const int error = launch.execError;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        errno = error;
        return -1;
    }
    return pid;
}

pid_t PosixSpawn(const Launch& launch) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int slot = 0; slot < 3; ++slot) {
        if (launch.handles[slot] != slot) posix_spawn_file_actions_adddup2(&actions, launch.handles[slot], slot);
    }
    if (launch.folder != nullptr) posix_spawn_file_actions_addchdir_np(&actions, launch.folder);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, launch.ignored);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, launch.path, &actions, &attributes, launch.argv, launch.envp);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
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
                   const std::vector<std::string>& environment, StdHandles io, const std::string& folder) {
    // A handle that is itself one of 0..2 but belongs in another slot would
    // be overwritten by an earlier dup2; lift it out of the way first.
    std::vector<int> lifted;
    std::vector<char*> args = PointerArray(argv);
    std::vector<char*> env = PointerArray(environment);
    Launch launch{path.c_str(), folder.empty() ? nullptr : folder.c_str(), args.data(), env.data(),
                  {io.in == 0 ? 0 : KeepAboveStandard(io.in, lifted),
                   io.out == 1 ? 1 : KeepAboveStandard(io.out, lifted),
                   io.err == 2 ? 2 : KeepAboveStandard(io.err, lifted)},
                  &Signals().ignored};
    // A signal ignored by whoever started the interpreter is handled by
    // default again in the program; a caught one would need posix_spawn's
    // resets in the child.
    const pid_t pid = Signals().anyHandler ? PosixSpawn(launch) : VforkExec(launch);
    const int error = errno;
    for (int fd : lifted) close(fd);
    errno = error;
    return pid;
}

void WriteToTerminalFromBackground() {
    // The facts are read before the change, which the programs are to keep.
    SignalFacts& facts = Signals();
    signal(SIGTTOU, SIG_IGN);
    sigdelset(&facts.ignored, SIGTTOU);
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
