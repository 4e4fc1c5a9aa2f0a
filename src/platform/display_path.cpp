#include "platform/display_path.h"

namespace cadenzor {

std::string DisplayPath(const std::string& windowsPath) { return windowsPath; }

}  // namespace cadenzor
