/*
 * Carries out the Windows-shaped Platform calls over POSIX. Most methods turn their Windows path
 * into a POSIX one with ToPosixPath, treat a failed or empty conversion as failure, do the work
 * with system calls or the posix helpers, and hand paths back in Windows form. Profile batches
 * read the file once, and a write saves it only when some Set reported a change. File facts come
 * from stat, spread over threads for large batches. Program lookups, job locks, typed paths and
 * script starts go to the posix helpers, with the executable's folder taken from /proc/self/exe.
 */
#include "platform/posix/posix_platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/posix/companion_copy.h"
#include "platform/posix/debian_programs.h"
#include "platform/posix/decoder_stand_in.h"
#include "platform/posix/detached_process.h"
#include "platform/posix/job_lock.h"
#include "platform/posix/name_probe.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/profile_file.h"
#include "platform/posix/profile_text.h"
#include "platform/posix/terminal_command.h"
#include "platform/posix/user_folders.h"
#include "platform/posix/wildcard.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor {

namespace {

// The folder of the real executable, in POSIX form.
std::string ExecutableFolderPosix() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length. Failure or
    // an empty result gives an empty folder.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string exe(buffer, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return {};
    // An executable directly under the root keeps "/" as its folder. For example, "/cadenzor"
    // gives "/", while "/opt/c/cadenzor" gives "/opt/c".
    return slash == 0 ? "/" : exe.substr(0, slash);
}

bool IsPosixFolder(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The profile file's text as the Windows calls see it: a missing or
// unreadable file is an empty one.
posix::ProfileText LoadProfile(const std::string& posixPath) {
    return posix::ProfileText(posix::ReadProfileFile(posixPath).value_or(std::string()));
}

}  // namespace

// One key goes in and one value comes out, so front() always has an element.
std::string PosixPlatform::GetPrivateProfileString(const std::string& section, const std::string& key,
                                                   std::size_t bufferSize, const std::string& file) {
    // Qualified, so that a derived platform's batch override is not called
    // (and counted) for a single value.
    return PosixPlatform::GetPrivateProfileStrings({{section, key}}, bufferSize, file).front();
}

bool PosixPlatform::WritePrivateProfileString(const std::string& section, const std::string& key,
                                              const std::string& value, const std::string& file) {
    return PosixPlatform::WritePrivateProfileStrings({{section, key, value}}, file);
}

std::vector<std::string> PosixPlatform::GetPrivateProfileStrings(const std::vector<ProfileKey>& keys,
                                                                 std::size_t bufferSize,
                                                                 const std::string& file) {
    std::optional<std::string> path = posix::ToPosixPath(file);
    // A path that cannot be converted reads as an empty profile, so each key gets what Get gives
    // for an empty file, bounded by bufferSize.
    posix::ProfileText profile = path ? LoadProfile(*path) : posix::ProfileText();
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const ProfileKey& k : keys) values.push_back(profile.Get(k.section, k.key, bufferSize));
    return values;
}

bool PosixPlatform::WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries,
                                               const std::string& file) {
    std::optional<std::string> path = posix::ToPosixPath(file);
    // An empty or unconvertible path fails before anything is read.
    if (!path || path->empty()) return false;
    // A file that exists but cannot be read is not rewritten from nothing:
    // that would throw away every other setting in it.
    std::optional<std::string> text = posix::ReadProfileFile(*path);
    if (!text) return false;
    posix::ProfileText profile(*text);
    bool changed = false;
    // Set stands before the || so that every entry is applied. With the operands swapped,
    // short-circuiting would skip every entry after the first one that changed the text.
    for (const ProfileEntry& e : entries) changed = profile.Set(e.section, e.key, e.value) || changed;
    // When nothing changed, the call succeeds without writing. Otherwise the result is whether the
    // whole new text was saved.
    return !changed || posix::SaveProfileFile(*path, profile.Text());
}

std::string PosixPlatform::GetTempPath() {
    // privateTemp_ keeps a folder it made with mkdtemp, so later calls return that same folder for
    // as long as it stays private.
    std::optional<std::string> folder = privateTemp_.Get();
    if (!folder) return {};
    std::string path = posix::ToWindowsPath(*folder);
    // The result ends in a backslash, as Windows' GetTempPath does.
    if (path.back() != '\\') path += '\\';
    return path;
}

bool PosixPlatform::MakeSureDirectoryPathExists(const std::string& path) {
    std::optional<std::string> posixPath = posix::ToPosixPath(path);
    if (!posixPath) return false;
    // As on Windows, what follows the last separator is a file name and is
    // not created.
    std::size_t last = posixPath->rfind('/');
    if (last == std::string::npos) return false;
    std::string folders = posixPath->substr(0, last + 1);
    std::vector<std::string> chain;  // the path's folders, shortest first
    // For "/a/b/c/x.txt", folders is "/a/b/c/" and chain is "/a", "/a/b", "/a/b/c". The search
    // starts at 1, so the root itself never enters chain.
    for (std::size_t slash = folders.find('/', 1); slash != std::string::npos; slash = folders.find('/', slash + 1))
        chain.push_back(folders.substr(0, slash));
    // Made from the deepest up to the first that is there or can be made,
    // then back down: a folder whose parent is there (each album's once its
    // artist's is) costs one call.
    std::size_t made = chain.size();
    bool deepestMadeNow = false;  // then it is a folder, without a look
    // ENOENT means the parent is missing too, so the walk moves up one level. EEXIST stops it,
    // with made just past an entry that is there. Any other error, such as a refusal, fails the
    // call. If every level gives ENOENT, made ends at 0 and the next loop builds the whole chain.
    for (; made > 0; --made) {
        if (::mkdir(chain[made - 1].c_str(), 0777) == 0) {
            deepestMadeNow = true;
            break;
        }
        if (errno == EEXIST) break;
        if (errno != ENOENT) return false;
    }
    // Each deeper folder is made in turn. EEXIST is let through, so a folder that someone else
    // made in between does not fail the call.
    for (; made < chain.size(); ++made) {
        deepestMadeNow = ::mkdir(chain[made].c_str(), 0777) == 0;
        if (!deepestMadeNow && errno != EEXIST) return false;
    }
    // If the last step met an existing entry instead of making one, that entry may be a file, so
    // the slash-ended folders path is checked with stat. A file directly under the root, whose
    // chain is empty, also ends here.
    return deepestMadeNow || IsPosixFolder(folders);
}

namespace {

// The entries of a POSIX folder (ending in "/") whose names match the
// pattern; nothing when the folder cannot be opened.
std::optional<std::vector<FoundEntry>> ReadPosixFolder(const std::string& folder, std::string_view namePattern) {
    // folder must end in "/", because each name is joined to it directly.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<FoundEntry> found;
    // readdir also yields "." and "..". They are kept when the pattern matches them; ReadFolder
    // drops them.
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (!posix::MatchesWildcard(namePattern, name)) continue;
        FoundEntry f;
        f.name = name;
        // The entry's type saves a stat, except for links (which count as
        // what they point to) and file systems that do not report it.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            // A link whose target cannot be stat'ed keeps FoundEntry's default flags.
            if (::stat((folder + name).c_str(), &info) == 0) {
                f.directory = S_ISDIR(info.st_mode);
                f.special = !f.directory && !S_ISREG(info.st_mode);
            }
        } else {
            f.directory = entry->d_type == DT_DIR;
            f.special = entry->d_type != DT_DIR && entry->d_type != DT_REG;
        }
        // For example, ".cache" is hidden, while "." and ".." are not.
        f.hidden = name.front() == '.' && name != "." && name != "..";
        found.push_back(std::move(f));
    }
    ::closedir(dir);
    return found;
}

// stat(2) of a Windows path: safe from any thread.
std::optional<FileFacts> StatFacts(const std::string& path) {
    std::optional<std::string> posixPath = posix::ToPosixPath(path);
    struct stat info {};
    // stat follows links, so the facts describe a link's target.
    if (!posixPath || posixPath->empty() || ::stat(posixPath->c_str(), &info) != 0) return std::nullopt;
    return FileFacts{.id = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
                     .folder = S_ISDIR(info.st_mode),
                     .size = static_cast<std::uint64_t>(info.st_size),
                     .mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     .special = !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)};
}

}  // namespace

std::vector<FoundEntry> PosixPlatform::FindFiles(const std::string& pattern) {
    std::optional<std::string> posixPattern = posix::ToPosixPath(pattern);
    if (!posixPattern) return {};
    std::size_t slash = posixPattern->rfind('/');
    std::string folder = slash == std::string::npos ? "./" : posixPattern->substr(0, slash + 1);
    std::string namePattern = slash == std::string::npos ? *posixPattern : posixPattern->substr(slash + 1);
    // A pattern that ends in "/" has no name part and finds nothing.
    if (namePattern.empty()) return {};
    // A folder that cannot be opened gives the same empty list as a search with no match.
    return ReadPosixFolder(folder, namePattern).value_or(std::vector<FoundEntry>{});
}

std::optional<std::vector<FoundEntry>> PosixPlatform::ReadFolder(const std::string& folder) {
    std::optional<std::string> posixPath = posix::ToPosixPath(folder);
    if (!posixPath || posixPath->empty()) return std::nullopt;
    // "*" below matches every name, so this lists the whole folder. Unlike FindFiles, a folder
    // that cannot be opened stays nothing, which keeps it apart from an empty folder.
    if (!posixPath->ends_with('/')) *posixPath += '/';
    auto entries = ReadPosixFolder(*posixPath, "*");
    if (entries) std::erase_if(*entries, [](const FoundEntry& e) { return e.name == "." || e.name == ".."; });
    return entries;
}

bool PosixPlatform::IsFolder(const std::string& path) {
    std::optional<std::string> posixPath = posix::ToPosixPath(path);
    return posixPath && !posixPath->empty() && IsPosixFolder(*posixPath);
}

std::optional<FileId> PosixPlatform::ExistingFileId(const std::string& path) {
    std::optional<std::string> posixPath = posix::ToPosixPath(path);
    struct stat info {};
    if (!posixPath || posixPath->empty() || ::stat(posixPath->c_str(), &info) != 0) return std::nullopt;
    // Device and inode together identify the file, and stat follows links, so two paths to one
    // file give equal ids.
    return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileFacts> PosixPlatform::FactsOf(const std::string& path) { return StatFacts(path); }

std::vector<std::optional<FileFacts>> PosixPlatform::FactsOfEach(const std::vector<std::string>& paths) {
    // Below a few hundred looks a thread costs more than it saves.
    constexpr std::size_t kLooksPerThread = 256;
    // Each thread takes at least 256 paths, up to one thread per core. With 1000 paths and 8
    // cores, that gives 3 threads. Fewer than 512 paths, including none, gives 1.
    const std::size_t threads =
        std::clamp<std::size_t>(paths.size() / kLooksPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::optional<FileFacts>> facts(paths.size());
    // One run of paths each, so that no two threads write beside each other.
    const auto look = [&paths, &facts, threads](std::size_t part) {
        // With 1000 paths and 3 threads, the parts cover [0,333), [333,666) and [666,1000). The
        // integer bounds meet exactly, so every index is stat'ed once.
        const std::size_t end = paths.size() * (part + 1) / threads;
        for (std::size_t i = paths.size() * part / threads; i < end; ++i) facts[i] = StatFacts(paths[i]);
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t part = 1; part < threads; ++part) helpers.emplace_back(look, part);
        // The calling thread does part 0 instead of idling. Leaving the block joins every jthread,
        // so facts is complete before it is returned.
        look(0);
    }
    return facts;
}

std::optional<NameRules> PosixPlatform::ProbeNameRules(const std::string& folder) {
    std::optional<std::string> posixPath = posix::ToPosixPath(folder);
    if (!posixPath || posixPath->empty()) return std::nullopt;
    return posix::ProbeNameRules(*posixPath);
}

std::optional<std::string> PosixPlatform::RealFolderPath(const std::string& folder) {
    std::optional<std::string> posixPath = posix::ToPosixPath(folder);
    if (!posixPath || posixPath->empty()) return std::nullopt;
    // Given nullptr, realpath allocates its result with malloc, and it is freed below. realpath
    // resolves links, "." and "..", and fails for a path that does not exist.
    char* real = ::realpath(posixPath->c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string resolved = real;
    std::free(real);
    return posix::ToWindowsPath(resolved);
}

bool PosixPlatform::WriteFile(const std::string& path, const std::string& bytes, bool append) {
    std::optional<std::string> posixPath = posix::ToPosixPath(path);
    return posixPath && !posixPath->empty() && posix::WriteWholeFile(*posixPath, bytes, append);
}

std::optional<std::string> PosixPlatform::ReadFile(const std::string& path) {
    std::optional<std::string> posixPath = posix::ToPosixPath(path);
    if (!posixPath || posixPath->empty()) return std::nullopt;
    return posix::ReadWholeFile(*posixPath);
}

bool PosixPlatform::CopyCompanionFile(const std::string& source, const std::string& target,
                                      const std::string& treeFolder) {
    const std::optional<std::string> from = posix::ToPosixPath(source);
    const std::optional<std::string> to = posix::ToPosixPath(target);
    const std::optional<std::string> tree = posix::ToPosixPath(treeFolder);
    // All three paths must convert and be non-empty before anything is copied.
    return from && to && tree && !from->empty() && !to->empty() && !tree->empty() &&
           posix::CopyWithoutDisclosing(*from, *to, *tree);
}

VersionInfo PosixPlatform::GetVersion() {
    // A default-built VersionInfo.
    return VersionInfo{};
}

// 65001 is Windows' number for the UTF-8 code page.
unsigned PosixPlatform::AnsiCodePage() { return 65001; }

bool PosixPlatform::ShellOpen(const std::string& target) {
    // A target starting with "-" would be read as an option of xdg-open.
    if (target.empty() || target.front() == '-') return false;
    std::optional<std::string> opener = posix::FindOnPath("xdg-open");
    // When xdg-open is not on PATH, the call fails without starting anything.
    return opener && posix::StartDetached({*opener, target}, {.lowestPriority = false, .silent = true});
}

std::string PosixPlatform::ExecutableFolder() {
    std::string folder = ExecutableFolderPosix();
    // Empty when /proc/self/exe cannot be read.
    return folder.empty() ? std::string() : posix::ToWindowsPath(folder);
}

std::string PosixPlatform::UserDataFolder() {
    const std::string config = posix::ConfigFolder();
    // With no config folder the result is empty, not a bare "/Cadenzor".
    return config.empty() ? config : posix::ToWindowsPath(config + "/Cadenzor");
}

std::optional<std::string> PosixPlatform::InstalledProgramPath(const std::string& programFile) {
    const char* path = std::getenv("PATH");
    // An unset PATH is searched as an empty one.
    return posix::FindInstalledProgram(programFile, ExecutableFolder(), path ? path : "");
}

bool PosixPlatform::ProgramInstalled(const std::string& programFile) {
    return InstalledProgramPath(programFile).has_value();
}

std::string PosixPlatform::EmptyProgramBoxHint(const std::string& programFile) {
    // A program that is found is its own hint. Otherwise the Debian table row gives the reason: no
    // row, a row with no package, or the package to install.
    if (std::optional<std::string> found = InstalledProgramPath(programFile)) return *found;
    const posix::DebianProgram* row = posix::DebianRowFor(programFile);
    if (row == nullptr) return "not installed";
    if (row->package.empty()) {
        return "not installed (Debian 12 does not package " + std::string(row->debianName) + ")";
    }
    return "not installed (Debian package: " + std::string(row->package) + ")";
}

std::optional<std::string> PosixPlatform::MissingProgram(const std::string& programFile, bool decodesOnly) {
    if (ProgramInstalled(programFile)) return std::nullopt;
    const posix::DebianProgram* row = posix::DebianRowFor(programFile);
    const bool hasStandIn = posix::HasDecoderStandIn(programFile);
    if (decodesOnly && hasStandIn && ProgramInstalled(std::string(posix::kDecoderStandIn))) return std::nullopt;
    // A program with no Debian row is named by its display path.
    if (row == nullptr) return DisplayPath(programFile) + ", which is not installed";
    const std::string name(row->debianName);
    if (row->package.empty()) {
        return name + ", which Debian 12 does not package" +
               (hasStandIn ? std::string(" (with the package ffmpeg installed, its files can be decoded)") : "");
    }
    return name + " from the Debian package " + std::string(row->package) + ", which is not installed";
}

bool PosixPlatform::CanWriteFolder(const std::string& folder) {
    std::optional<std::string> posixPath = posix::ToPosixPath(folder);
    // The effective user's rights, as a file's creation would meet them; a
    // read-only mount answers no as well.
    return posixPath && !posixPath->empty() &&
           ::faccessat(AT_FDCWD, posixPath->c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string PosixPlatform::FromNativePath(const std::string& nativePath) {
    return posix::ToWindowsPath(nativePath);
}

std::string PosixPlatform::ToNativePath(const std::string& windowsPath) {
    // A path that cannot be converted gives an empty string.
    return posix::ToPosixPath(windowsPath).value_or(std::string());
}

bool PosixPlatform::PassesFaithfully(const std::string& nativePath) {
    return posix::IsFaithfulPosixPath(nativePath);
}

namespace {
std::string JobLockPath(PosixPlatform& platform, const std::string& scriptPath) {
    const std::string native = platform.ToNativePath(scriptPath);
    // "/jobs/rip.sh" becomes "/jobs/rip.lock". A path with no dot at all gets ".lock" appended to
    // the whole path.
    return native.substr(0, native.rfind('.')) + ".lock";
}
}  // namespace

bool PosixPlatform::MarkJobStarting(const std::string& scriptPath, const std::string& jobId) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // The start counts as marked only when the lock reports Free. The time passed is whole seconds
    // since the epoch.
    return posix::MarkJobStarting(JobLockPath(*this, scriptPath), jobId, now.count()) == posix::JobLockState::Free;
}

void PosixPlatform::ClearJobStart(const std::string& scriptPath, const std::string& jobId) {
    posix::ClearJobStart(JobLockPath(*this, scriptPath), jobId);
}

std::string PosixPlatform::DisplayPath(const std::string& windowsPath) {
    return posix::DisplayPath(windowsPath);
}

std::string PosixPlatform::ParseTypedPath(const std::string& typedText) {
    return posix::ParseTypedPath(typedText, posix::HomeFolder());
}

std::optional<std::string> PosixPlatform::ResolveTypedFolder(const std::string& folderText) {
    return posix::ResolveTypedFolder(folderText, posix::HomeFolder());
}

std::string PosixPlatform::InterpreterPath() {
    std::string folder = ExecutableFolderPosix();
    // Under the root folder this gives "/cadenzor-cmd", not "//cadenzor-cmd". It is empty when the
    // executable's folder is unknown.
    return folder.empty() ? std::string() : (folder == "/" ? "" : folder) + "/cadenzor-cmd";
}

bool PosixPlatform::Start(const ScriptStart& start) {
    std::optional<std::string> script = posix::ToPosixPath(start.scriptPath);
    std::optional<std::string> interpreter = posix::FindOnPath(InterpreterPath());
    // Nothing starts when the script path does not convert or FindOnPath does not find the
    // interpreter.
    if (!script || script->empty() || !interpreter) return false;
    if (!start.console)
        return posix::StartDetached({*interpreter, *script}, {.lowestPriority = false, .silent = true});

    std::vector<std::string> command;
    std::optional<std::string> nice = start.idle ? posix::FindOnPath("nice") : std::nullopt;
    // The interpreter itself runs at nice 19, not the terminal that draws
    // its window; only without the nice program does the terminal get it too
    // (and hand it down).
    if (nice) command = {*nice, "-n", "19"};
    command.push_back(*interpreter);
    // A filesAtATime of 0 or less leaves --jobs out. When idle with 4 files at a time, the command
    // is nice -n 19, the interpreter, --jobs 4, and the script.
    if (start.filesAtATime > 0) command.insert(command.end(), {"--jobs", std::to_string(start.filesAtATime)});
    command.push_back(*script);

    // The job writes into the terminal's window; what the terminal itself
    // says on its own output (xterm's "cannot load font ...") is no part of
    // Cadenzor's.
    std::optional<std::vector<std::string>> argv = posix::TerminalCommand(command);
    // TerminalCommand gives nothing when no terminal can be used. lowestPriority applies only when
    // idle and nice is missing, so the priority is never lowered twice.
    return argv && posix::StartDetached(*argv, {.lowestPriority = start.idle && !nice, .silent = true});
}

}  // namespace cadenzor
