/*
 * Builds the Add-files dialog's filter string and the drop search patterns from fixed tables, and
 * turns dropped native paths into job items. ItemsForDrop sorts each dropped path into added
 * items, left-out names, special (non-regular) files and unreadable folders. It sends folders
 * through AddFolderTree, and collects the folders of loose files so that AddSpecialCovers can
 * report special cover images beside them. LeaveOutSpecialFiles makes the same special-file check
 * for items added through the dialog. The message functions turn a DroppedItems into a one-line
 * count and a report whose lines end in "\r\n".
 */
#include "mainwindow/file_list_sources.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_set>

#include "base/text_helpers.h"
#include "mainwindow/cover_images.h"
#include "platform/folder_entries.h"
#include "platform/folder_tree.h"

namespace cadenzor {

namespace {

// One filter entry: the text the dialog shows, then the patterns it matches, joined by ";".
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

// The same twenty patterns as the first filter entry, in a different order.
constexpr std::string_view kDropPatterns[] = {
    "*.mp4", "*.m4a", "*.mp3", "*.mp2", "*.spx", "*.wav", "*.ogg", "*.opus", "*.mpc", "*.mp+",
    "*.aac", "*.ape", "*.ofs", "*.ofr", "*.pac", "*.shn", "*.tta", "*.wv", "*.flac", "*.la",
};
// clang-format on

std::string Joined(auto&& pieces, std::string_view separator) {
    // The separator goes before every piece but the first: {"a", "b"} joined by "|" gives "a|b".
    std::string text;
    for (std::string_view piece : pieces) {
        if (!text.empty()) text += separator;
        text += piece;
    }
    return text;
}

}  // namespace

const std::string& AddFilesFilter() {
    // Built once, on the first call. Each description is followed by its patterns, so 20 pairs
    // give 40 pieces: "All supported file types|*.wav;...|WAVE files (*.wav)|*.wav|...".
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
    // "*.mp4;*.m4a;...;*.la", built once on the first call.
    static const std::string patterns = Joined(kDropPatterns, ";");
    return patterns;
}

namespace {

// Characters that a Windows file or folder name cannot hold; the job's
// checks would refuse the whole job for one such name.
bool WindowsCannotHold(std::string_view name) { return name.find_first_of("?:*<>|\"") != std::string_view::npos; }

// The covers in a folder that are neither files nor folders, in name order.
void AddSpecialCovers(Platform& platform, const std::string& folder, std::vector<std::string>& special) {
    const std::optional<std::vector<FoundEntry>> entries = platform.ReadFolder(folder);
    // A folder that cannot be read adds no covers.
    if (!entries) return;
    std::vector<std::string> names;
    for (const FoundEntry& entry : *entries)
        if (entry.special && IsCoverImageName(entry.name)) names.push_back(entry.name);
    // Sorting gives the report the same order whatever order the folder is read in.
    std::sort(names.begin(), names.end(), ComesFirstByName);
    for (const std::string& name : names)
        special.push_back(platform.ToNativePath(AddBackslash(folder) + name));
}

// The tree is searched for the covers too, so that one that is not a file
// is told of with the rest; the covers themselves are not listed.
void AddFolderTree(Platform& platform, const std::string& folder, DroppedItems& dropped) {
    // The cover patterns are added so that special covers turn up in tree.special. The covers
    // found as files are removed just below.
    static const std::string patterns = DropPatterns() + ";" + CoverPatterns();
    FolderTree tree = ListFolderTree(platform, folder, patterns);
    std::erase_if(tree.files, [](const TreeFile& file) { return IsCoverImageName(file.name); });
    // When any file lies in a subfolder, every item gets a relative folder that starts with the
    // dropped folder's name. Dropping "D:\Music\Album" holding "CD1\a.flac" and "b.flac" gives
    // "Album\CD1\" and "Album\". With no subfolder files, each relative folder stays empty.
    const bool nested = std::ranges::any_of(tree.files, [](const TreeFile& f) { return !f.relativeFolder.empty(); });
    const std::string base = AddBackslash(folder);
    // The dropped folder's own name, as the first part of each relative folder.
    const std::string name = SplitPath(base.substr(0, base.size() - 1), PathPart::FileName);
    const std::string own = nested && !name.empty() ? name + "\\" : std::string();
    for (const TreeFile& file : tree.files) {
        const std::string path = base + file.relativeFolder + file.name;
        // The name or relative folder is checked, not the whole path, so the dropped folder's own
        // path is not tested here.
        if (!platform.PassesFaithfully(file.name) || WindowsCannotHold(file.relativeFolder) ||
            WindowsCannotHold(file.name))
            dropped.leftOut.push_back(platform.ToNativePath(path));
        else
            dropped.items.push_back({base + file.relativeFolder, file.name, nested ? own + file.relativeFolder : ""});
    }
    // The tree search has already found these paths; they only change to native form.
    for (const std::string& unreadable : tree.unreadable) dropped.unreadable.push_back(platform.ToNativePath(unreadable));
    for (const std::string& special : tree.special) dropped.special.push_back(platform.ToNativePath(special));
}

}  // namespace

DroppedItems ItemsForDrop(Platform& platform, const std::vector<std::string>& nativePaths) {
    DroppedItems dropped;
    std::set<std::string> fileFolders;  // of the files dropped alone, for their covers
    for (const std::string& nativePath : nativePaths) {
        // This test comes before any look at the disk, so such a path is never converted or read.
        if (!platform.PassesFaithfully(nativePath)) {
            dropped.leftOut.push_back(nativePath);
            continue;
        }
        const std::string path = platform.FromNativePath(nativePath);
        // When no facts come back, the path is taken as a plain file.
        const std::optional<FileFacts> facts = platform.FactsOf(path);
        if (facts && facts->folder) {
            AddFolderTree(platform, path, dropped);
            continue;
        }
        const std::string name = SplitPath(path, PathPart::FileName);
        if (WindowsCannotHold(name)) {
            dropped.leftOut.push_back(nativePath);
        } else if (facts && facts->special) {
            dropped.special.push_back(nativePath);
        } else {
            dropped.items.push_back({FolderOf(path), name});
            // A set, so that each folder is read once for covers, in sorted order, after every
            // path has been handled.
            fileFolders.insert(dropped.items.back().folder);
        }
    }
    for (const std::string& folder : fileFolders) AddSpecialCovers(platform, folder, dropped.special);
    return dropped;
}

std::vector<std::string> LeaveOutSpecialFiles(Platform& platform, std::vector<JobItem>& items) {
    std::vector<std::string> special;
    std::set<std::string> folders;
    // erase_if keeps the remaining items in their order. Only the folders of kept items are
    // searched for covers.
    std::erase_if(items, [&](const JobItem& item) {
        // item.folder ends in a backslash, so appending the name gives the whole path.
        const std::optional<FileFacts> facts = platform.FactsOf(item.folder + item.name);
        if (facts && facts->special) {
            special.push_back(platform.ToNativePath(item.folder + item.name));
            return true;
        }
        folders.insert(item.folder);
        return false;
    });
    for (const std::string& folder : folders) AddSpecialCovers(platform, folder, special);
    return special;
}

namespace {

// An explanation, then the paths it is about, one a line.
std::string PathsMessage(std::string_view explanation, const std::vector<std::string>& nativePaths) {
    // An empty list gives an empty message, which LeftOutReport skips.
    if (nativePaths.empty()) return {};
    std::string message(explanation);
    for (const std::string& path : nativePaths) message += "\r\n" + path;
    return message;
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    // Counted(1, "file", "files") gives "1 file"; any other count, 0 included, takes the plural.
    return GroupedCount(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string LeftOutMessage(const std::vector<std::string>& nativePaths) {
    return PathsMessage(
        "These files were left out, because their names hold a backslash, one of ? : * < > | \", or "
        "characters that are not UTF-8, which cannot be passed to the programs as they are. Please rename them:",
        nativePaths);
}

std::string SpecialFilesMessage(const std::vector<std::string>& nativePaths) {
    return PathsMessage(
        "These files were left out, because each is a named pipe (FIFO), a socket or a device rather than a "
        "regular file, and reading one could wait until another program writes to it:",
        nativePaths);
}

std::string UnreadableMessage(const std::vector<std::string>& nativePaths) {
    return PathsMessage("These folders could not be read, so their files were not added:", nativePaths);
}

std::string ListedText(const DroppedItems& dropped) {
    // The set counts distinct folders. Its views point into dropped.items, which outlives it.
    std::unordered_set<std::string_view> folders;
    for (const JobItem& item : dropped.items) folders.insert(item.folder);
    std::string text = Counted(dropped.items.size(), "file", "files") + " listed from " +
                       Counted(folders.size(), "folder", "folders");
    // Left-out and special files share one count; unreadable folders are counted apart. For
    // example, 5 items in 2 folders with 1 special file read "5 files listed from 2 folders, 1
    // left out".
    const std::size_t leftOut = dropped.leftOut.size() + dropped.special.size();
    if (leftOut > 0) text += ", " + GroupedCount(leftOut) + " left out";
    if (!dropped.unreadable.empty()) text += ", " + Counted(dropped.unreadable.size(), "folder", "folders") + " unreadable";
    return text;
}

std::string LeftOutReport(const DroppedItems& dropped) {
    std::string report;
    // Each part is empty when its list is, and each part that is not empty gets a blank line
    // before it.
    for (const std::string& part : {LeftOutMessage(dropped.leftOut), SpecialFilesMessage(dropped.special),
                                    UnreadableMessage(dropped.unreadable)}) {
        if (!part.empty()) report += "\r\n\r\n" + part;
    }
    // The result is empty when nothing was left out. Otherwise it reads "N files listed from M
    // folders." followed by the parts.
    return report.empty() ? report : ListedText(dropped) + "." + report;
}

}  // namespace cadenzor
