#include "mainwindow/output_folders.h"

#include <unordered_set>

#include "base/text_helpers.h"
#include "jobscript/job_files.h"
#include "mainwindow/cover_images.h"
#include "mainwindow/job_file_check.h"
#include "platform/display_path.h"
#include "platform/file_helpers.h"

namespace cadenzor {

namespace {

bool IsCoverImage(const FoundEntry& entry) {
    return !entry.directory && !entry.special && IsCoverImageName(entry.name);
}

// From the facts the start checks gathered, spelt as they asked (without
// the trailing separator): a folder that did not exist then, and was made
// since, is not the source folder.
bool SameFolder(FileFactsCache& facts, const std::string& a, const std::string& b) {
    const std::optional<FileId> first = facts.ExistingFileId(WithoutTrailingSeparators(a));
    return first && first == facts.ExistingFileId(WithoutTrailingSeparators(b));
}

// A cover that cannot be copied (or may not be: see CopyCompanionFile)
// leaves the job as it is: the audio is what was asked for.
void CopyCoverImages(FileFactsCache& facts, const JobItem& item, const std::string& outputFolder) {
    const std::string& sourceFolder = item.folder;
    if (SameFolder(facts, sourceFolder, outputFolder)) return;
    Platform& platform = facts.platform();
    const std::optional<std::vector<FoundEntry>> entries = platform.ReadFolder(sourceFolder);
    if (!entries) return;
    for (const FoundEntry& entry : *entries) {
        if (!IsCoverImage(entry) || platform.ExistingFileId(outputFolder + entry.name)) continue;
        const std::string name = entry.name;
        platform.CopyCompanionFile(sourceFolder + name, outputFolder + name, DroppedFolderOf(item));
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
        CopyCoverImages(facts, item, folder);
    }
    return std::nullopt;
}

}  // namespace cadenzor
