#include "platform/posix/detached_process.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cadenzor::posix {

namespace {

bool IsExecutableFile(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0 && ::access(path.c_str(), F_OK) == 0;
}

// Runs in the grandchild, after fork: only async-signal-safe calls from here
// on, since the parent may have other threads.
[[noreturn]] void ExecGrandchild(char* const* argv, const DetachedOptions& options, int devNull,
                                 int errorPipe) {
    ::dup2(devNull, STDIN_FILENO);
    if (options.silent) {
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
    }
    if (options.lowestPriority) ::setpriority(PRIO_PROCESS, 0, 19);
    // The program starts clean: none of our descriptors, and the signal
    // dispositions and mask a fresh process has (pipes in scripts need
    // SIGPIPE).
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(argv[0], argv);
    int error = errno;
    ssize_t ignored = ::write(errorPipe, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

std::optional<std::string> FindOnPath(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (IsExecutableFile(name)) return name;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = folders.find(':', start);
        std::string folder = folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry would mean the current folder, which is no place to
        // pick programs from.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = folder + "/" + name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (colon == std::string::npos) return std::nullopt;
        start = colon + 1;
    }
}

bool StartDetached(const std::vector<std::string>& args, const DetachedOptions& options) {
    if (args.empty()) return false;
    // Everything the children need is prepared before fork.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0) return false;
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        ::close(devNull);
        return false;
    }

    pid_t child = ::fork();
    if (child == 0) {
        ::close(errorPipe[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) ExecGrandchild(argv.data(), options, devNull, errorPipe[1]);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(errorPipe[1]);
    ::close(devNull);

    bool started = false;
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // The pipe closes on a successful exec; an errno arrives otherwise.
        int error = 0;
        ssize_t n;
        while ((n = ::read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (n > 0) started = false;
    }
    ::close(errorPipe[0]);
    return started;
}

}  // namespace cadenzor::posix
