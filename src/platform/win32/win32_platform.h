#pragma once

// The platform over the real Win32 API, through its ANSI ("A") functions,
// so that every text stays in the system's ANSI code page.

#include "platform/platform.h"

namespace cadenzor {

class Win32Platform : public Platform {
public:
    std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                        std::size_t bufferSize, const std::string& file) override;
    bool WritePrivateProfileString(const std::string& section, const std::string& key,
                                   const std::string& value, const std::string& file) override;

    std::string GetTempPath() override;
    bool MakeSureDirectoryPathExists(const std::string& path) override;
    std::vector<FoundEntry> FindFiles(const std::string& pattern) override;
    bool IsFolder(const std::string& path) override;
    // Volume serial number and file index.
    std::optional<FileId> ExistingFileId(const std::string& path) override;
    bool WriteFile(const std::string& path, const std::string& bytes, bool append) override;
    std::optional<std::string> ReadFile(const std::string& path) override;

    VersionInfo GetVersion() override;
    unsigned AnsiCodePage() override;
    bool ShellOpen(const std::string& target) override;
    std::string ExecutableFolder() override;
    // The application-data folder's Cadenzor (%APPDATA%\Cadenzor).
    std::string UserDataFolder() override;
    // Tried by making a file there, which goes at once.
    bool CanWriteFolder(const std::string& folder) override;

    std::string FromNativePath(const std::string& nativePath) override;
    std::string ToNativePath(const std::string& windowsPath) override;
    // Every Windows path is passed on as it is.
    bool PassesFaithfully(const std::string& nativePath) override;
    // The text as typed, as it always was here.
    std::optional<std::string> ResolveTypedFolder(const std::string& folderText) override;

    // Windows' own cmd runs the job one file after another: filesAtATime
    // is not used.
    bool Start(const ScriptStart& start) override;
};

}  // namespace cadenzor
