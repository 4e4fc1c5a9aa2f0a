#include "platform/file_facts.h"

namespace cadenzor {

const std::optional<FileFacts>& FileFactsCache::Of(const std::string& path) {
    if (const auto known = facts_.find(path); known != facts_.end()) return known->second;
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
