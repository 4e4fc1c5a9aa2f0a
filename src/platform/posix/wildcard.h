#pragma once

// The POSIX personality's folder searches and cadenzor-cmd's argument
// expansion read wildcards as the platform-neutral matcher does.

#include "platform/wildcard.h"

namespace cadenzor::posix {

using cadenzor::MatchesWildcard;

}  // namespace cadenzor::posix
