/*
 * Finds the program file a command names, and remembers the names whose answer does not depend on
 * the current folder. Each place that FindProgram tries goes through TryWithAndWithoutExe. There,
 * a batch file need only be a regular file, and anything else must also be executable.
 * ProgramLookups holds one search path and a map from name to program, and the map is emptied
 * whenever Remember gets another search path.
 */
#include "cmd/program_search.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "cmd/argument_paths.h"

namespace cadenzor::cmd {

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix, std::size_t length) {
    // The text must be longer than the suffix, so ".exe" on its own is no match.
    return text.size() > length && strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

bool IsProgramFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsRunnable(const std::string& path) {
    if (IsBatchFile(path)) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    return IsProgramFile(path);
}

// A name that means the same file from every current folder: a POSIX path
// from the root, or a drive letter followed by its root.
bool IsAbsoluteName(const std::string& name) {
    if (name.starts_with('/')) return true;
    return name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
           (name[2] == '\\' || name[2] == '/');
}

// Returns the path as given, not joined with folder, so a relative name stays relative. The
// stripped name is checked with IsProgramFile, so it must be executable even when it then ends in
// ".bat".
std::optional<std::string> TryWithAndWithoutExe(const std::string& path, const std::string& folder) {
    if (IsRunnable(InFolder(folder, path))) return path;
    if (EndsWithNoCase(path, ".exe", 4)) {
        std::string bare = path.substr(0, path.size() - 4);
        if (IsProgramFile(InFolder(folder, bare))) return bare;
    }
    return std::nullopt;
}

}  // namespace

const std::string* ProgramLookups::Find(const std::string& name, const std::string& searchPath) const {
    // Entries found on another search path are not returned here; they are dropped only by the
    // next Remember.
    if (searchPath != searchPath_) return nullptr;
    const auto found = programs_.find(name);
    return found == programs_.end() ? nullptr : &found->second;
}

void ProgramLookups::Remember(const std::string& name, const std::string& searchPath, const std::string& program) {
    const bool bare = name.find_first_of("\\/:") == std::string::npos;
    // A relative path such as "bin\x", or a drive-relative one such as "C:x", depends on the
    // current folder and is not kept; "C:\x" and "/x" are.
    if (!bare && !IsAbsoluteName(name)) return;
    if (searchPath != searchPath_) {
        programs_.clear();
        searchPath_ = searchPath;
    }
    programs_.insert_or_assign(name, program);
}

bool IsBatchFile(const std::string& path) {
    return EndsWithNoCase(path, ".bat", 4) || EndsWithNoCase(path, ".cmd", 4);
}

std::optional<std::string> FindProgram(const std::string& name, const std::vector<std::string>& searchFolders,
                                       const std::string& currentFolder) {
    if (name.empty()) return std::nullopt;
    if (name.find_first_of("\\/:") != std::string::npos) {
        const std::string path = PathForCommand(name);
        if (path.empty()) return std::nullopt;
        return TryWithAndWithoutExe(path, currentFolder);
    }
    for (const std::string& folder : searchFolders) {
        // A relative folder would be looked up from the current folder.
        if (folder.empty() || folder[0] != '/') continue;
        std::string candidate = folder;
        if (candidate.back() != '/') candidate += '/';
        if (auto found = TryWithAndWithoutExe(candidate + name, currentFolder)) return found;
    }
    return std::nullopt;
}

}  // namespace cadenzor::cmd
