// Decoding compressed sources: by the selected decoder, by a two-way codec on
// its own files, and by each extension's source decoder during transcoding.

#include <algorithm>

#include "jobscript/command_tables.h"

namespace cadenzor {

namespace {

// clang-format off
constexpr CommandRow kDecoding[] = {
    // The selected decoder, on any compressed source.
    {"FAAD",               "{Q:faad} -o {Wav} {Opts}{Src}", "{Prog}{Opts}{Src}"},
    {"MAD",                "echo Decoding \"{Name}\":\n{Q:madplay} -o wave:{Wav} {Opts}{Src}"},
    {"Mpadec",             "{Prog}{Opts}{Src} {Wav}"},
    {"MusePack decoder",   "{Prog}{Opts}{Src} {Wav}"},
    {"Ogg Vorbis decoder", "{Prog}{Opts}{Src}{MoveLine}"},
    {"Speex decoder",      "{Prog}{Opts}{Src} {Wav}"},
    {"WavPack decoder",    "{Prog}{Opts}{Src} {Wav}", "{Prog}{Opts}{Src}"},
    {"Opus decoder",       "{Prog}{Opts}{Src} {Wav}"},
    // The two-way codecs and LAME, on their own files.
    {"FLAC",                 "{Prog}{Opts}-o {Wav} {Src}", "{Prog}{Opts}{Src}"},
    {"LA",                   "{Prog}{Opts}{Src} {Wav}", "{Prog}{Opts}{Src}"},
    {"LPAC",                 "{Prog}{Opts}{Src} {Wav}", "{Prog}{Opts}{Src}"},
    {"OptimFrog",            "{Prog}{Opts}{Src} --output {Wav}", "{Prog}{Opts}{Src}"},
    {"OptimFrog DualStream", "{Prog}{Opts}{Src} --output {Wav}", "{Prog}{Opts}{Src}"},
    {"TTA",                  "{Prog}{Opts}{Src} -o {Wav}"},
    {"Shorten",              "echo Decompressing \"{Name}\"...\n{Prog}{Opts}{Src} {Wav}"},
    {"Monkey's Audio",       "echo Verifying \"{Name}\":\n{Prog}{Src} {Opts}", {}, "-v", true},
    {"Monkey's Audio",       "echo Decompressing \"{Name}\":\n{Prog}{Src} {Wav} {Opts}"},
    {"LAME",                 "{Prog}{Opts}{Src} {Wav}", {}, "--decode"},
};

// Rows naming a codec come before the general row of the same extensions.
constexpr SourceDecodeRow kSourceDecoding[] = {
    {{"ogg"},               "",                   "{Q:oggdec} -o {Src}",                          "{Q:oggdec} {Src}{MoveLine}"},
    {{"mp3", "mp2"},        "Ogg Vorbis encoder", "{Q:lame} --decode -t --quiet {Src} -",         "{Q:lame} --decode {Src} {Wav}"},
    {{"mp3", "mp2"},        "",                   "{Q:lame} --decode --quiet {Src} -",            "{Q:lame} --decode {Src} {Wav}"},
    {{"aac", "mp4", "m4a"}, "",                   "{Q:faad} -w {Src}",                            "{Q:faad} -o {Wav} {Src}"},
    {{"mpc", "mp+"},        "Ogg Vorbis encoder", "{Q:mppdec} --silent --raw {Src} -",            "{Q:mppdec} {Src} {Wav}"},
    {{"mpc", "mp+"},        "LAME",               "{Q:mppdec} --silent --raw-be {Src} -",         "{Q:mppdec} {Src} {Wav}"},
    {{"mpc", "mp+"},        "",                   "{Q:mppdec} --silent {Src} -",                  "{Q:mppdec} {Src} {Wav}"},
    {{"flac"},              "",                   "{Q:flac} -dcs {Src}",                          "{Q:flac} -do {Wav} {Src}"},
    {{"la"},                "",                   "{Q:la} -cout {Src}",                           "{Q:la} {Src} {Wav}"},
    {{"pac"},               "",                   "{Q:lpac} -x {Src} -",                          "{Q:lpac} -x {Src} {Wav}"},
    {{"ape"},               "",                   "{Q:mac} {Src} - -d",                           "{Q:mac} {Src} {Wav} -d"},
    {{"ofr"},               "",                   "{Q:optimfrog} --decode --silent {Src} --output -", "{Q:optimfrog} --decode {Src} --output {Wav}"},
    {{"ofs"},               "",                   "{Q:ofs} --decode --silent {Src} --output -",   "{Q:ofs} --decode {Src} --output {Wav}"},
    {{"shn"},               "",                   "{Q:shorten} -x {Src} -",                       "{Q:shorten} -x {Src} {Wav}"},
    {{"tta"},               "",                   "",                                             "{Q:tta} -d {Src} -o {Wav}"},
    {{"wv"},                "",                   "{Q:wvunpack} {Src} -",                         "{Q:wvunpack} {Src} {Wav}"},
    {{"spx"},               "",                   "{Q:speexdec} {Src} -",                         "{Q:speexdec} {Src} {Wav}"},
    // Without --force-wav opusdec writes headerless samples to a pipe.
    {{"opus"},              "",                   "{Q:opusdec} --force-wav {Src} -",              "{Q:opusdec} {Src} {Wav}"},
};
// clang-format on

}  // namespace

// Table order matters because FindCommandRow takes the first match. The Monkey's Audio row with
// optionsExactly "-v" is marked writesNothing and only verifies. It is chosen only when the
// options line is exactly "-v", and any other options line falls through to the decompressing row
// below it. The LAME row matches only the options line "--decode", so LAME with other options
// finds no decoding row. FAAD, WavPack decoder and the two-way codecs other than TTA and Shorten
// have a second template that names no WAV file when no output folder is set.
std::span<const CommandRow> DecodingRows() { return kDecoding; }

// The first row in table order wins, which is why rows naming a codec precede the general row for
// the same extensions. For example, "mpc" with codec "LAME" gets the "--raw-be" row, "mpc" with
// "Ogg Vorbis encoder" gets "--raw", and "mpc" with "FLAC" skips both and matches the general row.
// Both sides are compared exactly, so the extension must arrive lower case and without its dot, as
// ChooseBlock supplies it. A null result means no row lists the extension. The "tta" row's empty
// pipeDecode marks a source that cannot be decoded into a pipe.
const SourceDecodeRow* FindSourceDecodeRow(std::string_view extension, std::string_view codec) {
    const auto it = std::ranges::find_if(kSourceDecoding, [&](const SourceDecodeRow& row) {
        // Rows with fewer than three extensions leave their unused slots as empty views. A row
        // with an empty codec field matches every codec.
        return std::ranges::find(row.extensions, extension) != row.extensions.end() &&
               (row.codec.empty() || row.codec == codec);
    });
    // The pointer refers into the static constexpr table, so it stays valid for the whole run.
    return it == std::end(kSourceDecoding) ? nullptr : &*it;
}

}  // namespace cadenzor
