// Encoding WAV-like sources: each program's order of options, input and output.

#include <algorithm>

#include "jobscript/command_tables.h"

namespace cadenzor {

namespace {

// clang-format off
constexpr CommandRow kEncoding[] = {
    {"BladeEnc",              "{Prog}{Opts}{Src} {Out}"},
    {"FAAC",                  "{Prog}{Opts}{Src} -o {Out}"},
    {"Fraunhofer Fastenc",    "{Prog}{Src} {Out} {Opts}"},
    {"Fraunhofer MP3Enc 3.1", "{Prog}{Opts}-if {Src} -of {Out}"},
    {"Gogo-no-coda",          "{Prog}{Opts}{Src} {Out}"},
    {"LAME",                  "{Prog}{Opts}{Src} {Out}"},
    {"MusePack encoder",      "{Prog}{Opts}{Src} {Out}"},
    {"NEncode",               "echo Encoding \"{Name}\":\n{Prog}{Src} {Out}\necho."},
    {"Ogg Vorbis encoder",    "{Prog}{Opts}{Src} -o {Out}"},
    {"OptimFrog DualStream",  "{Prog}{Opts}{Src} --output {Out}", "{Prog}{Opts}{Src}"},
    {"Psytel aacenc",         "{Prog}{Opts}-if {Src} -of {Out}"},
    {"Psytel fastenc",        "{Prog}{Opts}-if {Src} -of {Out}"},
    {"QuickTime",             "{Prog}{Src} {Out}"},
    {"Speex encoder",         "{Prog}{Opts}{Src} {Out}"},
    {"TooLAME",               "{Prog}{Opts}{Src} {Out}"},
    {"FLAC",                  "{Prog}{Opts}-o {Out} {Src}", "{Prog}{Opts}{Src}"},
    {"LA",                    "{Prog}{Opts}{Src} {Out}", "{Prog}{Opts}{Src}"},
    {"LPAC",                  "{Prog}{Opts}{Src} {Out}", "{Prog}{Opts}{Src}"},
    {"Monkey's Audio",        "echo Compressing \"{Name}\":\n{Prog}{Src} {Out} {Opts}"},
    {"OptimFrog",             "{Prog}{Opts}{Src} --output {Out}", "{Prog}{Opts}{Src}"},
    {"Shorten",               "echo Compressing \"{Name}\"...\n{Prog}{Opts}{Src} {Out}"},
    {"TTA",                   "{Prog}{Opts}{Src} -o {Out}"},
    {"WavPack encoder",       "{Prog}{Opts}{Src} {Out}", "{Prog}{Opts}{Src}"},
    {"Opus encoder",          "{Prog}{Opts}{Src} {Out}"},
};
// clang-format on

}  // namespace

// Every encoding row leaves optionsExactly null, so each codec name matches exactly one row
// whatever its options line. The rows that have a withoutFolder template put no output path on the
// line when no output folder is set.
std::span<const CommandRow> EncodingRows() { return kEncoding; }

// The codec name must match exactly, case included. A row that has optionsExactly also needs the
// whole options line to equal that text. Because the first match wins, such a row must sit before
// the general row of the same codec. For example, "Monkey's Audio" with "-v" gets the verifying
// decode row, while "Monkey's Audio" with "-d" gets the decompressing one.
const CommandRow* FindCommandRow(std::span<const CommandRow> rows, const JobRecord& record) {
    const auto it = std::ranges::find_if(rows, [&](const CommandRow& row) {
        return row.codec == record.codecName &&
               (row.optionsExactly == nullptr || record.optionsLine == row.optionsExactly);
    });
    return it == rows.end() ? nullptr : &*it;
}

std::string_view TemplateFor(const CommandRow& row, const JobRecord& record) {
    // For example, FLAC with empty folder text uses "{Prog}{Opts}{Src}". TTA has no withoutFolder
    // template, so it uses its single template whether or not a folder is set.
    return record.folderText.empty() && !row.withoutFolder.empty() ? row.withoutFolder : row.withFolder;
}

}  // namespace cadenzor
