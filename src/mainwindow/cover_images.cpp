#include "mainwindow/cover_images.h"

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

constexpr std::string_view kCoverNames[] = {"cover.jpg", "folder.jpg", "front.jpg",
                                            "cover.png", "folder.png", "front.png"};

}  // namespace

bool IsCoverImageName(std::string_view name) {
    const std::string lower = LowerAscii(std::string(name));
    for (std::string_view cover : kCoverNames)
        if (lower == cover) return true;
    return false;
}

const std::string& CoverPatterns() {
    static const std::string patterns = [] {
        std::string joined;
        for (std::string_view cover : kCoverNames) {
            // Appended piece by piece: a literal put before a temporary
            // string draws GCC 12's false -Wrestrict warning.
            if (!joined.empty()) joined += ';';
            joined += cover;
        }
        return joined;
    }();
    return patterns;
}

// An item of a dropped folder keeps its folder below the one that holds the
// dropped folder ("Library\Artist\Album\"), whose first part is the dropped
// folder's name.
std::string DroppedFolderOf(const JobItem& item) {
    const std::string& below = item.relativeFolder;
    if (below.empty() || !item.folder.ends_with(below)) return item.folder;
    const std::size_t firstPart = below.find('\\');
    const std::string holder = item.folder.substr(0, item.folder.size() - below.size());
    return holder + below.substr(0, firstPart == std::string::npos ? below.size() : firstPart + 1);
}

}  // namespace cadenzor
