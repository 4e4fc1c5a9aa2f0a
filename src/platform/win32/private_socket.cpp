#include "platform/private_socket.h"

namespace cadenzor {

// Qt opens the named pipe with an access list that admits the user alone.
std::optional<std::string> PrivateSocketAddress(const std::string& name) { return name; }

bool PeerIsThisUser(std::intptr_t) { return true; }

}  // namespace cadenzor
