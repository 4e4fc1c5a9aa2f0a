#include "mainwindow/output_folders.h"

#include <string_view>
#include <unordered_set>

#include "base/text_helpers.h"
#include "jobscript/job_files.h"
#include "mainwindow/job_file_check.h"
#include "platform/display_path.h"
#include "platform/file_helpers.h"

namespace cadenzor {

namespace {

constexpr std::string_view kCoverNames[] = {"cover.jpg", "folder.jpg", "front.jpg",
                                            "cover.png", "folder.png", "front.png"};

bool IsCoverImage(const FoundEntry& entry) {
    if (entry.directory) return false;
    const std::string name = LowerAscii(entry.name);
    for (std::string_view cover : kCoverNames)
        if (name == cover) return true;
    return false;
}

// From the facts the start checks gathered, spelt as they asked (without
// the trailing separator): a folder that did not exist then, and was made
// since, is not the source folder.
bool SameFolder(FileFactsCache& facts, const std::string& a, const std::string& b) {
    const std::optional<FileId> first = facts.ExistingFileId(WithoutTrailingSeparators(a));
    return first && first == facts.ExistingFileId(WithoutTrailingSeparators(b));
}

// A cover that cannot be copied leaves the job as it is: the audio is
// what was asked for.
void CopyCoverImages(FileFactsCache& facts, const std::string& sourceFolder, const std::string& outputFolder) {
    if (SameFolder(facts, sourceFolder, outputFolder)) return;
    Platform& platform = facts.platform();
    const std::optional<std::vector<FoundEntry>> entries = platform.ReadFolder(sourceFolder);
    if (!entries) return;
    for (const FoundEntry& entry : *entries) {
        if (!IsCoverImage(entry) || platform.ExistingFileId(outputFolder + entry.name)) continue;
        if (const std::optional<std::string> image = platform.ReadFile(sourceFolder + entry.name))
            platform.WriteFile(outputFolder + entry.name, *image, false);
    }
}

Refusal CannotMake(const std::string& folder) {
    return {"The folder \"" + DisplayPath(folder) + "\" could not be made, so the job was not started.",
            MessageIcon::Warning};
}

}  // namespace

std::optional<Refusal> MakeOutputFolders(FileFactsCache& facts, const JobRecord& record) {
    if (!MakesOutputFolder(record)) return std::nullopt;
    Platform& platform = facts.platform();
    if (!MakeFolders(platform, record.folderText)) return CannotMake(record.folderText);
    // Hashed, and the item before asked first: a library's items come album
    // by album, and its folders share long prefixes.
    std::unordered_set<std::string> made;
    const JobItem* previous = nullptr;
    for (const JobItem& item : record.items) {
        if (previous && previous->relativeFolder == item.relativeFolder && previous->folder == item.folder) continue;
        previous = &item;
        std::string folder = OutputFolderOf(record, item);
        if (!made.insert(folder).second) continue;
        if (!MakeFolders(platform, folder)) return CannotMake(folder);
        CopyCoverImages(facts, item.folder, folder);
    }
    return std::nullopt;
}

}  // namespace cadenzor
