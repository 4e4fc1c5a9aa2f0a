/*
 * Carries out Machine on POSIX. It forwards process work to the process_launch helpers and does
 * file work with open, remove and rename. A move between file systems falls back to copying a
 * plain file. RealMachine hands out the single instance that the interpreter uses outside a
 * harness.
 */
#include "cmd/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/whole_copy.h"

namespace cadenzor::cmd {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A copy and a delete, for a move onto another file system.
bool CopyAndRemove(const std::string& from, const std::string& to) {
    // Copies in 64 KiB blocks. A read error, a short write or a failed close on the output counts
    // as failure.
    FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    std::size_t got = 0;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        ok = std::fwrite(buffer, 1, got, out) == got;
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    // The close of the output runs even after an earlier failure, because fclose is evaluated
    // first.
    ok = std::fclose(out) == 0 && ok;
    // A partial copy is removed and the source is left in place.
    if (!ok) {
        std::remove(to.c_str());
        return false;
    }
    // The source is deleted only after the copy is complete. If that delete fails, false is
    // returned and both files remain.
    return std::remove(from.c_str()) == 0;
}

class PosixMachine : public Machine {
public:
    pid_t Start(const std::string& path, const std::vector<std::string>& argv,
                const std::vector<std::string>& environment, StdHandles io, const std::string& folder) override {
        return StartProgram(path, argv, environment, io, folder);
    }

    pid_t StartChild(StdHandles io, const std::vector<int>& closeInChild,
                     const std::function<int(StdHandles)>& run) override {
        // The child's own standard handles are the ones asked for.
        return cmd::StartChild(io, closeInChild, [&run] { return run(StdHandles{}); });
    }

    int Wait(pid_t pid) override { return WaitForExit(pid); }

    bool Reaped(pid_t pid) override {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        // An error other than EINTR, such as no such child, also counts as reaped, so a caller
        // polling for it does not wait forever.
        return got == pid || (got < 0 && errno != EINTR);
    }

    int OpenFile(const std::string& path, int flags) override {
        // O_CLOEXEC keeps the descriptor out of started programs. Only its copy that is duplicated
        // into a standard slot is inherited.
        return open(path.c_str(), flags | O_CLOEXEC, 0666);
    }

    bool RemoveFile(const std::string& path) override { return std::remove(path.c_str()) == 0; }

    bool MoveFile(const std::string& from, const std::string& to) override {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        // Only a cross-device rename of a non-folder falls back to copying; any other rename
        // failure returns false with errno set by rename.
        return errno == EXDEV && !IsFolder(from) && CopyAndRemove(from, to);
    }

    std::optional<std::string> CopyWhole(const std::string& from, const std::string& to) override {
        return posix::MakeWholeCopy(from, to);
    }
};

}  // namespace

Machine& RealMachine() {
    // Built on first use and shared by every caller.
    static PosixMachine machine;
    return machine;
}

}  // namespace cadenzor::cmd
