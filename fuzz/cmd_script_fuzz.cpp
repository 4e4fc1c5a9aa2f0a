// Runs arbitrary scripts through the batch interpreter on a stubbed machine:
// no program or process starts, no file is written, moved or deleted, and
// a budget of lines ends scripts that loop. "cd" changes the interpreter's
// own folder only, never the process's.

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "cmd/argument_paths.h"
#include "cmd/interpreter.h"
#include "cmd/machine.h"

namespace {

using namespace cadenzor::cmd;

class StubMachine : public Machine {
public:
    explicit StubMachine(int null) : null_(null) {}

    pid_t Start(const std::string&, const std::vector<std::string>& argv, const std::vector<std::string>&,
                StdHandles, const std::string&) override {
        return Finish(static_cast<int>(argv.size() % 3));  // some fail, so that errorlevels vary
    }

    // The commands of a pipeline run here one after another, reading and
    // writing nothing.
    pid_t StartChild(StdHandles, const std::vector<int>&,
                     const std::function<int(StdHandles)>& run) override {
        return Finish(run(StdHandles{null_, null_, null_}));
    }

    int Wait(pid_t pid) override {
        const auto found = statuses_.find(pid);
        if (found == statuses_.end()) std::abort();  // waited for a process never started, or twice
        const int status = found->second;
        statuses_.erase(found);
        return status;
    }

    int OpenFile(const std::string&, int) override { return fcntl(null_, F_DUPFD_CLOEXEC, 3); }
    bool RemoveFile(const std::string&) override { return true; }
    bool MoveFile(const std::string&, const std::string&) override { return true; }
    std::optional<std::string> CopyWhole(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool KeepRunning() override { return ++lines_ <= kLineBudget; }

    bool AllWaitedFor() const { return statuses_.empty(); }

private:
    static constexpr int kLineBudget = 100;

    pid_t Finish(int status) {
        statuses_[++lastPid_] = status;
        return lastPid_;
    }

    int null_;
    int lines_ = 0;
    pid_t lastPid_ = 1000;
    std::map<pid_t, int> statuses_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    static const std::string startFolder = ProcessFolder();
    static const char* const environment[] = {"PATH=/usr/bin:/bin", "HOME=/nonexistent", "X=%&|<>\"^",
                                              nullptr};
    if (null < 0) std::abort();

    StubMachine machine(null);
    {
        Interpreter interpreter(Environment::FromPosix(environment), StdHandles{null, null, null}, machine);
        interpreter.RunScript(std::string(reinterpret_cast<const char*>(data), size),
                              {"fuzz.bat", "a b", "\"c\""});
    }
    if (ProcessFolder() != startFolder) std::abort();
    if (!machine.AllWaitedFor()) std::abort();
    return 0;
}
