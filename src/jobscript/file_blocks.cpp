/*
 * Decides, for each listed file, which kind of block the job script writes and which paths that
 * block names. ChooseBlock classifies the source's lower-cased extension and tries a fixed order
 * of cases. It returns either a refusal or a block kind, together with whether the tagging step
 * follows. PathsOf builds the output and WAV paths from that choice's base name.
 * MovesWavFromBesideSource and WavBesideSource tell whether a WAV must be moved into the output
 * folder, and where it is moved from.
 */
#include "jobscript/file_blocks.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "jobscript/job_files.h"

namespace cadenzor {

namespace {

Refusal NoPipeFrom(const ToolEntry& decoder) {
    return Inform("The " + std::string(decoder.codecName) +
                  " codec can't be used for transcoding on-the-fly.  \r\nPlease use intermediate wav files.");
}

}  // namespace

BlockChoice ChooseBlock(const JobRecord& record, const ToolEntry& codec, const JobItem& item) {
    BlockChoice choice;
    const NameParts name = SplitFileName(item.name);
    choice.baseName = name.base;
    choice.extension = LowerAscii(std::string(name.extension));
    const std::string& ext = choice.extension;
    const SourceClass source = ClassifyExtension(ext);
    const bool decoder = codec.role == ToolRole::Decoder;
    // A WAV-like source is encoded directly, so kind stays Encode and tagging is set. When a
    // decoder is selected, the refusal stops the block instead.
    if (source.kind == SourceKind::WavLike) {
        if (decoder) choice.refusal = Inform("Sorry, but a decoder can't process wave files.");
        choice.tagging = true;
        return choice;
    }
    if (source.kind == SourceKind::Unknown) {
        choice.refusal = Warn("File(s) on the list have an unknown file extension!");
        return choice;
    }
    choice.sourceDecoder = source.decoder;
    // A source decoder that cannot write to a pipe refuses the pipe unless it
    // is the selected codec, which decodes its own file. A job with neither
    // transcoding option selected is composed in pipe form, so it is refused
    // the same way.
    const bool pipeForm = record.pipeSelected || record.transcodeMode == TranscodeMode::Pipe;
    // In pipe form, a source whose decoder cannot write to standard output is refused. The
    // exception is when the selected codec is that same decoder, which then decodes its own file.
    if (!source.decoder->pipeWriter && pipeForm && source.decoder != &codec) {
        choice.refusal = NoPipeFrom(*source.decoder);
        return choice;
    }
    if (decoder) {
        choice.kind = BlockKind::SelectedDecode;
        choice.tagging = codec.tagsConverted;
        return choice;
    }
    // The codec's decodes array holds lower-case extensions without dots, matching ext. Unused
    // slots are empty views.
    const bool ownExtension = std::ranges::find(codec.decodes, ext) != codec.decodes.end();
    if (codec.role == ToolRole::TwoWay && ownExtension) {
        choice.kind = BlockKind::OwnDecode;
        return choice;
    }
    // For example, an encoder whose ownFileDecodeOptions is "--decode", given exactly that options
    // line on one of its own files, decodes the file and skips tagging. Any other options line
    // re-encodes the file and tags it.
    if (!codec.ownFileDecodeOptions.empty() && ownExtension) {
        const bool decode = record.optionsLine == codec.ownFileDecodeOptions;
        choice.kind = decode ? BlockKind::OwnDecode : BlockKind::LameReencode;
        choice.tagging = !decode;
        return choice;
    }
    // outputExtension carries its dot, so one is prefixed to ext; for example, source "ogg" is
    // compared with ".ogg".
    if (!codec.ownOutputRefusal.empty() && "." + ext == codec.outputExtension) {
        choice.refusal = Inform(std::string(codec.ownOutputRefusal));
        return choice;
    }
    choice.kind = BlockKind::Transcode;
    choice.tagging = codec.tagsConverted;
    return choice;
}

std::string OutputFolderOf(const JobRecord& record, const JobItem& item) {
    // With no output folder the file stays beside its source. Otherwise the item's relative folder
    // is appended to the folder text by plain concatenation, so any separators must already be
    // part of the two strings.
    return record.folderText.empty() ? item.folder : record.folderText + item.relativeFolder;
}

FilePaths PathsOf(const JobRecord& record, std::string_view outputExtension, const JobItem& item,
                  const BlockChoice& choice) {
    FilePaths paths;
    paths.target = OutputFolderOf(record, item);
    paths.base = choice.baseName;
    paths.out.append(paths.target).append(paths.base).append(outputExtension);
    paths.wav.append(paths.target).append(paths.base).append(".wav");
    return paths;
}

// This path uses the source's own folder rather than paths.target.
std::string WavBesideSource(const JobItem& item, const FilePaths& paths) { return item.folder + paths.base + ".wav"; }

bool MovesWavFromBesideSource(const JobRecord& record, const ToolEntry& codec, const BlockChoice& choice) {
    // Without an output folder the WAV already sits beside its source, so nothing is moved. A
    // selected decoder depends on its own flag. A transcoded source depends on its decoder's flag,
    // and only in intermediate mode, where that decoder writes a WAV file.
    if (record.folderText.empty()) return false;
    if (choice.kind == BlockKind::SelectedDecode) return codec.writesBesideSource;
    return choice.kind == BlockKind::Transcode && choice.sourceDecoder->writesBesideSource &&
           record.transcodeMode == TranscodeMode::Intermediate;
}

}  // namespace cadenzor
