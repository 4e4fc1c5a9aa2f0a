/*
 * Walks a folder tree depth first and collects matching files with their relative folder, special
 * entries and unreadable folders into one FolderTree. Each folder is visited once by volume and
 * index, so a link loop ends. Subfolders are taken in name order, skipping hidden and dot-named
 * ones. The top folder keeps its pattern-group order; deeper folders sort their files by name.
 */
#include "platform/folder_tree.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/text_helpers.h"
#include "platform/folder_entries.h"

namespace cadenzor {

namespace {

bool IsMacResourceFile(const std::string& name) { return name.starts_with("._"); }

class TreeWalk {
public:
    TreeWalk(Platform& platform, const std::string& patterns) : platform_(platform), patterns_(patterns) {}

    FolderTree Walk(const std::string& folder) {
        Visit(AddBackslash(folder), "");
        // The tree is moved out, so each TreeWalk serves one Walk.
        return std::move(tree_);
    }

private:
    void Visit(const std::string& folder, const std::string& relative) {
        // A folder with no id is still read, without the repeat guard.
        if (const std::optional<FileId> id = platform_.ExistingFileId(folder))
            if (!visited_.insert({id->volume, id->index}).second) return;
        const std::optional<std::vector<FoundEntry>> entries = platform_.ReadFolder(folder);
        if (!entries) {
            tree_.unreadable.push_back(folder);
            return;
        }
        if (std::ranges::any_of(*entries, &FoundEntry::special)) {
            // Rare: only then are the entries copied to tell them apart.
            std::vector<FoundEntry> files, special;
            for (const FoundEntry& e : *entries) (e.special ? special : files).push_back(e);
            AddFiles(files, relative);
            // Special entries are recorded as full paths and are not matched as files.
            for (std::string& name : FileNames(special, false)) tree_.special.push_back(folder + name);
        } else {
            AddFiles(*entries, relative);
        }
        std::vector<std::string> subfolders;
        for (const FoundEntry& e : *entries)
            if (e.directory && !e.hidden && !e.name.starts_with('.')) subfolders.push_back(e.name);
        std::sort(subfolders.begin(), subfolders.end(), ComesFirstByName);
        for (const std::string& name : subfolders) {
            // A name that does not pass as it is would be read as another path.
            if (platform_.PassesFaithfully(name))
                Visit(folder + name + "\\", relative + name + "\\");
            else
                tree_.unreadable.push_back(folder + name + "\\");
        }
    }

    void AddFiles(const std::vector<FoundEntry>& entries, const std::string& relative) {
        for (std::string& name : FileNames(entries, relative.empty()))
            tree_.files.push_back({relative, std::move(name)});
    }

    // The listed folder's own files as a one-level search lists them; below
    // it, in name order.
    std::vector<std::string> FileNames(const std::vector<FoundEntry>& entries, bool listedFolder) const {
        std::vector<std::string> names = MatchingFileNames(entries, patterns_);
        std::erase_if(names, IsMacResourceFile);
        // Example: with "*.mp3;*.wav", the top folder lists its mp3s before its wavs, while deeper
        // folders mix both by name.
        if (!listedFolder) std::sort(names.begin(), names.end(), ComesFirstByName);
        return names;
    }

    Platform& platform_;
    // Refers to the caller's patterns, which must outlive the walk; ListFolderTree holds them for
    // the whole call.
    const std::string& patterns_;
    // Volume and index pairs of folders already read.
    std::set<std::pair<std::uint64_t, std::uint64_t>> visited_;
    FolderTree tree_;
};

}  // namespace

FolderTree ListFolderTree(Platform& platform, const std::string& folder, const std::string& patterns) {
    return TreeWalk(platform, patterns).Walk(folder);
}

}  // namespace cadenzor
