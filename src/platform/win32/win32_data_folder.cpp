// The per-user settings folder, and whether this process may write a folder.

#include <cstdlib>
#include <string>

#include "platform/win32/win32_api.h"  // first: the headers below need it

#include <shlobj.h>

#include "base/text_helpers.h"
#include "platform/win32/win32_platform.h"

namespace cadenzor {

namespace {

std::string RoamingAppData() {
    char buffer[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) return buffer;
    // Systems without the call, or a profile it cannot name.
    const char* fromEnvironment = std::getenv("APPDATA");
    return fromEnvironment ? fromEnvironment : "";
}

}  // namespace

std::string Win32Platform::UserDataFolder() {
    const std::string appData = RoamingAppData();
    return appData.empty() ? appData : AddBackslash(appData) + "Cadenzor";
}

bool Win32Platform::CanWriteFolder(const std::string& folder) {
    // The folder's ACL is only part of the answer (read-only media, shares,
    // policies): making a file there is the whole of it. The file goes when
    // its handle closes.
    const std::string stem = AddBackslash(folder) + "Cadenzor-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string probe = stem + std::to_string(attempt) + ".tmp";
        const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

}  // namespace cadenzor
