/*
 * Reads and stores a file dialog's last folder per form and button under one settings key, only on
 * non-Windows builds.
 */
#include "settings/dialog_folders.h"

#include "settings/settings_file.h"

namespace cadenzor {

namespace {

#ifdef _WIN32
constexpr bool kRemembersFolders = false;
#else
constexpr bool kRemembersFolders = true;
#endif

constexpr const char* kSection = "Control Data";

// Example: form "Main", button "Browse" gives "Main.Browse.LastFolder".
std::string KeyFor(std::string_view form, std::string_view button) {
    return std::string(form) + "." + std::string(button) + ".LastFolder";
}

}  // namespace

std::string LastDialogFolder(Platform& platform, std::string_view form, std::string_view button) {
    if (!kRemembersFolders) return {};
    return ReadSetting(platform, kSection, KeyFor(form, button));
}

void RememberDialogFolder(Platform& platform, std::string_view form, std::string_view button,
                          const std::string& windowsFolder) {
    if (!kRemembersFolders || windowsFolder.empty()) return;
    // The folder is made native first, so the slash trimming below sees '/' separators.
    std::string folder = platform.ToNativePath(windowsFolder);
    // "/home/u/Music/" and "/home/u/Music" are one folder; "/" stays.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // A folder that converts to nothing is not stored.
    if (folder.empty()) return;
    WriteSetting(platform, kSection, KeyFor(form, button), folder);
}

}  // namespace cadenzor
