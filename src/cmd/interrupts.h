#pragma once

// Ctrl+C, a closed console (SIGHUP) and SIGTERM while a job runs: caught,
// so that the job can stop its blocks and undo what they left half done,
// instead of ending with half-written outputs under their final names.

#include <csignal>

namespace cadenzor::cmd {

class Interrupts {
public:
    // Catches the three signals until destroyed, when the earlier handling
    // comes back. One at a time per process.
    Interrupts();
    ~Interrupts();
    Interrupts(const Interrupts&) = delete;
    Interrupts& operator=(const Interrupts&) = delete;

    // Readable once a signal came: a descriptor to poll beside others.
    int WakeFd() const { return wake_[0]; }
    // The first signal that came, or 0.
    int Caught() const;

    // In a child process that must end on these signals as any program does.
    static void DefaultInChild();

private:
    int wake_[2] = {-1, -1};
    struct sigaction earlier_[3] {};
};

}  // namespace cadenzor::cmd
