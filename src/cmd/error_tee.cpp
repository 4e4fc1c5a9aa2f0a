#include "cmd/error_tee.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <utility>

#include "cmd/last_line.h"

namespace cadenzor::cmd {

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Both handles lead to the same place: one descriptor, or one file, pipe
// or terminal (a job's console is often its standard output and error).
bool SamePlace(int a, int b) {
    if (a == b) return true;
    struct stat first {}, second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Every descriptor but the ones kept is closed: the relay must hold no other
// pipe's end, or a reader of that pipe would never see its end.
void CloseAllBut(std::array<int, 3> keep) {
    std::sort(keep.begin(), keep.end());
    unsigned from = 0;
    for (const int fd : keep) {
        if (static_cast<unsigned>(fd) > from) close_range(from, static_cast<unsigned>(fd) - 1, 0);
        from = static_cast<unsigned>(fd) + 1;
    }
    close_range(from, UINT_MAX, 0);
}

[[noreturn]] void Relay(int from, int to, int result) {
    CloseAllBut({from, to, result});
    // A reader that went away ends the relay, whose own end then breaks for
    // the program as the reader's would have; the last line is still told.
    signal(SIGPIPE, SIG_IGN);
    LastLine last;
    char buffer[16384];
    while (true) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // The end; a terminal says EIO once its last writer is gone.
        if (got <= 0) break;
        last.Take(std::string_view(buffer, static_cast<std::size_t>(got)));
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got))) break;
    }
    close(from);
    const std::string line = last.Line();
    WriteAll(result, line.data(), line.size());
    _exit(0);
}

// A pseudo-terminal like the given one that passes bytes as they are
// written (the real terminal does the output processing once); the
// controlling end and the program's end, or nothing.
std::optional<std::pair<int, int>> TerminalLike(int terminal) {
    const int controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller < 0) return std::nullopt;
    char name[128];
    int program = -1;
    if (grantpt(controller) == 0 && unlockpt(controller) == 0 && ptsname_r(controller, name, sizeof name) == 0)
        program = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (program < 0) {
        close(controller);
        return std::nullopt;
    }
    termios modes {};
    if (tcgetattr(terminal, &modes) == 0) {
        modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(program, TCSANOW, &modes);
    }
    winsize size {};
    if (ioctl(terminal, TIOCGWINSZ, &size) == 0) ioctl(program, TIOCSWINSZ, &size);
    return std::pair{controller, program};
}

}  // namespace

std::optional<ErrorTee> ErrorTee::Before(StdHandles& io) {
    std::pair<int, int> ends{-1, -1};
    if (isatty(io.err)) {
        const auto terminal = TerminalLike(io.err);
        if (!terminal) return std::nullopt;
        ends = *terminal;
    } else {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
        ends = {pipeEnds[0], pipeEnds[1]};
    }
    int result[2];
    if (pipe2(result, O_CLOEXEC) != 0) {
        close(ends.first);
        close(ends.second);
        return std::nullopt;
    }
    const pid_t relay = fork();
    if (relay == 0) Relay(ends.first, io.err, result[1]);
    close(ends.first);
    close(result[1]);
    if (relay < 0) {
        close(ends.second);
        close(result[0]);
        return std::nullopt;
    }
    ErrorTee tee;
    tee.programEnd_ = ends.second;
    tee.result_ = result[0];
    tee.relay_ = relay;
    if (SamePlace(io.out, io.err)) io.out = tee.programEnd_;
    io.err = tee.programEnd_;
    return tee;
}

ErrorTee::ErrorTee(ErrorTee&& other) noexcept
    : programEnd_(std::exchange(other.programEnd_, -1)),
      result_(std::exchange(other.result_, -1)),
      relay_(std::exchange(other.relay_, -1)) {}

ErrorTee& ErrorTee::operator=(ErrorTee&& other) noexcept {
    if (this != &other) {
        Close();
        programEnd_ = std::exchange(other.programEnd_, -1);
        result_ = std::exchange(other.result_, -1);
        relay_ = std::exchange(other.relay_, -1);
    }
    return *this;
}

ErrorTee::~ErrorTee() { Close(); }

void ErrorTee::ProgramStarted() {
    if (programEnd_ >= 0) close(programEnd_);
    programEnd_ = -1;
}

std::string ErrorTee::LastLine() {
    ProgramStarted();
    std::string line;
    char buffer[4096];
    while (result_ >= 0) {
        const ssize_t got = read(result_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    Close();
    return line;
}

void ErrorTee::Close() {
    ProgramStarted();
    if (result_ >= 0) close(result_);
    result_ = -1;
    if (relay_ > 0) {
        while (waitpid(relay_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    relay_ = -1;
}

}  // namespace cadenzor::cmd
