/*
 * Finds the home folder from a non-empty HOME, else the password entry of the real user id, and
 * the config folder from an absolute XDG_CONFIG_HOME, else home plus "/.config".
 */
#include "platform/posix/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace cadenzor::posix {

std::string HomeFolder() {
    if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

std::string ConfigFolder() {
    if (const char* configured = std::getenv("XDG_CONFIG_HOME"); configured && configured[0] == '/')
        return configured;
    const std::string home = HomeFolder();
    return home.empty() ? home : home + "/.config";
}

}  // namespace cadenzor::posix
