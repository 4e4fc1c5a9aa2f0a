// Starting scripts and documents, and the version the system reports.

#include "platform/win32/win32_api.h"  // first: the headers below need it

#include <shellapi.h>

#include "platform/win32/win32_platform.h"

namespace cadenzor {

namespace {

// CreateProcessA with the script as the command line. The path is quoted:
// unquoted, a path with blanks such as C:\Program Files\Cadenzor\go.bat is
// tried piece by piece, and a planted C:\Program.exe would run instead.
bool StartWithWindow(const std::string& scriptPath, DWORD creationFlags, WORD showWindow) {
    std::string commandLine = "\"" + scriptPath + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;  // 68 bytes on 32-bit Windows
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showWindow;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, creationFlags,
                                        nullptr, nullptr, &startup, &process);
    if (!started) return false;
    // Nothing waits for the script; release our hold on it at once.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool Win32Platform::Start(const ScriptStart& start) {
    if (!start.console) return StartWithWindow(start.scriptPath, 0, SW_HIDE);
    return StartWithWindow(start.scriptPath, start.idle ? IDLE_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS,
                           SW_SHOW);
}

VersionInfo Win32Platform::GetVersion() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
    VersionInfo result;
    result.ok = GetVersionExA(&info) == 1;
    if (result.ok) {
        result.platformId = static_cast<int>(info.dwPlatformId);
        result.major = static_cast<int>(info.dwMajorVersion);
        result.minor = static_cast<int>(info.dwMinorVersion);
    }
    return result;
}

unsigned Win32Platform::AnsiCodePage() { return GetACP(); }

bool Win32Platform::ShellOpen(const std::string& target) {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success as a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace cadenzor
