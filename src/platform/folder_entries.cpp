#include "platform/folder_entries.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "platform/file_helpers.h"

namespace cadenzor {

namespace {

// Name order ignoring case, as Windows lists a folder (NTFS keeps names
// sorted by their upper-case form). Names that differ only in case, which a
// POSIX folder may hold, follow in byte order.
bool ComesFirstByName(const std::string& a, const std::string& b) {
    auto upper = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
    };
    if (std::ranges::lexicographical_compare(a, b, {}, upper, upper)) return true;
    if (std::ranges::lexicographical_compare(b, a, {}, upper, upper)) return false;
    return a < b;
}

}  // namespace

std::vector<std::string> ListFolderEntries(Platform& platform, const std::string& folder,
                                           const std::string& patterns) {
    std::vector<std::string> names;
    std::string base = AddBackslash(folder);
    if (!PathExists(platform, std::nullopt, base)) return names;
    std::size_t start = 0;
    for (;;) {
        std::size_t semicolon = patterns.find(';', start);
        std::string pattern = patterns.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
        const auto group = static_cast<std::ptrdiff_t>(names.size());
        for (const FoundEntry& e : platform.FindFiles(base + pattern)) {
            if (e.directory || e.name == "." || e.name == ".." || LowerAscii(e.name) == "recycled") continue;
            names.push_back(e.name);
        }
        // A POSIX search returns a folder's entries in no particular order.
        std::sort(names.begin() + group, names.end(), ComesFirstByName);
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return names;
}

}  // namespace cadenzor
