#pragma once

// Which file a path names, however it is spelt: "Z:\m\s\.", "Z:\m\\s",
// "/m/s" and a folder reached through a link all name the same folder, and
// so do "Song.mp3" and "song.mp3" on a file system that finds names without
// regard to case. Jobs are checked with these before they start, so that no
// file is written over one of the job's own sources or twice in one job.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/file_facts.h"
#include "platform/platform.h"

namespace cadenzor {

struct FileIdentity {
    // The file itself when it exists, else its nearest existing folder. Only
    // the volume where the file system's numbers cannot be trusted.
    FileId nearest;
    // Where the file system's numbers cannot be trusted: the nearest folder's
    // real path, folded as that file system finds names.
    std::string place;
    // The names below that folder, folded as its file system finds names,
    // "\" between; empty when the file exists and its number is trusted.
    std::string rest;
    // False when not even a root of the path exists; then rest holds the
    // whole path, lower-cased.
    bool anchored = false;

    bool operator==(const FileIdentity&) const = default;
};

// Identities of many paths, each folder's file system asked how it finds
// names once (by a test file made there) and the answer kept for the rest of
// one check. Where that cannot be told (a read-only folder), ASCII letters
// are folded and file numbers trusted: a needless refusal costs less than an
// overwritten source. Each path is looked at once, through the given facts
// (which a caller may share with its other checks) or facts of its own.
class FileIdentities {
public:
    explicit FileIdentities(Platform& platform) : own_(std::in_place, platform), facts_(*own_) {}
    explicit FileIdentities(FileFactsCache& facts) : facts_(facts) {}
    FileIdentities(const FileIdentities&) = delete;
    FileIdentities& operator=(const FileIdentities&) = delete;
    FileIdentity Of(const std::string& windowsPath);

private:
    // Where the names directly inside a folder are anchored: the folder
    // itself when it exists, else its nearest existing folder with the
    // names in between (as spelt), or nowhere when not even the drive exists.
    struct FolderBase {
        std::optional<FileId> id;  // the folder's own, when it exists
        std::string nearest;       // the nearest existing folder (or file), as spelt
        FileId nearestId;
        std::string between;  // the names from there down to the folder, "\" between
        bool anchored = false;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    // A path of the common plain form ("X:\name\name", no "." or doubled
    // separators), its folder looked at once for all the names in it.
    FileIdentity OfPlainPath(const std::string& path, std::size_t lastSeparator);
    const FolderBase& BaseOf(std::string_view folder);
    const NameRules& RulesOf(const std::string& folder, const FileId& id);
    // Whether file numbers name files in a folder: a property of its file
    // system, so probed once per volume (folding may differ per folder).
    bool TrustsFileIndex(const std::string& folder, const FileId& id);
    FileIdentity InFolder(const std::string& folder, const FileId& folderId, const std::string& rest);

    std::optional<FileFactsCache> own_;
    FileFactsCache& facts_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, NameRules> rules_;
    // Each volume's answer, from the first folder a probe could be made in.
    std::map<std::uint64_t, bool> volumeTrust_;
    // Each folder's real path, folded, by its spelling, where file numbers
    // are not trusted (they cannot tell folders apart there).
    std::map<std::string, std::string> places_;
    std::unordered_map<std::string, FolderBase, TextHash, std::equal_to<>> folders_;
};

// One path's identity, with a check of its own.
FileIdentity IdentityOf(Platform& platform, const std::string& windowsPath);

}  // namespace cadenzor
