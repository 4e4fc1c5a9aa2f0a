/*
 * Both functions forward to the current platform, which alone decides how paths look and parse.
 */
#include "platform/display_path.h"

#include "platform/platform.h"

namespace cadenzor {

std::string DisplayPath(const std::string& windowsPath) { return CurrentPlatform().DisplayPath(windowsPath); }

std::string ParseTypedPath(const std::string& typedText) {
    return CurrentPlatform().ParseTypedPath(typedText);
}

}  // namespace cadenzor
