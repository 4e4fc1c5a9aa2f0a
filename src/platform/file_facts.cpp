#include "platform/file_facts.h"

#include <string_view>

namespace cadenzor {

namespace {

// The folder part of a path as the checks spell folders: without the
// separator before the last name; empty when there is none.
std::string_view FolderPart(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos || last == 0 ? std::string_view() : path.substr(0, last);
}

}  // namespace

const std::optional<FileFacts>& FileFactsCache::Of(const std::string& path) {
    if (const auto known = facts_.find(path); known != facts_.end()) return known->second;
    // Nothing is below a folder already found missing (or a file): the
    // outputs of a first Go into new folders cost no look each.
    if (const auto folder = facts_.find(FolderPart(path));
        folder != facts_.end() && !(folder->second && folder->second->folder))
        return facts_.emplace(path, std::nullopt).first->second;
    return facts_.emplace(path, platform_.FactsOf(path)).first->second;
}

std::optional<FileId> FileFactsCache::ExistingFileId(const std::string& path) {
    const std::optional<FileFacts>& facts = Of(path);
    if (!facts) return std::nullopt;
    return facts->id;
}

bool FileFactsCache::IsFolder(const std::string& path) {
    const std::optional<FileFacts>& facts = Of(path);
    return facts && facts->folder;
}

}  // namespace cadenzor
