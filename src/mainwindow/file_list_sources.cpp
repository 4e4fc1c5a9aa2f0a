#include "mainwindow/file_list_sources.h"

#include <algorithm>
#include <string_view>

#include "base/text_helpers.h"
#include "platform/folder_tree.h"

namespace cadenzor {

namespace {

struct FilterPair {
    std::string_view description;
    std::string_view patterns;
};

// clang-format off
constexpr FilterPair kAddFilesFilter[] = {
    {"All supported file types", "*.wav;*.m4a;*.mp3;*.mp2;*.spx;*.ogg;*.opus;*.mpc;*.mp+;*.aac;*.mp4;*.ape;*.ofs;*.ofr;*.pac;*.shn;*.tta;*.wv;*.flac;*.la"},
    {"WAVE files (*.wav)", "*.wav"},
    {"AAC files (*.aac)", "*.aac"},
    {"MP4 files (*.mp4, *.m4a)", "*.mp4;*.m4a"},
    {"MP3 files (*.mp3)", "*.mp3"},
    {"MP2 files (*.mp2)", "*.mp2"},
    {"MusePack files (*.mpc, *.mp+)", "*.mpc;*.mp+"},
    {"Ogg Vorbis files (*.ogg)", "*.ogg"},
    {"Opus files (*.opus)", "*.opus"},
    {"Speex files (*.spx)", "*.spx"},
    {"FLAC files (*.flac)", "*.flac"},
    {"LA files (*.la)", "*.la"},
    {"LPAC files (*.pac)", "*.pac"},
    {"Monkey's Audio files (*.ape)", "*.ape"},
    {"OptimFrog files (*.ofr)", "*.ofr"},
    {"OptimFrog DualStream files (*.ofs)", "*.ofs"},
    {"Shorten files (*.shn)", "*.shn"},
    {"TTA files (*.tta)", "*.tta"},
    {"WavPack files (*.wv)", "*.wv"},
    {"All files (*.*)", "*.*"},
};

constexpr std::string_view kDropPatterns[] = {
    "*.mp4", "*.m4a", "*.mp3", "*.mp2", "*.spx", "*.wav", "*.ogg", "*.opus", "*.mpc", "*.mp+",
    "*.aac", "*.ape", "*.ofs", "*.ofr", "*.pac", "*.shn", "*.tta", "*.wv", "*.flac", "*.la",
};
// clang-format on

std::string Joined(auto&& pieces, std::string_view separator) {
    std::string text;
    for (std::string_view piece : pieces) {
        if (!text.empty()) text += separator;
        text += piece;
    }
    return text;
}

}  // namespace

const std::string& AddFilesFilter() {
    static const std::string filter = [] {
        std::vector<std::string_view> pieces;
        for (const FilterPair& pair : kAddFilesFilter) {
            pieces.push_back(pair.description);
            pieces.push_back(pair.patterns);
        }
        return Joined(pieces, "|");
    }();
    return filter;
}

const std::string& DropPatterns() {
    static const std::string patterns = Joined(kDropPatterns, ";");
    return patterns;
}

namespace {

// Characters that a Windows file or folder name cannot hold; the job's
// checks would refuse the whole job for one such name.
bool WindowsCannotHold(std::string_view name) { return name.find_first_of("?:*<>|\"") != std::string_view::npos; }

void AddFolderTree(Platform& platform, const std::string& folder, DroppedItems& dropped) {
    const FolderTree tree = ListFolderTree(platform, folder, DropPatterns());
    const bool nested = std::ranges::any_of(tree.files, [](const TreeFile& f) { return !f.relativeFolder.empty(); });
    const std::string base = AddBackslash(folder);
    // The dropped folder's own name, as the first part of each relative folder.
    const std::string name = SplitPath(base.substr(0, base.size() - 1), PathPart::FileName);
    const std::string own = nested && !name.empty() ? name + "\\" : std::string();
    for (const TreeFile& file : tree.files) {
        const std::string path = base + file.relativeFolder + file.name;
        if (!platform.PassesFaithfully(file.name) || WindowsCannotHold(file.relativeFolder) ||
            WindowsCannotHold(file.name))
            dropped.leftOut.push_back(platform.ToNativePath(path));
        else
            dropped.items.push_back({base + file.relativeFolder, file.name, nested ? own + file.relativeFolder : ""});
    }
    for (const std::string& unreadable : tree.unreadable) dropped.unreadable.push_back(platform.ToNativePath(unreadable));
}

}  // namespace

DroppedItems ItemsForDrop(Platform& platform, const std::vector<std::string>& nativePaths) {
    DroppedItems dropped;
    for (const std::string& nativePath : nativePaths) {
        if (!platform.PassesFaithfully(nativePath)) {
            dropped.leftOut.push_back(nativePath);
            continue;
        }
        const std::string path = platform.FromNativePath(nativePath);
        if (platform.IsFolder(path)) {
            AddFolderTree(platform, path, dropped);
            continue;
        }
        const std::string name = SplitPath(path, PathPart::FileName);
        if (WindowsCannotHold(name))
            dropped.leftOut.push_back(nativePath);
        else
            dropped.items.push_back({FolderOf(path), name});
    }
    return dropped;
}

std::string LeftOutMessage(const std::vector<std::string>& nativePaths) {
    if (nativePaths.empty()) return {};
    std::string message =
        "These files were left out, because their names hold a backslash, one of ? : * < > | \", or "
        "characters that are not UTF-8, which cannot be passed to the programs as they are. Please rename them:";
    for (const std::string& path : nativePaths) message += "\r\n" + path;
    return message;
}

std::string UnreadableMessage(const std::vector<std::string>& nativePaths) {
    if (nativePaths.empty()) return {};
    std::string message = "These folders could not be read, so their files were not added:";
    for (const std::string& path : nativePaths) message += "\r\n" + path;
    return message;
}

}  // namespace cadenzor
