// The encoder's side of transcoding a compressed source, through a pipe or
// through an intermediate WAV file, and the programs that cannot read a pipe.

#include <algorithm>

#include "jobscript/command_tables.h"

namespace cadenzor {

namespace {

// An empty pipe part means the program has no usable standard input; rows
// with extensions come before the general row of the same codec.
// clang-format off
constexpr TranscodeRow kTranscoding[] = {
    {"BladeEnc",              {},                            "{Prog}{Opts}STDIN {Out}",        "{Prog}{Opts}{Wav} {Out}"},
    {"FAAC",                  {},                            "{Prog}{Opts}- -o {Out}",         "{Prog}{Opts}{Wav} -o {Out}"},
    {"Fraunhofer Fastenc",    {},                            "",                               "{Prog}{Wav} {Out} {Opts}"},
    {"Fraunhofer MP3Enc 3.1", {},                            "{Prog}-sti {Opts} -of {Out}",    "{Prog}{Opts}-if {Wav} -of {Out}"},
    {"Gogo-no-coda",          {},                            "{Prog}{Opts}stdin {Out}",        "{Prog}{Opts}{Wav} {Out}"},
    {"LAME",                  {"mpc", "mp+"},                "{Prog}-t {Opts}- {Out}",         "{Prog}{Opts}{Wav} {Out}"},
    {"LAME",                  {},                            "{Prog}{Opts}- {Out}",            "{Prog}{Opts}{Wav} {Out}"},
    {"MusePack encoder",      {},                            "{Prog}{Opts}- {Out}",            "{Prog}{Opts}{Wav} {Out}"},
    {"NEncode",               {},                            "",                               "echo Encoding {Wav}:\n{Prog}{Wav} {Out}\necho."},
    {"Ogg Vorbis encoder",    {"mp3", "mp2", "mpc", "mp+"},  "{Prog}-r {Opts}- -o {Out}",      "{Prog}{Opts}{Wav} -o {Out}"},
    // oggenc reads FLAC itself but does not decode Ogg Vorbis: Ogg sources
    // go through oggdec like any other.
    {"Ogg Vorbis encoder",    {"flac"},                      "{Prog}{Opts}{Src} -o {Out}",     "{Prog}{Opts}{Wav} -o {Out}", true},
    {"Ogg Vorbis encoder",    {},                            "{Prog}{Opts}- -o {Out}",         "{Prog}{Opts}{Wav} -o {Out}"},
    {"OptimFrog DualStream",  {},                            "{Prog}{Opts}- --output {Out}",   "{Prog}{Opts}{Wav} --output {Out}"},
    {"Psytel aacenc",         {},                            "",                               "{Prog}{Opts}-if {Wav} -of {Out}"},
    {"Psytel fastenc",        {},                            "",                               "{Prog}{Opts}-if {Wav} -of {Out}"},
    {"QuickTime",             {},                            "",                               "{Prog}{Wav} {Out}"},
    {"Speex encoder",         {},                            "{Prog}{Opts}- {Out}",            "{Prog}{Opts}{Wav} {Out}"},
    {"TooLAME",               {},                            "",                               "{Prog}{Opts}{Wav} {Out}"},
    {"FLAC",                  {},                            "{Prog}{Opts}-o {Out} -",         "{Prog}{Opts}-o {Out} {Wav}"},
    {"LA",                    {},                            "",                               "{Prog}{Opts}{Wav} {Out}"},
    {"LPAC",                  {},                            "{Prog}{Opts}- {Out}",            "{Prog}{Opts}{Wav} {Out}"},
    {"Monkey's Audio",        {},                            "{Prog}- {Out} {Opts}",           "{Prog}{Wav} {Out} {Opts}"},
    {"OptimFrog",             {},                            "{Prog}{Opts}- --output {Out}",   "{Prog}{Opts}{Wav} --output {Out}"},
    {"Shorten",               {},                            "{Prog}{Opts}- {Out}",            "{Prog}{Opts}{Wav} {Out}"},
    {"TTA",                   {},                            "",                               "{Prog}{Opts}{Wav} -o {Out}"},
    {"WavPack encoder",       {},                            "{Prog}{Opts}- {Out}",            "{Prog}{Opts}{Wav} {Out}"},
    // opusenc, like oggenc, reads FLAC with its tags and pictures itself.
    {"Opus encoder",          {"flac"},                      "{Prog}{Opts}{Src} {Out}",        "{Prog}{Opts}{Wav} {Out}", true},
    {"Opus encoder",          {},                            "{Prog}{Opts}- {Out}",            "{Prog}{Opts}{Wav} {Out}"},
};

// Pairs a codec name with the message shown when that codec is asked to transcode on-the-fly.
// PipeRefusal compares the name whole and case by case.
struct PipeRefusalRow {
    std::string_view codec;
    std::string_view message;
};

// Lists the same eight codecs whose pipe command in kTranscoding is empty, so every codec without
// a pipe line also has a refusal to show.
constexpr PipeRefusalRow kPipeRefusals[] = {
    {"Fraunhofer Fastenc", "Fraunhofer Fastenc doesn't have a stdin and therefore can't be used for transcoding on-the-fly."},
    {"NEncode",            "NEncode doesn't have a stdin and therefore can't be used for transcoding on-the-fly."},
    {"Psytel aacenc",      "Psytel encoders don't have a stdin and therefore can't be used for transcoding on-the-fly."},
    {"Psytel fastenc",     "Psytel encoders don't have a stdin and therefore can't be used for transcoding on-the-fly."},
    {"QuickTime",          "Qutibacoas doesn't have a stdin and therefore can't be used for transcoding on-the-fly."},
    {"TooLAME",            "TooLAME doesn't have a stdin and therefore can't be used for transcoding on-the-fly."},
    {"LA",                 "The LA encoder doesn't have a working stdin and therefore can't be used for transcoding on-the-fly."},
    {"TTA",                "The TTA codec doesn't have stdin and therefore can't be used for transcoding on-the-fly."},
};

// Pipes that no rewrite of the command lines makes work with Debian's
// programs: they would end with exit code 0 and a file of noise or of a few
// milliseconds.
struct PosixPipeRefusalRow {
    // The source extensions the row refuses, matched exactly. Slots left unset stay empty views.
    std::array<std::string_view, 3> sources;
    std::string_view codec;  // empty: every codec
    // Shown as it stands. It holds its own CR LF to break the text onto a second line.
    std::string_view message;
};

// Scanned in order, and the first match wins. An "spx" source is refused for every codec by the
// first row. An "aac", "mp4" or "m4a" source is refused only when the codec is exactly "Speex
// encoder". An AAC source going to LAME matches neither row and gets no message.
constexpr PosixPipeRefusalRow kPosixPipeRefusals[] = {
    {{"spx"},               "",              "Speex files can't be transcoded on-the-fly here: Debian's speexdec writes raw samples to a pipe.\r\nPlease use intermediate wav files."},
    {{"aac", "mp4", "m4a"}, "Speex encoder", "AAC files can't be transcoded to Speex on-the-fly here: speexenc misreads what faad writes to a pipe.\r\nPlease use intermediate wav files."},
};
// clang-format on

bool AppliesTo(const TranscodeRow& row, std::string_view extension) {
    // A row whose first extension is empty is its codec's general row and takes any source
    // extension.
    if (row.extensions.front().empty()) return true;
    // Otherwise the extension must equal a listed one exactly, so "MPC" does not select a row
    // listing "mpc".
    return std::ranges::find(row.extensions, extension) != row.extensions.end();
}

}  // namespace

// Returns the first row, in table order, that has this codec and applies to the extension, or
// nullptr when none does. Because the extension rows come first, "LAME" with "mp+" gives the "-t"
// row and "LAME" with "wav" falls through to the general row. "Ogg Vorbis encoder" with "flac"
// gives the row that reads {Src} itself. The pointer is into a table of static storage duration.
const TranscodeRow* FindTranscodeRow(std::string_view codec, std::string_view extension) {
    const auto it = std::ranges::find_if(kTranscoding, [&](const TranscodeRow& row) {
        return row.codec == codec && AppliesTo(row, extension);
    });
    return it == std::end(kTranscoding) ? nullptr : &*it;
}

// Returns the message of the first row that names this source extension and either names this
// codec or names none. It returns an empty view when no row matches, and then the pipe is not
// refused on these grounds.
std::string_view PosixPipeRefusal(std::string_view codec, std::string_view extension) {
    const auto it = std::ranges::find_if(kPosixPipeRefusals, [&](const PosixPipeRefusalRow& row) {
        return (row.codec.empty() || row.codec == codec) && std::ranges::find(row.sources, extension) != row.sources.end();
    });
    return it == std::end(kPosixPipeRefusals) ? std::string_view() : it->message;
}

// Looks the codec up by exact name through the row's codec member. An empty result means no
// refusal is listed for it.
std::string_view PipeRefusal(std::string_view codec) {
    const auto it = std::ranges::find(kPipeRefusals, codec, &PipeRefusalRow::codec);
    return it == std::end(kPipeRefusals) ? std::string_view() : it->message;
}

}  // namespace cadenzor
