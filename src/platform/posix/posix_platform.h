#pragma once

// The Windows personality over POSIX: the rest of the system sees Windows
// paths (drive Z: is the POSIX root), the ANSI code page is UTF-8, file
// searches match * and ? without regard to case and dot-files are hidden.
// Every method is virtual so that tests can derive a platform from this one
// and replace a single call (the executable folder, the script start).

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/private_temp.h"

namespace cadenzor {

class PosixPlatform : public Platform {
public:
    std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                        std::size_t bufferSize, const std::string& file) override;
    bool WritePrivateProfileString(const std::string& section, const std::string& key,
                                   const std::string& value, const std::string& file) override;
    // One read of the file for all keys.
    std::vector<std::string> GetPrivateProfileStrings(const std::vector<ProfileKey>& keys,
                                                      std::size_t bufferSize,
                                                      const std::string& file) override;
    // One read and at most one write of the file for all entries.
    bool WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries,
                                    const std::string& file) override;

    // Cadenzor's private folder under TMPDIR or /tmp (private_temp.h), in
    // Windows form; empty when no such folder can be had.
    std::string GetTempPath() override;
    bool MakeSureDirectoryPathExists(const std::string& path) override;
    std::vector<FoundEntry> FindFiles(const std::string& pattern) override;
    std::optional<std::vector<FoundEntry>> ReadFolder(const std::string& folder) override;
    bool IsFolder(const std::string& path) override;
    // Device and inode, links followed.
    std::optional<FileId> ExistingFileId(const std::string& path) override;
    std::optional<FileFacts> FactsOf(const std::string& path) override;
    // Spread over the processor's cores: a stat is a system call's time, and
    // there is little else to do meanwhile. Not through FactsOf, which a
    // derived platform need not have made safe to call from several threads.
    std::vector<std::optional<FileFacts>> FactsOfEach(const std::vector<std::string>& paths) override;
    std::optional<NameRules> ProbeNameRules(const std::string& folder) override;
    // realpath(3).
    std::optional<std::string> RealFolderPath(const std::string& folder) override;

    bool WriteFile(const std::string& path, const std::string& bytes, bool append) override;
    std::optional<std::string> ReadFile(const std::string& path) override;
    // posix/companion_copy.h.
    bool CopyCompanionFile(const std::string& source, const std::string& target,
                           const std::string& treeFolder) override;

    // There is no Windows version here: ok is false, so all six facts are.
    VersionInfo GetVersion() override;
    unsigned AnsiCodePage() override;
    // xdg-open, started detached with the target as its one argument.
    bool ShellOpen(const std::string& target) override;
    // The folder of /proc/self/exe in Windows form.
    std::string ExecutableFolder() override;
    // $XDG_CONFIG_HOME/Cadenzor, by default ~/.config/Cadenzor.
    std::string UserDataFolder() override;
    bool CanWriteFolder(const std::string& folder) override;
    bool PortableWithoutSettings() override { return false; }
    bool ProgramInstalled(const std::string& programFile) override;
    std::optional<std::string> MissingProgram(const std::string& programFile, bool decodesOnly) override;
    std::string EmptyProgramBoxHint(const std::string& programFile) override;
    // The lock file beside the script (posix/job_lock.h).
    bool MarkJobStarting(const std::string& scriptPath, const std::string& jobId) override;
    void ClearJobStart(const std::string& scriptPath, const std::string& jobId) override;

    std::string FromNativePath(const std::string& nativePath) override;
    std::string ToNativePath(const std::string& windowsPath) override;
    bool PassesFaithfully(const std::string& nativePath) override;
    std::string DisplayPath(const std::string& windowsPath) override;
    // "~" is the home folder ($HOME, else the user database's), here and in
    // typed folders.
    std::string ParseTypedPath(const std::string& typedText) override;
    std::optional<std::string> ResolveTypedFolder(const std::string& folderText) override;

    // A terminal window running the interpreter on the script (nice 19 when
    // idle), with --jobs N for a job script; without a console, the
    // interpreter alone, detached. False when no terminal or no interpreter
    // can be started.
    bool Start(const ScriptStart& start) override;

protected:
    // The POSIX path of the script interpreter, cadenzor-cmd, which is built
    // beside the program's executable.
    virtual std::string InterpreterPath();
    // Where the program a path box names is found, as the interpreter finds
    // it: beside the executable, under Debian's name or on PATH.
    std::optional<std::string> InstalledProgramPath(const std::string& programFile);

private:
    posix::PrivateTempFolder privateTemp_;
};

}  // namespace cadenzor
