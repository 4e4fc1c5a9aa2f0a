#pragma once

// The per-program command lines, as tables of templates (see
// command_template.h). Each table is walked by one short function in the
// job script builder.

#include <array>
#include <span>
#include <string_view>

#include "jobscript/job_record.h"

namespace cadenzor {

// A program's lines, with or without an output folder.
struct CommandRow {
    std::string_view codec;
    std::string_view withFolder;
    std::string_view withoutFolder = {};   // empty: the same as withFolder
    const char* optionsExactly = nullptr;  // the row applies only to this exact options line
    bool writesNothing = false;            // the program only checks its source
};

// Encoding a WAV-like source.
std::span<const CommandRow> EncodingRows();
// The selected decoder on any compressed source, and the two-way codecs
// (and LAME with "--decode") on their own files.
std::span<const CommandRow> DecodingRows();

// The row for the record's codec and options line, or null.
const CommandRow* FindCommandRow(std::span<const CommandRow> rows, const JobRecord& record);
// The row's template for the record's output folder.
std::string_view TemplateFor(const CommandRow& row, const JobRecord& record);

// A compressed source decoded for transcoding.
struct SourceDecodeRow {
    std::array<std::string_view, 3> extensions;
    std::string_view codec;       // empty: any codec
    std::string_view pipeDecode;  // to standard output, no line end; empty: cannot pipe
    std::string_view wavDecode;   // to the WAV file
};
const SourceDecodeRow* FindSourceDecodeRow(std::string_view extension, std::string_view codec);

// The encoder's side of transcoding.
struct TranscodeRow {
    std::string_view codec;
    std::array<std::string_view, 4> extensions;  // empty: any source extension
    std::string_view pipePart;                   // after " | "; empty: the pipe is refused
    std::string_view intermediateLine;
    bool readsSourceDirectly = false;  // in pipe mode: one line, no decoder, no tagging
};
const TranscodeRow* FindTranscodeRow(std::string_view codec, std::string_view extension);
// Why a codec cannot read a pipe; empty when it can.
std::string_view PipeRefusal(std::string_view codec);
// Why a source cannot be piped into a codec with Debian's programs; empty
// when it can.
std::string_view PosixPipeRefusal(std::string_view codec, std::string_view extension);

}  // namespace cadenzor
