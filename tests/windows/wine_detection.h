#pragma once

// Facts the comparison tests need about the system they run on.

#include <string>

#ifdef _WIN32
#include "platform/win32/win32_api.h"
#endif

namespace cadenzor {

// Wine's ntdll exports wine_get_version; Windows' does not.
inline bool RunningUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// Letters in the ANSI code page: Windows-1252 there, UTF-8 on POSIX.
inline std::string AnsiSmallEWithAcute() {
#ifdef _WIN32
    return "\xe9";
#else
    return "\xc3\xa9";
#endif
}
inline std::string AnsiSmallAWithGrave() {
#ifdef _WIN32
    return "\xe0";
#else
    return "\xc3\xa0";
#endif
}

}  // namespace cadenzor
