#include "platform/file_facts.h"

#include <string_view>
#include <unordered_set>

namespace cadenzor {

namespace {

// The folder part of a path as the checks spell folders: without the
// separator before the last name; empty when there is none.
std::string_view FolderPart(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos || last == 0 ? std::string_view() : path.substr(0, last);
}

}  // namespace

bool FileFactsCache::InMissingFolder(std::string_view path) const {
    const auto folder = facts_.find(FolderPart(path));
    return folder != facts_.end() && !(folder->second && folder->second->folder);
}

const std::optional<FileFacts>& FileFactsCache::Of(const std::string& path) {
    if (const auto known = facts_.find(path); known != facts_.end()) return known->second;
    // Nothing is below a folder already found missing (or a file): the
    // outputs of a first Go into new folders cost no look each.
    if (InMissingFolder(path)) return facts_.emplace(path, std::nullopt).first->second;
    return facts_.emplace(path, platform_.FactsOf(path)).first->second;
}

void FileFactsCache::LookAt(const std::vector<std::string>& paths) {
    // Only what was known before counts as a missing folder here: a folder
    // in these paths is not looked at yet.
    std::unordered_set<std::string_view> asked;
    std::vector<std::string> wanted;
    for (const std::string& path : paths) {
        if (facts_.contains(path) || InMissingFolder(path) || !asked.insert(path).second) continue;
        wanted.push_back(path);
    }
    std::vector<std::optional<FileFacts>> found = platform_.FactsOfEach(wanted);
    facts_.reserve(facts_.size() + wanted.size());
    for (std::size_t i = 0; i < wanted.size() && i < found.size(); ++i)
        facts_.emplace(std::move(wanted[i]), std::move(found[i]));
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
