#pragma once

namespace cadenzor {

// Six truth values about the running Windows version. Later NT versions, and
// systems that are not Windows, make all six false.
struct OsFacts {
    bool IsWinNT4 = false;
    bool IsWinXP = false;
    bool IsWin2000 = false;
    bool IsWin95 = false;
    bool IsWinME = false;
    bool IsWin98OrLater = false;

    bool operator==(const OsFacts&) const = default;
};

inline constexpr int kPlatformWin32Windows = 1;  // VER_PLATFORM_WIN32_WINDOWS
inline constexpr int kPlatformWin32NT = 2;       // VER_PLATFORM_WIN32_NT

// The facts for what GetVersionExA reported; a failed call makes all false.
OsFacts OsFactsFor(bool callSucceeded, int platformId, int major, int minor);

}  // namespace cadenzor
