#pragma once

// A local socket that only the user's own programs can listen on or reach
// (the window that takes the paths of a second start). On POSIX it lies in
// a folder that is the user's alone, so that no one else can put a socket
// of that name there first, and each end checks the other's user all the
// same. On Windows it is a named pipe that Qt opens to the user alone.

#include <cstdint>
#include <optional>
#include <string>

namespace cadenzor {

// Where a socket of that name goes: in $XDG_RUNTIME_DIR, or without a
// usable one in Cadenzor's usual temporary folder ("cadenzor-" and the user
// id, made with mode 0700). Nothing when the folder is not the user's alone
// (another user's, mode other than 0700, a link): then no socket is used.
// The plain name on Windows.
std::optional<std::string> PrivateSocketAddress(const std::string& name);

// Whether the program at the other end of a connected local socket runs as
// this user (SO_PEERCRED). Always on Windows, where the pipe admits no other.
bool PeerIsThisUser(std::intptr_t socket);

}  // namespace cadenzor
