#pragma once

// Root may write any file and folder, so a case that hinges on permissions
// runs in a child process that has dropped to the user "nobody" first. Run
// by an ordinary user, the check runs as that user, who is unprivileged
// already.

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cadenzor::testing {

constexpr uid_t kNobody = 65534;

// The user a check passed to AsUnprivileged runs as; files the check must
// own are given to this user.
inline uid_t UnprivilegedUser() {
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

// Whether the check held; false also when the user could not be changed.
inline bool AsUnprivileged(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                             ::setresuid(kNobody, kNobody, kNobody) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives a file or folder to the user of AsUnprivileged.
inline bool GiveToUnprivileged(const std::string& path) {
    return ::lchown(path.c_str(), UnprivilegedUser(), static_cast<gid_t>(-1)) == 0;
}

}  // namespace cadenzor::testing
