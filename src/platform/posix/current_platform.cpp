/*
 * Hands out the platform in use: the one SetCurrentPlatform installed, else a built-in POSIX one
 * made at first use.
 */
#include "platform/posix/posix_platform.h"

namespace cadenzor {

namespace {

Platform* installed = nullptr;

}  // namespace

Platform& CurrentPlatform() {
    static PosixPlatform builtIn;
    return installed != nullptr ? *installed : builtIn;
}

void SetCurrentPlatform(Platform* platform) {
    installed = platform;
}

}  // namespace cadenzor
