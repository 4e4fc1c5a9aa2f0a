#pragma once

// What one listed file's block does: which kind of lines it gets and which
// files they name. Shared by the script builder and the file report, so that
// the two can never disagree. Internal to the job script library.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobscript/catalogue.h"
#include "jobscript/job_record.h"

namespace cadenzor {

// A refusal, with the paths its message names between double quotes.
inline Refusal Inform(std::string message, std::vector<std::string> paths = {}) {
    return {std::move(message), MessageIcon::Information, std::move(paths)};
}
inline Refusal Warn(std::string message, std::vector<std::string> paths = {}) {
    return {std::move(message), MessageIcon::Warning, std::move(paths)};
}

enum class BlockKind { Encode, SelectedDecode, OwnDecode, LameReencode, Transcode };

struct BlockChoice {
    std::optional<Refusal> refusal;
    BlockKind kind = BlockKind::Encode;
    bool tagging = false;
    std::string extension;      // of the source, in lower case
    std::string_view baseName;  // the source's name without its extension
    const ToolEntry* sourceDecoder = nullptr;  // of a compressed source
};

// Which lines one listed file gets; the first matching case wins.
BlockChoice ChooseBlock(const JobRecord& record, const ToolEntry& codec, const JobItem& item);

// The raw (unquoted, unescaped) paths of one file block.
struct FilePaths {
    std::string target;       // the item's output folder, or the source's own
    std::string base;         // the source's name without its extension
    std::string out;
    std::string wav;
};

// The item's name is taken apart once, by ChooseBlock; choice is its result.
FilePaths PathsOf(const JobRecord& record, std::string_view outputExtension, const JobItem& item,
                  const BlockChoice& choice);

// Where such a decoder writes its WAV file before the move line brings it over.
std::string WavBesideSource(const JobItem& item, const FilePaths& paths);

// Whether the block carries a move line: a decoder that writes beside its
// source leaves the WAV there, so with an output folder it is moved over.
bool MovesWavFromBesideSource(const JobRecord& record, const ToolEntry& codec, const BlockChoice& choice);

}  // namespace cadenzor
