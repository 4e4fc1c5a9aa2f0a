/*
 * Turns a path into a FileIdentity that compares equal for every spelling of one file. Of sends
 * plain "X:\a\b" paths to OfPlainPath, which caches a FolderBase per folder, so a folder is looked
 * at once for all the files in it. Other spellings are split into names and walked up from the
 * full path to the nearest existing ancestor. Both routes end in InFolder, which folds the
 * remaining names by NameRules probed once per folder id. Where a volume's file indexes are
 * untrusted, InFolder adds the folder's folded real path. Every file-system look goes through the
 * shared FileFactsCache.
 */
#include "platform/file_identity.h"

#include <vector>

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

// The path's names; empty names (doubled or trailing separators) and "."
// name nothing of their own.
std::vector<std::string> NamesOf(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The "<=" takes the name after the last separator; after it, start passes the size and the
    // loop ends. Example: "Z:\m\\s" gives "Z:", "m", "s".
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".") names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

// The path of the names from first up to end. A drive ("Z:") or a leading
// separator keeps its root form.
std::string Joined(const std::vector<std::string>& names, std::size_t first, std::size_t end,
                   bool fromRoot = false) {
    std::string path = fromRoot ? "\\" : "";
    for (std::size_t i = first; i < end; ++i) {
        if (i > first) path += '\\';
        path += names[i];
    }
    // A lone drive gets its separator, since "Z:" names the drive's current folder.
    if (first == 0 && end == 1 && path.size() == 2 && path[1] == ':') path += '\\';
    return path;
}

// The position of the last separator of a path of the plain form
// "X:\name\name": backslashes only, no empty or "." names, no trailing
// separator. Lists and outputs are spelt so; other spellings take the
// general way.
std::optional<std::size_t> PlainPathLastSeparator(std::string_view path) {
    // Needs at least "X:\" and one name; a trailing separator takes the general way.
    if (path.size() < 4 || path[1] != ':' || path[2] != '\\' || path.back() == '\\') return std::nullopt;
    std::size_t last = 2;
    for (std::size_t i = 3; i < path.size(); ++i) {
        if (path[i] == '/') return std::nullopt;
        if (path[i] != '\\') continue;
        const std::string_view name = path.substr(last + 1, i - last - 1);
        if (name.empty() || name == ".") return std::nullopt;
        last = i;
    }
    // The last name is checked here, because the loop only checks names that end at a separator.
    if (path.substr(last + 1) == ".") return std::nullopt;
    return last;
}

}  // namespace

// Recurses up to the drive and memoizes each folder; a missing drive gives an unanchored, empty
// base.
const FileIdentities::FolderBase& FileIdentities::BaseOf(std::string_view folder) {
    if (const auto known = folders_.find(folder); known != folders_.end()) return known->second;
    FolderBase base;
    // A drive is spelt with its separator ("Z:\\"); "Z:" alone would be its
    // current folder.
    const std::string spelt = folder.size() == 2 ? std::string(folder) + '\\' : std::string(folder);
    if (const std::optional<FileId> id = facts_.ExistingFileId(spelt)) {
        base = {.id = id, .nearest = spelt, .nearestId = *id, .between = {}, .anchored = true};
    } else if (folder.size() > 2) {
        const std::size_t last = folder.rfind('\\');
        const std::string_view name = folder.substr(last + 1);
        // References into an unordered_map stay valid when later insertions rehash, so parent is
        // still good after this folder is emplaced.
        const FolderBase& parent = BaseOf(folder.substr(0, last));
        base = parent;
        base.id.reset();
        // Example: with Z:\m existing and Z:\m\a missing, Z:\m\a\b gets nearest "Z:\m" and between
        // "a\b".
        if (!base.between.empty()) base.between += '\\';
        base.between += name;
    }
    return folders_.emplace(std::string(folder), std::move(base)).first->second;
}

FileIdentity FileIdentities::OfPlainPath(const std::string& path, std::size_t lastSeparator) {
    const std::string_view name = std::string_view(path).substr(lastSeparator + 1);
    const FolderBase& folder = BaseOf(std::string_view(path).substr(0, lastSeparator));
    // Nothing can be inside a folder that is not there.
    const std::optional<FileFacts>* own = folder.id ? &facts_.Of(path) : nullptr;
    if (own && *own) {
        // An existing folder is named by its own id and an empty rest.
        if ((*own)->folder) return InFolder(path, (*own)->id, {});
        // On a volume with trusted indexes, the file's own id is enough and rest stays empty.
        if (TrustsFileIndex(folder.nearest, *folder.id)) {
            FileIdentity identity;
            identity.nearest = (*own)->id;
            identity.anchored = true;
            return identity;
        }
        return InFolder(folder.nearest, *folder.id, std::string(name));
    }
    // Not even the drive exists, so the lower-cased path is the only thing left to compare.
    if (!folder.anchored) {
        FileIdentity identity;
        identity.rest = LowerAscii(path);
        return identity;
    }
    return InFolder(folder.nearest, folder.nearestId,
                    folder.between.empty() ? std::string(name) : folder.between + '\\' + std::string(name));
}

// Keyed by the folder's volume and index, so two spellings of one folder share one probe.
const NameRules& FileIdentities::RulesOf(const std::string& folder, const FileId& id) {
    const auto key = std::make_pair(id.volume, id.index);
    if (const auto known = rules_.find(key); known != rules_.end()) return known->second;
    const std::optional<NameRules> probed = facts_.platform().ProbeNameRules(folder);
    // A failed probe falls back to default rules and sets no volume answer; try_emplace keeps the
    // first answer for each volume.
    if (probed) volumeTrust_.try_emplace(id.volume, probed->trustsFileIndex);
    return rules_.emplace(key, probed.value_or(NameRules{})).first->second;
}

bool FileIdentities::TrustsFileIndex(const std::string& folder, const FileId& id) {
    // A known volume answer wins, so the probe runs at most until one folder on the volume
    // succeeds.
    if (const auto known = volumeTrust_.find(id.volume); known != volumeTrust_.end()) return known->second;
    return RulesOf(folder, id).trustsFileIndex;
}

FileIdentity FileIdentities::InFolder(const std::string& folder, const FileId& folderId, const std::string& rest) {
    const NameRules& rules = RulesOf(folder, folderId);
    FileIdentity identity;
    identity.anchored = true;
    identity.nearest = folderId;
    identity.rest = FoldedName(rest, rules);
    // With untrusted indexes, the index is zeroed and the folded real path tells folders apart
    // instead; the path is cached per spelling and falls back to the spelling when no real path
    // comes back.
    if (!rules.trustsFileIndex) {
        identity.nearest.index = 0;
        auto place = places_.find(folder);
        if (place == places_.end())
            place =
                places_.emplace(folder, FoldedName(facts_.platform().RealFolderPath(folder).value_or(folder), rules))
                    .first;
        identity.place = place->second;
    }
    return identity;
}

FileIdentity FileIdentities::Of(const std::string& windowsPath) {
    if (const std::optional<std::size_t> last = PlainPathLastSeparator(windowsPath))
        return OfPlainPath(windowsPath, *last);
    const std::vector<std::string> names = NamesOf(windowsPath);
    const bool fromRoot = !windowsPath.empty() && (windowsPath[0] == '\\' || windowsPath[0] == '/');
    // Counts down from the whole path. A rooted path also tries count 0, the bare root, and breaks
    // there before count can wrap.
    for (std::size_t count = names.size(); count > 0 || fromRoot; --count) {
        const std::string nearest = Joined(names, 0, count, fromRoot);
        const std::optional<FileId> id = facts_.ExistingFileId(nearest);
        if (!id) {
            if (count == 0) break;
            continue;
        }
        // The full path exists as a file, not a folder.
        if (count == names.size() && count > 0 && !facts_.IsFolder(nearest)) {
            // The file exists: its own number names it, unless its folder's
            // file system hands out one number per spelling.
            const std::string folder = Joined(names, 0, count - 1, fromRoot);
            const std::optional<FileId> folderId = facts_.ExistingFileId(folder);
            // If the parent cannot be found, the file's own id is trusted.
            if (!folderId || TrustsFileIndex(folder, *folderId)) {
                FileIdentity identity;
                identity.nearest = *id;
                identity.anchored = true;
                return identity;
            }
            return InFolder(folder, *folderId, names.back());
        }
        // The names below the nearest existing folder form the rest; when the whole path is a
        // folder, the rest is empty.
        return InFolder(nearest, *id, Joined(names, count, names.size()));
    }
    // Nothing on the path exists, not even its root.
    FileIdentity identity;
    identity.rest = LowerAscii(windowsPath);
    return identity;
}

FileIdentity IdentityOf(Platform& platform, const std::string& windowsPath) {
    // Builds a fresh cache for each call, so nothing carries over between calls.
    return FileIdentities(platform).Of(windowsPath);
}

}  // namespace cadenzor
