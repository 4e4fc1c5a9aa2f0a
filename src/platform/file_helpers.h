#pragma once

// The text and path helpers that touch the file system, over the platform.

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace cadenzor {

// Whether a file (wildcards allowed; hidden, system and folder entries do not
// count), a folder, or a file in a folder exists. Neither given is not allowed.
bool PathExists(Platform& platform, const std::optional<std::string>& file,
                const std::optional<std::string>& folder = std::nullopt);

// The temporary folder with its trailing backslash, or the empty text.
std::string TempFolder(Platform& platform);

// Creates every missing folder of the path; true when it all exists afterwards.
bool MakeFolders(Platform& platform, const std::string& folder);

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the text and one CR LF, appending or replacing; throws WriteError
// when the file cannot be opened or written.
void WriteTextFile(Platform& platform, const std::string& text, const std::string& path, bool append);

}  // namespace cadenzor
