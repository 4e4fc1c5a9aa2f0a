#include "jobscript/job_files.h"

#include "jobscript/build_job_script.h"
#include "jobscript/catalogue.h"
#include "jobscript/command_tables.h"
#include "jobscript/file_blocks.h"

namespace cadenzor {

namespace {

// A file the block writes and keeps, or writes and later moves or deletes.
void Writes(ItemFiles& files, std::string path) { files.writes.push_back(std::move(path)); }
void WritesForAWhile(ItemFiles& files, const std::string& path) {
    files.writes.push_back(path);
    files.temporaries.push_back(path);
}

// Every decoding row names its WAV, or leaves the program to write it beside
// its source under the same name; only verifying writes nothing.
bool DecodeWritesWav(const JobRecord& record) {
    const CommandRow* row = FindCommandRow(DecodingRows(), record);
    return row != nullptr && !row->writesNothing;
}

ItemFiles FilesOf(const JobRecord& record, const ToolEntry& codec, const JobItem& item) {
    ItemFiles files;
    files.source = item.folder + item.name;
    files.deletesSource = record.deleteSources;
    const BlockChoice choice = ChooseBlock(record, codec, item);
    const FilePaths paths = PathsOf(record, OutputExtension(codec, record.optionsLine), item, choice);
    // oggdec writes beside its source; with an output folder the move line
    // carries the WAV off to where Wav names it.
    if (MovesWavFromBesideSource(record, codec, choice)) WritesForAWhile(files, WavBesideSource(item, paths));
    switch (choice.kind) {
        case BlockKind::Encode:
        case BlockKind::LameReencode:
            Writes(files, paths.out);
            break;
        case BlockKind::SelectedDecode:
        case BlockKind::OwnDecode:
            if (DecodeWritesWav(record)) Writes(files, paths.wav);
            break;
        case BlockKind::Transcode:
            if (record.transcodeMode == TranscodeMode::Intermediate) WritesForAWhile(files, paths.wav);
            Writes(files, paths.out);
            break;
    }
    return files;
}

}  // namespace

std::vector<ItemFiles> JobFiles(const JobRecord& record) {
    if (BuildJobScript(record).Refused()) return {};
    return JobFilesOfAccepted(record);
}

std::vector<ItemFiles> JobFilesOfAccepted(const JobRecord& record) {
    std::vector<ItemFiles> report;
    const ToolEntry* codec = FindByCodecName(record.codecName);
    if (codec == nullptr || codec->role == ToolRole::Tagger || codec->role == ToolRole::GainTool) return report;
    report.reserve(record.items.size());
    for (const JobItem& item : record.items) report.push_back(FilesOf(record, *codec, item));
    return report;
}

}  // namespace cadenzor
