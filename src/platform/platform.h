#pragma once

// Everything Cadenzor needs from the operating system, in Windows terms.
// Texts are bytes in the ANSI code page and paths are Windows paths ("\" as
// separator). The Win32 implementation calls the real API; the POSIX one is a
// Windows personality over the POSIX file system: drive Z: is the POSIX root
// and the ANSI code page is UTF-8.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/name_rules.h"
#include "platform/script_starter.h"

namespace cadenzor {

// What GetVersionExA reports; ok is false when the call fails or the system
// has no such call.
struct VersionInfo {
    bool ok = false;
    int platformId = 0;
    int major = 0;
    int minor = 0;
};

// One entry of a FindFirstFileA/FindNextFileA search.
struct FoundEntry {
    std::string name;
    bool directory = false;
    bool hidden = false;
    bool system = false;
    // Neither a file nor a folder, links followed: a named pipe (FIFO), a
    // socket or a device, which a reader may wait on for ever. Windows'
    // searches find none.
    bool special = false;
};

// A buffer size for the private-profile reads that stands for "as large as
// the value": the value comes back whole however long it is.
inline constexpr std::size_t kWholeProfileValue = std::numeric_limits<std::size_t>::max();

struct ProfileKey {
    std::string section;
    std::string key;
};

struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Where an existing file or folder lies: its volume and its number on that
// volume (device and inode on POSIX; volume serial and file index on
// Windows), the same however the path to it is spelt.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileId&) const = default;
};

// What one look at an existing file or folder tells, links followed: its
// identity, whether it is a folder, and its size and modification time
// (nanoseconds since the epoch; both 0 where the system's look does not
// give them).
struct FileFacts {
    FileId id;
    bool folder = false;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    // As FoundEntry::special.
    bool special = false;
};

// The settings file's name in the data folder.
inline constexpr char kSettingsFileName[] = "Cadenzor.ini";

class Platform : public ScriptStarter {
public:
    // GetPrivateProfileStringA with an empty default: the characters the call
    // copies into a buffer of bufferSize characters (so at most bufferSize-1),
    // or the whole value for kWholeProfileValue.
    virtual std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                                std::size_t bufferSize, const std::string& file) = 0;
    // WritePrivateProfileStringA; false when the file could not be written.
    virtual bool WritePrivateProfileString(const std::string& section, const std::string& key,
                                           const std::string& value, const std::string& file) = 0;
    // Many keys of one file at once, with the same results as the single
    // calls made in order; implementations may read and write the file once.
    virtual std::vector<std::string> GetPrivateProfileStrings(const std::vector<ProfileKey>& keys,
                                                              std::size_t bufferSize,
                                                              const std::string& file);
    virtual bool WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries,
                                            const std::string& file);

    // GetTempPathA: the temporary folder with its trailing backslash, or the
    // empty text when the call fails.
    virtual std::string GetTempPath() = 0;
    // MakeSureDirectoryPathExists: creates every missing folder of a path
    // that ends in a backslash; true when the whole path exists afterwards.
    virtual bool MakeSureDirectoryPathExists(const std::string& path) = 0;
    // FindFirstFileA, FindNextFileA, FindClose over a path whose last part
    // may hold the wildcards * and ?, matched without regard to case.
    virtual std::vector<FoundEntry> FindFiles(const std::string& pattern) = 0;
    // Every entry of a folder, "." and ".." left out, in one read of the
    // folder; nothing when it cannot be read (missing, not a folder, or not
    // readable by this process). Entries come in no particular order.
    virtual std::optional<std::vector<FoundEntry>> ReadFolder(const std::string& folder);
    // Whether the path names an existing folder (GetFileAttributesA).
    virtual bool IsFolder(const std::string& path) = 0;
    // The identity of an existing file or folder, links followed; nothing
    // when the path names nothing that exists.
    virtual std::optional<FileId> ExistingFileId(const std::string& path) = 0;
    // ExistingFileId and IsFolder together, with the size and modification
    // time, in one look where the system allows (one stat on POSIX); nothing
    // when the path names nothing that exists.
    virtual std::optional<FileFacts> FactsOf(const std::string& path);
    // FactsOf each path, in the order given. A system may look at several
    // at once: a library's thousands of looks are most of a Go.
    virtual std::vector<std::optional<FileFacts>> FactsOfEach(const std::vector<std::string>& paths);
    // How the file system holding an existing folder finds names there,
    // found by making a test file in it, looking it up under other spellings
    // and removing it; nothing when that cannot be told (no file can be made
    // there, or a system without the test), and callers then keep to
    // ASCII case folding and trusted file numbers.
    virtual std::optional<NameRules> ProbeNameRules(const std::string& folder);
    // An existing folder's path with every link and "." or ".." resolved;
    // nothing when it cannot be had.
    virtual std::optional<std::string> RealFolderPath(const std::string& folder);

    // Writes bytes to a file, appending or replacing; false on any failure.
    virtual bool WriteFile(const std::string& path, const std::string& bytes, bool append) = 0;
    // The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
    // Copies a file that goes with the listed ones (an album's cover) to a
    // target that does not exist yet; false when nothing was copied. The
    // copy tells nobody more than the original did: on POSIX only a regular
    // file that the owner of its folder could read is copied, a link only
    // to a file inside the folder treeFolder (the dropped folder the file
    // came with) or the file's own folder, and the copy is made with the
    // original's permissions (less the umask), never wider. Nothing that
    // could wait for a writer (a pipe put in the file's place) is opened
    // in a way that waits. Elsewhere the file is read and written.
    virtual bool CopyCompanionFile(const std::string& source, const std::string& target,
                                   const std::string& treeFolder);

    virtual VersionInfo GetVersion() = 0;
    // GetACP: the ANSI code page the system's texts are in (65001, UTF-8, on
    // POSIX).
    virtual unsigned AnsiCodePage() = 0;
    // ShellExecuteA "open": a web page or a mailto: address.
    virtual bool ShellOpen(const std::string& target) = 0;
    // The folder of the running executable, without a trailing backslash
    // except for a drive's root.
    virtual std::string ExecutableFolder() = 0;

    // Where this run keeps Cadenzor.ini, go.bat and Presets: the per-user
    // folder for an installed copy, and for a copy whose folder the user may
    // not write; beside the executable for a portable copy. Decided at the
    // first call (the per-user folder is then made) and the same for the rest
    // of the run, so that the three never part.
    std::string DataFolder();
    // Whether a copy that is not installed is portable before it has saved
    // anything: so on Windows, where a program folder is the user's own; on
    // POSIX only a program folder that already holds Cadenzor.ini is, so that
    // a copy run from its build folder keeps its settings where the user's
    // settings live, not in a folder that goes with the build.
    virtual bool PortableWithoutSettings() { return true; }
    // The program folder of an installed copy: the install prefix's program
    // folder this build was configured with, in Windows form.
    virtual std::string InstalledProgramFolder();
    // The user's own settings folder for Cadenzor, whether it exists or not:
    // $XDG_CONFIG_HOME/Cadenzor (~/.config/Cadenzor) on POSIX, the
    // application-data folder's Cadenzor on Windows; empty when unknown.
    virtual std::string UserDataFolder() = 0;
    // Whether this process may make files in an existing folder.
    virtual bool CanWriteFolder(const std::string& folder) = 0;
    // One job at a time per data folder. Marks the job of a script as
    // starting; false when another job is starting or still running. On
    // POSIX the lock file beside the script, which cadenzor-cmd holds while
    // it runs the job; Windows' own cmd claims nothing, so there every job
    // may start.
    virtual bool MarkJobStarting(const std::string& scriptPath, const std::string& jobId);
    // Takes back a start mark when the job could not be started after all.
    virtual void ClearJobStart(const std::string& scriptPath, const std::string& jobId);

    // Whether the program a path box names (a bare file name or a path) is
    // there to run. On POSIX: beside the executable, under Debian's name for
    // it, or on PATH. Windows offers every tool, as its Locations dialog
    // always did, so there it is always so.
    virtual bool ProgramInstalled(const std::string& programFile);
    // Why the program a path box names cannot run a job here, naming it and
    // where it comes from; nothing when it is there, or when it only decodes
    // and a stand-in that decodes its files is (POSIX: ffmpeg for mac,
    // shorten, ttaenc).
    virtual std::optional<std::string> MissingProgram(const std::string& programFile, bool decodesOnly);

    // What a Locations path box left empty stands for, as its grey hint: the
    // program file the job's interpreter runs for the catalogue's program
    // (/usr/bin/lame), or that it is not installed and which Debian package
    // holds it. Empty on Windows, where each box holds its program file.
    virtual std::string EmptyProgramBoxHint(const std::string& programFile);

    // Between the toolkit's native paths (file dialogs, drops) and the
    // Windows form the rest of the system holds. Identity on Windows apart
    // from separators; on POSIX /home/u is Z:\home\u.
    virtual std::string FromNativePath(const std::string& nativePath) = 0;
    virtual std::string ToNativePath(const std::string& windowsPath) = 0;
    // Whether a native path survives the trip into a job script and on to
    // the programs as the same path. Always so on Windows; on POSIX a name
    // holding "\" (a separator in Windows form) or bytes that are not UTF-8
    // would reach them as another path.
    virtual bool PassesFaithfully(const std::string& nativePath) = 0;
    // A path as a person reads it, in messages and boxes: identity on
    // Windows; on POSIX the POSIX form of a "Z:" path (Z:\home\u is
    // /home/u) and of a relative one, a path of another drive as it stands.
    virtual std::string DisplayPath(const std::string& windowsPath);
    // A path as a person typed it, in the Windows form the rest of the system
    // holds: identity on Windows; on POSIX "Z:\...", "/..." and "~/..." (the
    // home folder) all give the "Z:" form, and anything else (a bare program
    // name, a relative path) stays as typed.
    virtual std::string ParseTypedPath(const std::string& typedText);
    // A folder as the user typed it (normalised, ending in "\"), in the form
    // a job uses; nothing when it cannot name a folder of this system. On
    // Windows the text stays as typed.
    virtual std::optional<std::string> ResolveTypedFolder(const std::string& folderText) = 0;

private:
    struct DataFolderChoice {
        std::string executableFolder;
        std::string dataFolder;
    };
    std::optional<DataFolderChoice> dataFolder_;
};

// The implementation this build runs on. Tests may install their own.
Platform& CurrentPlatform();
void SetCurrentPlatform(Platform* platform);  // nullptr restores the built-in one

// The starter a window was given, or the current platform when it was given
// none; asked at each start, so that it follows SetCurrentPlatform.
inline ScriptStarter& StarterOrPlatform(ScriptStarter* given) { return given ? *given : CurrentPlatform(); }

}  // namespace cadenzor
