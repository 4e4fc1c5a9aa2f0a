#include "platform/file_helpers.h"

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

// Entries that a listing for a file counts: no folders, hidden or system
// entries, as a plain directory listing of files shows them.
bool AnyPlainFile(const std::vector<FoundEntry>& entries) {
    for (const FoundEntry& e : entries) {
        if (!e.directory && !e.hidden && !e.system) return true;
    }
    return false;
}

// GetTempPathA's buffer: a path that does not fit leaves it blank.
constexpr std::size_t kTempPathBuffer = 256;

}  // namespace

bool PathExists(Platform& platform, const std::optional<std::string>& file,
                const std::optional<std::string>& folder) {
    if (file && file->empty()) return false;
    if (!file && (!folder || folder->empty())) return false;
    if (!folder) return AnyPlainFile(platform.FindFiles(*file));
    std::string base = AddBackslash(*folder);
    // A folder alone exists when it can be listed.
    if (!file) return !platform.FindFiles(base + "*").empty();
    return AnyPlainFile(platform.FindFiles(base + *file));
}

std::string TempFolder(Platform& platform) {
    std::string path = platform.GetTempPath();
    if (path.size() >= kTempPathBuffer) return {};
    return TrimAll(path);
}

bool MakeFolders(Platform& platform, const std::string& folder) {
    return platform.MakeSureDirectoryPathExists(AddBackslash(folder));
}

void WriteTextFile(Platform& platform, const std::string& text, const std::string& path, bool append) {
    // The line end goes in a write of its own: text + "\r\n" would copy a job
    // script of many megabytes into a buffer twice its size.
    if (!platform.WriteFile(path, text, append) || !platform.WriteFile(path, "\r\n", true))
        throw WriteError("Cannot write " + path);
}

}  // namespace cadenzor
