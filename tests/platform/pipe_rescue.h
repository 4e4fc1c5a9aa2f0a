#pragma once

// A guard for a test whose code must never wait on a named pipe. Should the
// code open one of the pipes for reading and wait (or wait reading it), the
// guard, once a generous grace has passed, opens the pipe's other end and
// closes it again, over and over until it is stopped: the reader sees an
// empty file and goes on, and the test fails on Rescued() instead of
// hanging. No time is asserted: the grace only bounds a hang.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cadenzor::testing {

// Makes a named pipe; false when it could not be made.
inline bool MakePipe(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

class PipeRescue {
public:
    explicit PipeRescue(std::vector<std::string> pipes, std::chrono::seconds grace = std::chrono::seconds(20))
        : pipes_(std::move(pipes)), thread_([this, grace] { Watch(grace); }) {}
    ~PipeRescue() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

    // Whether somebody was found waiting on one of the pipes.
    bool Rescued() const { return rescued_; }

private:
    void Watch(std::chrono::seconds grace) {
        std::unique_lock lock(mutex_);
        if (woken_.wait_for(lock, grace, [this] { return stopped_; })) return;
        do {
            // Opens without waiting only while somebody has the pipe open
            // for reading.
            for (const std::string& pipe : pipes_) {
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                rescued_ = true;
                ::close(fd);
            }
        } while (!woken_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopped_; }));
    }

    std::vector<std::string> pipes_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopped_ = false;
    std::atomic<bool> rescued_ = false;
    std::thread thread_;
};

}  // namespace cadenzor::testing
