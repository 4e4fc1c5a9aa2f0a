#include "mainwindow/dropped_folders.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/text_helpers.h"
#include "mainwindow/file_list_sources.h"

namespace cadenzor {

namespace {

std::string PathOf(const JobItem& item) { return item.folder + item.name; }

bool Below(const std::string& path, const std::vector<std::string>& folders) {
    return std::ranges::any_of(folders, [&](const std::string& folder) { return path.starts_with(folder); });
}

std::string Files(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

}  // namespace

std::size_t ListUpdate::RemovedCount() const { return std::size_t(std::ranges::count(removed, true)); }

void DroppedFolders::Remember(Platform& platform, const std::vector<std::string>& nativePaths,
                              const std::vector<JobItem>& listed) {
    for (const std::string& nativePath : nativePaths) {
        if (!platform.PassesFaithfully(nativePath)) continue;
        const std::string folder = platform.FromNativePath(nativePath);
        if (!platform.IsFolder(folder)) continue;
        Folder kept{nativePath, {}};
        const std::string base = AddBackslash(folder);
        for (const JobItem& item : listed)
            if (item.folder.starts_with(base)) kept.known.insert(PathOf(item));
        folders_.push_back(std::move(kept));
    }
}

ListUpdate DroppedFolders::Refresh(Platform& platform, const std::vector<JobItem>& rows) {
    ListUpdate update;
    update.removed.assign(rows.size(), false);
    std::unordered_map<std::string, std::size_t> rowOf;
    for (std::size_t row = rows.size(); row-- > 0;) rowOf[PathOf(rows[row])] = row;
    std::unordered_set<std::string> gone;
    std::unordered_set<std::string> adding;  // a folder dropped twice adds a file once
    for (Folder& folder : folders_) {
        const DroppedItems now = ItemsForDrop(platform, {folder.nativePath});
        // A drop takes a path that is no folder as a file: the folder is gone.
        const std::string path = platform.FromNativePath(folder.nativePath);
        if (now.items.size() == 1 && PathOf(now.items.front()) == path) continue;
        std::vector<std::string> unreadable;
        for (const std::string& native : now.unreadable)
            unreadable.push_back(AddBackslash(platform.FromNativePath(native)));
        if (Below(AddBackslash(platform.FromNativePath(folder.nativePath)), unreadable)) continue;

        std::unordered_set<std::string> found;
        for (const JobItem& item : now.items) found.insert(PathOf(item));
        std::erase_if(folder.known, [&](const std::string& path) {
            if (found.contains(path) || Below(path, unreadable)) return false;
            gone.insert(path);
            return true;
        });

        // A new file goes after the listed file the walk found before it,
        // else before the listed one it found after it: where a second
        // drop of the folder would have put it among them.
        std::vector<std::optional<std::size_t>> nextListed(now.items.size() + 1);
        for (std::size_t i = now.items.size(); i-- > 0;) {
            const auto listed = rowOf.find(PathOf(now.items[i]));
            nextListed[i] = listed != rowOf.end() ? std::optional(listed->second) : nextListed[i + 1];
        }
        std::optional<std::size_t> lastListed;
        for (std::size_t i = 0; i < now.items.size(); ++i) {
            const JobItem& item = now.items[i];
            const std::string path = PathOf(item);
            const auto listed = rowOf.find(path);
            if (listed != rowOf.end()) lastListed = listed->second;
            // Known: listed, or removed from the list by the user. A file
            // listed another way (Add files) is known from now on.
            const bool known = !folder.known.insert(path).second;
            if (known || listed != rowOf.end() || !adding.insert(path).second) continue;
            const std::size_t before = lastListed ? *lastListed + 1 : nextListed[i].value_or(rows.size());
            update.added.emplace_back(before, item);
        }
    }
    for (std::size_t row = 0; row < rows.size(); ++row) update.removed[row] = gone.contains(PathOf(rows[row]));
    std::ranges::stable_sort(update.added, {}, &std::pair<std::size_t, JobItem>::first);
    return update;
}

std::string ListUpdateText(const ListUpdate& update) {
    const std::size_t removed = update.RemovedCount();
    if (update.added.empty() && removed == 0) return {};
    if (removed == 0) return Files(update.added.size()) + " added";
    if (update.added.empty()) return Files(removed) + " removed";
    return Files(update.added.size()) + " added, " + std::to_string(removed) + " removed";
}

}  // namespace cadenzor
