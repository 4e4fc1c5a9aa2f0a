#include "platform/folder_entries.h"

#include "jobscript/text_helpers.h"
#include "platform/file_helpers.h"

namespace cadenzor {

std::vector<std::string> ListFolderEntries(Platform& platform, const std::string& folder,
                                           const std::string& patterns) {
    std::vector<std::string> names;
    std::string base = AddBackslash(folder);
    if (!PathExists(platform, std::nullopt, base)) return names;
    std::size_t start = 0;
    for (;;) {
        std::size_t semicolon = patterns.find(';', start);
        std::string pattern = patterns.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
        for (const FoundEntry& e : platform.FindFiles(base + pattern)) {
            if (e.directory || e.name == "." || e.name == ".." || LowerAscii(e.name) == "recycled") continue;
            names.push_back(e.name);
        }
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return names;
}

}  // namespace cadenzor
