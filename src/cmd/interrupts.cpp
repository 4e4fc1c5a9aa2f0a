/*
 * Catches SIGINT, SIGHUP and SIGTERM in file-scope state shared with the handler. The handler
 * keeps the first signal and writes a byte to a non-blocking pipe, so a poll on WakeFd wakes. The
 * constructor saves the earlier handling and the destructor puts it back.
 */
#include "cmd/interrupts.h"

#include <fcntl.h>
#include <unistd.h>

#include <iterator>

namespace cadenzor::cmd {

namespace {

constexpr int kSignals[] = {SIGINT, SIGHUP, SIGTERM};

volatile sig_atomic_t caught = 0;
int wakeWrite = -1;

void OnSignal(int signal) {
    // Only the first signal is kept, but each later one still writes a wake byte.
    if (caught == 0) caught = signal;
    const char byte = 1;
    if (wakeWrite >= 0) {
        [[maybe_unused]] const ssize_t ignored = write(wakeWrite, &byte, 1);
    }
}

}  // namespace

Interrupts::Interrupts() {
    caught = 0;
    // Non-blocking, so a full pipe never blocks the handler. If pipe2 fails, wakeWrite stays -1
    // and only Caught reports signals.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0) wakeWrite = wake_[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &earlier_[i]);
}

Interrupts::~Interrupts() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &earlier_[i], nullptr);
    wakeWrite = -1;
    for (int fd : wake_) {
        if (fd >= 0) close(fd);
    }
}

int Interrupts::Caught() const { return caught; }

void Interrupts::DefaultInChild() {
    wakeWrite = -1;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace cadenzor::cmd
