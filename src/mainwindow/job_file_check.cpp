#include "mainwindow/job_file_check.h"

#include <functional>
#include <unordered_map>

#include "base/text_helpers.h"
#include "jobscript/command_template.h"
#include "jobscript/job_files.h"
#include "platform/display_path.h"
#include "platform/file_identity.h"

namespace cadenzor {

namespace {

// Hashed, not ordered: a library's outputs share long folder prefixes, which
// an ordered map would compare over and over.
struct IdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        std::size_t hash = std::hash<std::string>()(identity.rest);
        for (const std::size_t part : {std::hash<std::string>()(identity.place),
                                       std::hash<std::uint64_t>()(identity.nearest.volume),
                                       std::hash<std::uint64_t>()(identity.nearest.index),
                                       std::size_t(identity.anchored)})
            hash ^= part + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
        return hash;
    }
};

// Which item first names a file, and how.
struct Naming {
    std::size_t item = 0;
    const std::string* path = nullptr;
};

using IdentityMap = std::unordered_map<FileIdentity, Naming, IdentityHash>;

Refusal Warn(std::string message) { return {std::move(message), MessageIcon::Warning}; }

Refusal OverwritesSource(const std::string& written, const std::string& source) {
    return Warn("The job would write \"" + DisplayPath(written) + "\" over the listed file \"" +
                DisplayPath(source) + "\", so it was not started. Please choose another output folder.");
}

Refusal WrittenTwice(const std::string& first, const std::string& second, const std::string& written) {
    return Warn("The listed files \"" + DisplayPath(first) + "\" and \"" + DisplayPath(second) +
                "\" would both be written to \"" + DisplayPath(written) +
                "\", so the job was not started. Please convert them in separate jobs.");
}

Refusal ListedTwice(const std::string& source) {
    return Warn("The file \"" + DisplayPath(source) +
                "\" is listed twice, so the job was not started. Please remove one of them from the list.");
}

Refusal NotARegularFile(const std::string& source) {
    return Warn("The listed file \"" + DisplayPath(source) +
                "\" is a named pipe (FIFO), a socket or a device rather than a regular file, and reading it could "
                "wait until another program writes to it, so the job was not started. Please remove it from the "
                "list.");
}

Refusal TemporaryExists(const std::string& path) {
    return Warn("The file \"" + DisplayPath(path) +
                "\" already exists. The job would overwrite it and then move or delete it, so it was not "
                "started. Please move that file out of the way first.");
}

Refusal NotAFolder(const std::string& path) {
    // Quoted() appends: a literal put before a temporary string draws GCC
    // 12's false -Wrestrict warning.
    return Warn(Quoted(DisplayPath(path)) +
                " is a file, not a folder, so the job was not started. Please choose another output folder.");
}

// The path without its last name and the separators before it; empty at a
// root ("Z:\", "\") or a bare name.
std::string ParentOf(const std::string& pathText) {
    const std::string path = WithoutTrailingSeparators(pathText);
    const std::size_t last = path.find_last_of("\\/");
    if (last == std::string::npos || last == 0 || (last == 2 && path[1] == ':')) return {};
    return path.substr(0, last);
}

// The nearest existing part of a folder the job needs when that is not a
// folder: the job could not make the folder, and a program told to move a
// file into it would move it over that file instead.
std::optional<std::string> FileInTheWay(FileFactsCache& facts, const std::string& folder) {
    for (std::string path = WithoutTrailingSeparators(folder); !path.empty(); path = ParentOf(path))
        if (const std::optional<FileFacts>& found = facts.Of(path))
            return found->folder ? std::nullopt : std::optional(path);
    return std::nullopt;
}

std::optional<Refusal> CheckFolders(FileFactsCache& facts, const JobRecord& record,
                                    const std::vector<ItemFiles>& items) {
    if (MakesOutputFolder(record))
        if (const auto file = FileInTheWay(facts, record.folderText)) return NotAFolder(*file);
    // A library's outputs come folder by folder: each folder is asked after once.
    std::string previous;
    for (const ItemFiles& item : items) {
        for (const std::string& path : item.writes) {
            std::string folder = ParentOf(path);
            if (folder == previous) continue;
            if (const auto file = FileInTheWay(facts, folder)) return NotAFolder(*file);
            previous = std::move(folder);
        }
    }
    return std::nullopt;
}

}  // namespace

bool MakesOutputFolder(const JobRecord& record) {
    return record.folderEnabled && !record.inputBoxShown && !record.folderText.empty();
}

std::optional<Refusal> CheckJobFiles(FileFactsCache& facts, const JobRecord& record,
                                     const std::vector<ItemFiles>& items) {
    if (auto refusal = CheckFolders(facts, record, items)) return refusal;
    // Every source and its folder, and every output and temporary whose
    // folder is there, looked at in one go, which the platform may spread
    // over its cores.
    std::vector<std::string> paths;
    std::string sourceFolder;
    for (const ItemFiles& item : items) {
        if (std::string folder = ParentOf(item.source); folder != sourceFolder) {
            paths.push_back(folder);
            sourceFolder = std::move(folder);
        }
        paths.push_back(item.source);
        paths.insert(paths.end(), item.writes.begin(), item.writes.end());
        paths.insert(paths.end(), item.temporaries.begin(), item.temporaries.end());
    }
    facts.LookAt(paths);
    // Before anything opens a source: Go's own checks read some of them.
    for (const ItemFiles& item : items)
        if (const std::optional<FileFacts>& source = facts.Of(item.source); source && source->special)
            return NotARegularFile(item.source);

    FileIdentities identities(facts);
    IdentityMap sources;
    sources.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!sources.try_emplace(identities.Of(items[i].source), Naming{i, &items[i].source}).second)
            return ListedTwice(items[i].source);

    IdentityMap written;
    written.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (const std::string& path : items[i].writes) {
            const FileIdentity identity = identities.Of(path);
            if (const auto source = sources.find(identity); source != sources.end())
                return OverwritesSource(path, *source->second.path);
            const auto [earlier, added] = written.try_emplace(identity, Naming{i, &path});
            if (!added && earlier->second.item != i)
                return WrittenTwice(items[earlier->second.item].source, items[i].source, path);
        }
        for (const std::string& path : items[i].temporaries)
            if (facts.Of(path)) return TemporaryExists(path);
    }
    return std::nullopt;
}

}  // namespace cadenzor
