/*
 * Reads a whole batch file as raw bytes, giving nothing for an empty path or a file that cannot be
 * opened.
 */
#include "cmd/script_file.h"

#include <fstream>
#include <sstream>

namespace cadenzor::cmd {

std::optional<std::string> ReadScriptFile(const std::string& posixPath) {
    std::ifstream file(posixPath, std::ios::binary);
    if (posixPath.empty() || !file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace cadenzor::cmd
