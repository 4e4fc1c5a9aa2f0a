#include "mainwindow/job_file_check.h"

#include <map>
#include <tuple>

#include "jobscript/job_files.h"
#include "platform/file_identity.h"

namespace cadenzor {

namespace {

struct IdentityOrder {
    bool operator()(const FileIdentity& a, const FileIdentity& b) const {
        return std::tie(a.nearest.volume, a.nearest.index, a.anchored, a.rest) <
               std::tie(b.nearest.volume, b.nearest.index, b.anchored, b.rest);
    }
};

// Which item first names a file, and how.
struct Naming {
    std::size_t item = 0;
    const std::string* path = nullptr;
};

using IdentityMap = std::map<FileIdentity, Naming, IdentityOrder>;

Refusal Warn(std::string message) { return {std::move(message), MessageIcon::Warning}; }

Refusal OverwritesSource(const std::string& written, const std::string& source) {
    return Warn("The job would write \"" + written + "\" over the listed file \"" + source +
                "\", so it was not started. Please choose another output folder.");
}

Refusal WrittenTwice(const std::string& first, const std::string& second, const std::string& written) {
    return Warn("The listed files \"" + first + "\" and \"" + second + "\" would both be written to \"" +
                written + "\", so the job was not started. Please convert them in separate jobs.");
}

Refusal TemporaryExists(const std::string& path) {
    return Warn("The file \"" + path +
                "\" already exists. The job would overwrite it and then move or delete it, so it was not "
                "started. Please move that file out of the way first.");
}

}  // namespace

std::optional<Refusal> CheckJobFiles(Platform& platform, const JobRecord& record) {
    const std::vector<ItemFiles> items = JobFiles(record);
    IdentityMap sources;
    for (std::size_t i = 0; i < items.size(); ++i)
        sources.try_emplace(IdentityOf(platform, items[i].source), Naming{i, &items[i].source});

    IdentityMap written;
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (const std::string& path : items[i].writes) {
            const FileIdentity identity = IdentityOf(platform, path);
            if (const auto source = sources.find(identity); source != sources.end())
                return OverwritesSource(path, *source->second.path);
            const auto [earlier, added] = written.try_emplace(identity, Naming{i, &path});
            if (!added && earlier->second.item != i)
                return WrittenTwice(items[earlier->second.item].source, items[i].source, path);
        }
        for (const std::string& path : items[i].temporaries)
            if (platform.ExistingFileId(path)) return TemporaryExists(path);
    }
    return std::nullopt;
}

}  // namespace cadenzor
