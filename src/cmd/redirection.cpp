/*
 * Points a command's standard descriptors at its redirections' targets, one redirection at a time,
 * so a later one sees what the earlier ones set. OpenFlags picks the open mode from the
 * redirection's kind; any kind other than Read or Append truncates.
 */
#include "cmd/redirection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cmd/argument_paths.h"
#include "cmd/device_names.h"
#include "cmd/machine.h"

namespace cadenzor::cmd {

namespace {

int OpenFlags(RedirectKind kind) {
    switch (kind) {
        case RedirectKind::Read:
            return O_RDONLY;
        case RedirectKind::Append:
            return O_WRONLY | O_CREAT | O_APPEND;
        default:
            return O_WRONLY | O_CREAT | O_TRUNC;
    }
}

}  // namespace

bool ApplyRedirections(const std::vector<Redirection>& redirections, StdHandles console, StdHandles& io,
                       std::vector<int>& opened, ShellState& state) {
    for (const Redirection& r : redirections) {
        int* slots[3] = {&io.in, &io.out, &io.err};
        // Copies the descriptor the other slot holds at this point, so ">f 2>&1" sends both
        // streams to f, while "2>&1 >f" leaves errors on the old output.
        if (r.kind == RedirectKind::Duplicate) {
            *slots[r.handle] = *slots[r.duplicateOf];
            continue;
        }
        const bool reads = r.kind == RedirectKind::Read;
        const Device device = DeviceNamed(r.target);
        if (device == Device::Console) {
            *slots[r.handle] = reads ? console.in : console.out;
            continue;
        }
        int fd = -1;
        std::string path;
        if (device == Device::Nothing) {
            fd = open("/dev/null", (reads ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
        } else {
            path = PathForCommandIn(r.target, state.folder);
            fd = path.empty() ? -1 : state.machine->OpenFile(path, OpenFlags(r.kind));
        }
        if (fd < 0) {
            // A failed open of a target with no path, or of one that does not exist, is "file not
            // found" for a read and "path not found" for a write; any other errno means access
            // denied.
            const bool missing = path.empty() || errno == ENOENT;
            Fail(state, io, !missing ? kAccessDenied : reads ? kFileNotFound : kPathNotFound);
            return false;
        }
        opened.push_back(fd);
        *slots[r.handle] = fd;
    }
    return true;
}

void CloseAll(std::vector<int>& fds) {
    for (int fd : fds) close(fd);
    fds.clear();
}

}  // namespace cadenzor::cmd
