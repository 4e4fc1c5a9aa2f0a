#pragma once

// Asks a folder's file system how it finds names, by making a test file
// there and looking it up under other spellings.

#include <optional>
#include <string>

#include "platform/name_rules.h"

namespace cadenzor::posix {

// The rules of the file system holding an existing POSIX folder; nothing
// when no test file can be made there (a read-only folder or medium). The
// test file is removed again.
std::optional<NameRules> ProbeNameRules(const std::string& folder);

}  // namespace cadenzor::posix
