/*
 * Picks and orders a folder's file names that match a ";"-separated pattern list. SplitPatterns
 * cuts the list. MatchingFileNames filters the entries pattern by pattern and sorts each pattern's
 * group with ComesFirstByName. ListFolderEntries reads the folder once through the platform.
 */
#include "platform/folder_entries.h"

#include <algorithm>
#include <string_view>

#include "base/text_helpers.h"
#include "platform/wildcard.h"

namespace cadenzor {

bool ComesFirstByName(const std::string& a, const std::string& b) {
    auto upper = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
    };
    // Compares upper-cased bytes first. Example: "b" and "B" tie here, then byte order puts "B"
    // (0x42) before "b".
    if (std::ranges::lexicographical_compare(a, b, {}, upper, upper)) return true;
    if (std::ranges::lexicographical_compare(b, a, {}, upper, upper)) return false;
    return a < b;
}

std::vector<std::string_view> SplitPatterns(std::string_view patterns) {
    std::vector<std::string_view> list;
    // An empty list gives one empty pattern; "a;;b" gives three, the middle one empty.
    for (std::size_t start = 0;;) {
        const std::size_t semicolon = patterns.find(';', start);
        list.push_back(patterns.substr(start, semicolon == std::string_view::npos ? std::string_view::npos
                                                                                 : semicolon - start));
        if (semicolon == std::string_view::npos) return list;
        start = semicolon + 1;
    }
}

std::vector<std::string> MatchingFileNames(const std::vector<FoundEntry>& entries, std::string_view patterns) {
    std::vector<std::string> names;
    for (std::string_view pattern : SplitPatterns(patterns)) {
        // Remembers where this pattern's group starts, so the sort touches only it. A name that
        // matches two patterns appears once in each group.
        const auto group = static_cast<std::ptrdiff_t>(names.size());
        for (const FoundEntry& e : entries) {
            if (e.directory || LowerAscii(e.name) == "recycled" || !MatchesWildcard(pattern, e.name)) continue;
            names.push_back(e.name);
        }
        // A POSIX folder holds its entries in no particular order.
        std::sort(names.begin() + group, names.end(), ComesFirstByName);
    }
    return names;
}

std::vector<std::string> ListFolderEntries(Platform& platform, const std::string& folder,
                                           const std::string& patterns) {
    const std::optional<std::vector<FoundEntry>> entries = platform.ReadFolder(folder);
    // A folder that cannot be read gives no names.
    return entries ? MatchingFileNames(*entries, patterns) : std::vector<std::string>{};
}

}  // namespace cadenzor
