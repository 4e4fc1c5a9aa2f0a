#include "platform/private_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/private_temp.h"

namespace cadenzor {

namespace {

// No link, the user's, and closed to everyone else.
bool UsersAlone(const std::string& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0777) == 0700;
}

std::optional<std::string> SocketFolder() {
    // Made by the session for this user alone; one that is not passes to
    // the temporary folder, as the runtime folder's rules ask.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && UsersAlone(runtime)) return std::string(runtime);
    const std::optional<std::string> usual = posix::UsualPrivateFolder();
    if (usual && UsersAlone(*usual)) return usual;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PrivateSocketAddress(const std::string& name) {
    const std::optional<std::string> folder = SocketFolder();
    if (!folder) return std::nullopt;
    return (folder->ends_with('/') ? *folder : *folder + "/") + name;
}

bool PeerIsThisUser(std::intptr_t socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

}  // namespace cadenzor
