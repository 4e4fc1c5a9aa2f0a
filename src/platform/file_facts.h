#pragma once

// The facts of the paths one check asks about, each path looked at once:
// Go's start checks ask after the same folder for every file in it, and
// after each source and output in more than one check. Kept for the span of
// one check only; the file system is not watched.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace cadenzor {

class FileFactsCache {
public:
    explicit FileFactsCache(Platform& platform) : platform_(platform) {}
    FileFactsCache(const FileFactsCache&) = delete;
    FileFactsCache& operator=(const FileFactsCache&) = delete;

    Platform& platform() const { return platform_; }
    // The platform's FactsOf the path, asked the first time only, and not at
    // all when its folder was found missing. Paths are taken as spelt:
    // callers name a folder the same way each time, without a trailing
    // separator.
    const std::optional<FileFacts>& Of(const std::string& path);
    // Looks at every path not looked at yet (nor below a folder found
    // missing) in one call to the platform, which may take several at once.
    void LookAt(const std::vector<std::string>& paths);
    std::optional<FileId> ExistingFileId(const std::string& path);
    bool IsFolder(const std::string& path);

private:
    // Its folder was looked at and is not there (or is a file).
    bool InMissingFolder(std::string_view path) const;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    Platform& platform_;
    std::unordered_map<std::string, std::optional<FileFacts>, TextHash, std::equal_to<>> facts_;
};

}  // namespace cadenzor
