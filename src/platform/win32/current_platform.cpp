/*
 * CurrentPlatform returns the installed platform, or a built-in Win32Platform while none is
 * installed.
 */
#include "platform/win32/win32_platform.h"

namespace cadenzor {

namespace {
Platform* installed = nullptr;
}

Platform& CurrentPlatform() {
    static Win32Platform builtIn;
    return installed != nullptr ? *installed : builtIn;
}

void SetCurrentPlatform(Platform* platform) { installed = platform; }

}  // namespace cadenzor
