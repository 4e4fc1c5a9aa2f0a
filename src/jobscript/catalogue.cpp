/*
 * Holds the fixed table of external audio tools and answers every lookup over it. Each ToolEntry
 * row carries a tool's key, codec name, tab position, program file, preset path, dialog control
 * names, role, output extension and the extensions it can decode. Lookups by codec name or key
 * return pointers into that static table, so the pointers stay valid for the whole run and the
 * caller must not free them. The grouped and alphabetical codec lists are kept as name arrays, and
 * each name is turned into a row pointer through FindByCodecName. ClassifyExtension maps a source
 * file's extension to WAV-like input or to the row that decodes it. Nothing here changes after
 * start-up, so the functions can be called in any order.
 */
#include "jobscript/catalogue.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

using R = ToolRole;

// WavPack's encoder cannot read its own files; its decoder is a program of
// its own.
constexpr std::string_view kUseWvunpack = "Please use wvunpack for decoding WavPack files.";

// clang-format off
constexpr ToolEntry kCatalogue[] = {
//  key          codec name               Locations caption        tab row default program       preset file                              options box      availability     tags   role        out      decodes                  rdr    wrt    gain     grouped help switch
//   fixed options text      launcher       extension switch  own decode   own output     hidden help   tagged beside nochk  in folder
    {"bladeenc",  "BladeEnc",              "BladeEnc",              1, 1,  "bladeenc.exe",        "\\Presets\\bladeenc.cfg",              "cmbbladeenc",   "chkbladeenc",   true,  R::Encoder,  ".mp3",  {},                      true,  false, "",      "",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"faac",      "FAAC",                  "FAAC",                  1, 2,  "faac.exe",            "\\Presets\\faac.cfg",                  "cmbfaac",       "chkfaac",       true,  R::Encoder,  ".aac",  {},                      true,  false, "",      " --long-help | more",
     "",                     "",            {"-w", ".mp4"},   "",          "",            false, false, true,  false, false, false, false, false},
    {"faad",      "FAAD",                  "FAAD",                  1, 3,  "faad.exe",            "\\Presets\\faad.cfg",                  "cmbfaad",       "chkfaad",       false, R::Decoder,  ".wav",  {"aac", "mp4", "m4a"},   false, true,  "",      " -h | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"fastencc",  "Fraunhofer Fastenc",    "Fraunhofer Fastenc",    1, 4,  "fastencc.exe",        "\\Presets\\fastencc.cfg",              "cmbfastencc",   "chkfastencc",   true,  R::Encoder,  ".mp3",  {},                      false, false, "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"mp3enc",    "Fraunhofer MP3Enc 3.1", "Fraunhofer MP3Enc",     1, 5,  "mp3enc31.exe",        "\\Presets\\mp3enc31.cfg",              "cmbmp3enc31",   "chkmp3enc",     true,  R::Encoder,  ".mp3",  {},                      true,  false, "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"gogo",      "Gogo-no-coda",          "Gogo-no-coda",          1, 6,  "gogo.exe",            "\\Presets\\gogo.cfg",                  "cmbgogo",       "chkgogo",       true,  R::Encoder,  ".mp3",  {},                      true,  false, "",      "",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"lame",      "LAME",                  "LAME",                  1, 7,  "lame.exe",            "\\Presets\\lame.cfg",                  "cmblame",       "chklame",       true,  R::Encoder,  ".mp3",  {"mp3", "mp2"},          true,  true,  "",      " -? | more",
     "",                     "",            {},               "--decode",  "",            false, false, true,  false, false, false, false, true},
    {"madplay",   "MAD",                   "MAD",                   1, 8,  "madplay.exe",         "\\Presets\\madplay.cfg",               "cmbmadplay",    "chkmadplay",    false, R::Decoder,  ".wav",  {},                      false, false, "",      " -h | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"mpadec",    "Mpadec",                "Mpadec",                1, 9,  "mpadec.exe",          "\\Presets\\mpadec.cfg",                "cmbmpadec",     "chkmpadec",     false, R::Decoder,  ".wav",  {},                      false, false, "",      " -h | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"mppenc",    "MusePack encoder",      "MusePack encoder",      1, 10, "mppenc.exe",          "\\Presets\\mppenc.cfg",                "cmbmppenc",     "chkmppenc",     true,  R::Encoder,  ".mpc",  {},                      true,  false, "",      " --longhelp | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"mppdec",    "MusePack decoder",      "MusePack decoder",      1, 11, "mppdec.exe",          "\\Presets\\mppdec.cfg",                "cmbmppdec",     "chkmppdec",     false, R::Decoder,  ".wav",  {"mpc", "mp+"},          false, true,  "",      " -h | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"nencode",   "NEncode",               "NEncode",               1, 12, "nencode.exe",         "",                                     "cmbnencode",    "chknencode",    false, R::Encoder,  ".mp4",  {},                      false, false, "",      "",
     kNEncodeOptionsText,    "",            {},               "",          "",            false, true,  false, false, false, false, true, false},
    {"oggenc",    "Ogg Vorbis encoder",    "Ogg Vorbis encoder",    2, 1,  "oggenc.exe",          "\\Presets\\oggenc.cfg",                "cmboggenc",     "chkoggenc",     true,  R::Encoder,  ".ogg",  {},                      true,  false, "",      " -h | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"oggdec",    "Ogg Vorbis decoder",    "Ogg Vorbis decoder",    2, 2,  "oggdec.exe",          "\\Presets\\oggdec.cfg",                "cmboggdec",     "chkoggdec",     false, R::Decoder,  ".wav",  {"ogg"},                 false, true,  "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  true,  false, false, false, false},
    {"ofs",       "OptimFrog DualStream",  "Ofr DualStream",        2, 3,  "ofs.exe",             "\\Presets\\optimfrog_dualstream.cfg",  "cmbofs",        "chkofs",        true,  R::TwoWay,   ".ofs",  {"ofs"},                 true,  true,  "",      " --help | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, true,  false, false, false},
    {"aacenc",    "Psytel aacenc",         "Psytel aacenc",         2, 4,  "aacenc.exe",          "\\Presets\\psytel.cfg",                "cmbpsytel",     "chkaacenc",     true,  R::Encoder,  ".aac",  {},                      false, false, "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"fastenc",   "Psytel fastenc",        "Psytel fastenc",        2, 5,  "fastenc.exe",         "\\Presets\\psytel.cfg",                "cmbpsytel",     "chkfastenc",    true,  R::Encoder,  ".aac",  {},                      false, false, "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"quicktime", "QuickTime",             "QuickTime",             2, 6,  "QuickTimePlayer.exe", "",                                     "cmbquicktime",  "chkquicktime",  false, R::Encoder,  ".mp4",  {},                      false, false, "",      "",
     kQuickTimeOptionsText,  "qutibacoas",  {},               "",          "",            true,  true,  false, false, false, false, false, false},
    {"qutibacoas", "",                     "Qutibacoas",            2, 7,  "Qutibacoas.exe",      "",                                     "",              "chkqutibacoas", false, R::Companion, "",     {},                      false, false, "",      "",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"speexenc",  "Speex encoder",         "Speex encoder",         2, 8,  "speexenc.exe",        "\\Presets\\speexenc.cfg",              "cmbspeexenc",   "chkspeexenc",   false, R::Encoder,  ".spx",  {},                      true,  false, "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"speexdec",  "Speex decoder",         "Speex decoder",         2, 9,  "speexdec.exe",        "\\Presets\\speexdec.cfg",              "cmbspeexdec",   "chkspeexdec",   false, R::Decoder,  ".wav",  {"spx"},                 false, true,  "",      " -h",
     "",                     "",            {},               "",          "",            false, false, false, false, false, false, false, false},
    {"toolame",   "TooLAME",               "TooLAME",               2, 10, "toolame.exe",         "\\Presets\\toolame.cfg",               "cmbtoolame",    "chktoolame",    true,  R::Encoder,  ".mp2",  {},                      false, false, "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"flac",      "FLAC",                  "FLAC",                  2, 11, "flac.exe",            "\\Presets\\flac.cfg",                  "cmbflac",       "chkflac",       true,  R::TwoWay,   ".flac", {"flac"},                true,  true,  "",      " -H | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"la",        "LA",                    "LA",                    2, 12, "la.exe",              "\\Presets\\la.cfg",                    "cmbla",         "chkla",         true,  R::TwoWay,   ".la",   {"la"},                  false, true,  "",      "",
     "",                     "",            {},               "",          "",            false, false, true,  false, true,  false, false, false},
    {"lpac",      "LPAC",                  "LPAC",                  3, 1,  "lpac.exe",            "\\Presets\\lpac.cfg",                  "cmblpac",       "chklpac",       true,  R::TwoWay,   ".pac",  {"pac"},                 true,  true,  "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, true,  false, false, false},
    {"mac",       "Monkey's Audio",        "Monkey's Audio",        3, 2,  "mac.exe",             "\\Presets\\mac.cfg",                   "cmbmac",        "chkmac",        true,  R::TwoWay,   ".ape",  {"ape"},                 true,  true,  "",      "",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"optimfrog", "OptimFrog",             "OptimFrog",             3, 3,  "ofr.exe",             "\\Presets\\optimfrog.cfg",             "cmboptimfrog",  "chkoptimfrog",  true,  R::TwoWay,   ".ofr",  {"ofr"},                 true,  true,  "",      " --help",
     "",                     "",            {},               "",          "",            false, false, true,  false, true,  false, false, false},
    {"shorten",   "Shorten",               "Shorten",               3, 4,  "shorten.exe",         "\\Presets\\shorten.cfg",               "cmbshorten",    "chkshorten",    false, R::TwoWay,   ".shn",  {"shn"},                 true,  true,  "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"tta",       "TTA",                   "TTA",                   3, 5,  "ttaenc.exe",          "\\Presets\\tta.cfg",                   "cmbtta",        "chktta",        true,  R::TwoWay,   ".tta",  {"tta"},                 false, false, "",      " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, true,  false, false, false},
    {"wavpack",   "WavPack encoder",       "WavPack encoder",       3, 6,  "wavpack.exe",         "\\Presets\\wavpack.cfg",               "cmbwavpack",    "chkwavpack",    true,  R::Encoder,  ".wv",   {},                      true,  false, "",      "",
     "",                     "",            {},               "",          kUseWvunpack,  false, false, true,  false, false, false, false, false},
    {"wvunpack",  "WavPack decoder",       "WavPack decoder",       3, 7,  "wvunpack.exe",        "\\Presets\\wvunpack.cfg",              "cmbwvunpack",   "chkwvunpack",   false, R::Decoder,  ".wav",  {"wv"},                  false, true,  "",      "",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"mp3gain",   "MP3Gain",               "MP3Gain",               3, 8,  "mp3gain.exe",         "\\Presets\\mp3gain.cfg",               "cmbmp3gain",    "chkmp3gain",    false, R::GainTool, "",      {},                      false, false, "*.mp3", " /?",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, true, false, false},
    {"replaygain", "ReplayGain (for MPC)", "ReplayGain (MPC)",      3, 9,  "replaygain.exe",      "\\Presets\\replaygain.cfg",            "cmbreplaygain", "chkreplaygain", false, R::GainTool, "",      {},                      false, false, "*.mpc", "",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, true, false, false},
    {"vorbisgain", "VorbisGain",           "VorbisGain",            3, 10, "vorbisgain.exe",      "\\Presets\\vorbisgain.cfg",            "cmbvorbisgain", "chkvorbisgain", false, R::GainTool, "",      {},                      false, false, "*.ogg", " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"wavegain",  "WaveGain",              "WaveGain",              3, 11, "wavegain.exe",        "\\Presets\\wavegain.cfg",              "cmbwavegain",   "chkwavegain",   false, R::GainTool, "",      {},                      false, false, "*.wav", " -h",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    {"tag",       "Tag",                   "Tag",                   3, 12, "tag.exe",             "\\Presets\\tag.cfg",                   "cmbtag",        "chktagexe",     false, R::Tagger,   "",      {},                      false, false, "",      " --help | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, true},
    // The later rows, on a tab of their own and after every earlier row in
    // the grouped order, so that stored settings and presets keep their meaning.
    {"opusenc",   "Opus encoder",          "Opus encoder",          4, 1,  "opusenc.exe",         "\\Presets\\opusenc.cfg",               "cmbopusenc",    "chkopusenc",    true,  R::Encoder,  ".opus", {},                      true,  false, "",      " --help | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false, "--bitrate 128"},
    {"opusdec",   "Opus decoder",          "Opus decoder",          4, 2,  "opusdec.exe",         "\\Presets\\opusdec.cfg",               "cmbopusdec",    "chkopusdec",    false, R::Decoder,  ".wav",  {"opus"},                false, true,  "",      " --help | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false},
    // loudgain tags an album of Opus files with R128 tags and refuses one
    // that mixes them with other formats.
    {"loudgain",  "Loudness gain (ReplayGain 2.0)", "Loudness gain (RG 2.0)", 4, 3, "loudgain.exe", "\\Presets\\loudgain.cfg",             "cmbloudgain",   "chkloudgain",   false, R::GainTool, "",      {},                      false, false, "*.mp3 *.flac *.ogg *.opus *.m4a *.mp4", " --help | more",
     "",                     "",            {},               "",          "",            false, false, true,  false, false, false, false, false, "-a -k -s e -I 3", true, {"opus"}},
};
// clang-format on

// The codec list's alphabetical order is fixed, not computed: it follows
// the captions as a reader sorts them, not byte order.
// The grouped codec list: what a codec does, then its name. LAME and
// OptimFrog DualStream also decode their own formats but are chosen to
// encode; WavPack's encoder packs losslessly. Tagging comes before the gain
// tools, which are run last over the finished files.
constexpr std::string_view kLossyEncoders[] = {
    "BladeEnc", "FAAC", "Fraunhofer Fastenc", "Fraunhofer MP3Enc 3.1", "Gogo-no-coda", "LAME", "MusePack encoder",
    "NEncode", "Ogg Vorbis encoder", "OptimFrog DualStream", "Opus encoder", "Psytel aacenc", "Psytel fastenc",
    "QuickTime", "Speex encoder", "TooLAME",
};
// Tools whose role is Decoder. Rows that both encode and decode (the TwoWay rows) are listed under
// Lossless or Lossy encoders instead, so each named row appears in exactly one group.
constexpr std::string_view kDecoders[] = {
    "FAAD", "MAD", "Mpadec", "MusePack decoder", "Ogg Vorbis decoder", "Opus decoder", "Speex decoder",
    "WavPack decoder",
};
// Each entry must equal a row's codecName exactly, including case, spaces and apostrophes. A
// spelling that matches no row makes FindByCodecName return nullptr, and that null is pushed into
// the list unchanged.
constexpr std::string_view kLossless[] = {
    "FLAC", "LA", "LPAC", "Monkey's Audio", "OptimFrog", "Shorten", "TTA", "WavPack encoder",
};
// A group with a single member. The Tag row keeps its own window mode through ModeOf, so it is not
// folded into another group.
constexpr std::string_view kTagging[] = {"Tag"};
// Loudness gain is appended after the older gain tools so the flattened grouped order of the
// earlier rows does not shift.
constexpr std::string_view kGain[] = {
    "MP3Gain", "ReplayGain (for MPC)", "VorbisGain", "WaveGain", "Loudness gain (ReplayGain 2.0)",
};

// Pairs a heading with a view of one of the constant name arrays. Keeping the names in separate
// arrays lets the groups differ in length while kGroups stays a constexpr table.
struct GroupNames {
    // The text shown above the group, copied into CodecGroup by GroupedCodecList.
    std::string_view heading;
    // A non-owning view of one of the arrays above. It remains valid because those arrays have
    // static storage.
    std::span<const std::string_view> codecNames;
};
// The order of these five entries is the order of the grouped list, and also the order that
// CodecListOrder(false) flattens them into.
constexpr GroupNames kGroups[] = {
    {"Lossy encoders", kLossyEncoders}, {"Decoders", kDecoders}, {"Lossless", kLossless},
    {"Tagging", kTagging},              {"Gain", kGain},
};

// These names cover the same 38 names as the five group arrays. The companion row has an empty
// codec name and appears in neither. Example of the reader's order: "LA", "LAME", "Loudness
// gain…", "LPAC". Plain byte order would put "LPAC" before "Loudness", because uppercase 'P' sorts
// below lowercase 'o'.
constexpr std::string_view kAlphabeticalOrder[] = {
    "BladeEnc", "FAAC", "FAAD", "FLAC", "Fraunhofer Fastenc", "Fraunhofer MP3Enc 3.1",
    "Gogo-no-coda", "LA", "LAME", "Loudness gain (ReplayGain 2.0)", "LPAC", "MAD", "Monkey's Audio", "MP3Gain",
    "Mpadec", "MusePack decoder", "MusePack encoder", "NEncode", "Ogg Vorbis decoder", "Ogg Vorbis encoder",
    "OptimFrog", "OptimFrog DualStream", "Opus decoder", "Opus encoder", "Psytel aacenc", "Psytel fastenc", "QuickTime",
    "ReplayGain (for MPC)", "Shorten", "Speex decoder", "Speex encoder", "Tag", "TooLAME", "TTA",
    "VorbisGain", "WaveGain", "WavPack decoder", "WavPack encoder",
};

// Lowercase and without a dot, to match the lowered text that ClassifyExtension compares against.
// Because these are checked first, they never reach a decoder row.
constexpr std::string_view kWavLikeExtensions[] = {"wav", "cda", "cdda", "raw", "bin"};

}  // namespace

// Exposes the whole table, companion row included, in declaration order. That order is tab by tab
// and row by row, which is not the grouped list order.
std::span<const ToolEntry> Catalogue() { return kCatalogue; }

// Linear search that returns the first row whose codecName matches exactly. The comparison is
// case-sensitive, so "lame" does not find the "LAME" row.
const ToolEntry* FindByCodecName(std::string_view codecName) {
    // Without this guard, an empty name would match the companion row, whose codecName is empty,
    // and hand it back as if a codec had been asked for.
    if (codecName.empty()) return nullptr;
    for (const ToolEntry& tool : kCatalogue)
        if (tool.codecName == codecName) return &tool;
    // An unknown name gives nullptr. The callers in this file push that result into their lists
    // without checking it.
    return nullptr;
}

// Exact, case-sensitive match on the short key, for example "wavpack" or "tag". No row has an
// empty key, so an empty key finds nothing and needs no guard.
const ToolEntry* FindByKey(std::string_view key) {
    for (const ToolEntry& tool : kCatalogue)
        if (tool.key == key) return &tool;
    return nullptr;
}

// Expects the extension without its dot. ".mp3" matches neither list and falls through to the
// empty class.
SourceClass ClassifyExtension(std::string_view extension) {
    // Lowercasing first lets "MP3", "Mp3" and "mp3" all classify the same way. The tables only
    // hold lowercase text.
    const std::string lower = LowerAscii(std::string(extension));
    // An empty extension, such as a file with no suffix, gives the default-constructed class. It
    // is never treated as WAV-like.
    if (lower.empty()) return {};
    // WAV-like input needs no decoder, so the class carries a null tool pointer.
    if (std::ranges::find(kWavLikeExtensions, lower) != std::end(kWavLikeExtensions))
        return {SourceKind::WavLike, nullptr};
    // The first row in table order that lists the extension wins. For example, "mp3" stops at the
    // LAME row and "ogg" stops at the Ogg Vorbis decoder row. Listing one extension in two rows
    // would make the earlier row take it.
    for (const ToolEntry& tool : kCatalogue)
        if (std::ranges::find(tool.decodes, lower) != tool.decodes.end())
            return {SourceKind::Compressed, &tool};
    // Extensions that no row decodes, for example "wma", give the same empty class as an empty
    // extension. A caller cannot tell these two cases apart from the result alone.
    return {};
}

// Builds a new vector on each call. Only the pointers inside it refer to the static table, so the
// caller owns the returned vector.
std::vector<CodecGroup> GroupedCodecList() {
    std::vector<CodecGroup> groups;
    for (const GroupNames& group : kGroups) {
        // emplace_back returns a reference to the stored element, so the tools are filled in place
        // and no group is copied.
        CodecGroup& named = groups.emplace_back(CodecGroup{group.heading, {}});
        // Resolving each name by codec name, rather than storing pointers, keeps these lists
        // readable as plain names. The cost is a linear search per name.
        for (std::string_view name : group.codecNames) named.tools.push_back(FindByCodecName(name));
    }
    return groups;
}

// With false, the lists are flattened group by group: lossy encoders, decoders, lossless, tagging,
// gain. Both orders yield the same 38 rows, since each named row appears once in each list.
std::vector<const ToolEntry*> CodecListOrder(bool alphabetical) {
    std::vector<const ToolEntry*> order;
    if (alphabetical) {
        // Resolves each name in the fixed alphabetical array. The result therefore follows that
        // array even where byte order would differ.
        for (std::string_view name : kAlphabeticalOrder) order.push_back(FindByCodecName(name));
    } else {
        // Rebuilds the grouped list just to flatten it, so the headings are dropped and only the
        // row pointers are kept, in group order.
        for (const CodecGroup& group : GroupedCodecList()) order.insert(order.end(), group.tools.begin(), group.tools.end());
    }
    return order;
}

// Returns the extension the encoder will write for the given options line. Only a row whose switch
// has option text can change its extension.
std::string_view OutputExtension(const ToolEntry& tool, std::string_view optionsLine) {
    const ExtensionSwitch& extensionSwitch = tool.extensionSwitch;
    // This is a plain substring test. With the FAAC row, an options line "-q 100 -w" contains "-w"
    // and gives ".mp4", while "-q 100" gives ".aac". The text also counts when it sits inside a
    // longer word.
    if (!extensionSwitch.optionText.empty() && optionsLine.find(extensionSwitch.optionText) != std::string_view::npos)
        return extensionSwitch.extension;
    // The returned view refers to the row's own constant text, so it stays valid after optionsLine
    // is gone.
    return tool.outputExtension;
}

// Chooses how the window behaves for a tool, based only on its role and not on its key.
WindowMode ModeOf(const ToolEntry& tool) {
    switch (tool.role) {
        // Gain tools work on a folder of finished files, such as the "*.mp3" pattern in the
        // MP3Gain row, so they use the input-folder mode.
        case ToolRole::GainTool: return WindowMode::InputFolder;
        case ToolRole::Tagger: return WindowMode::Tagger;
        // Encoder, Decoder, TwoWay and Companion rows all take the normal mode.
        default: return WindowMode::Normal;
    }
}

// This name is stored in each row rather than derived from the key, because the two do not always
// match. The "tag" row's box is "chktagexe", not "chktag".
std::string AvailabilityBoxName(const ToolEntry& tool) {
    return std::string(tool.availabilityBox);
}

// Derived from the key. For example, the "lame" row gives "txtlame". Renaming a key therefore also
// renames its text box.
std::string PathBoxName(const ToolEntry& tool) { return "txt" + std::string(tool.key); }

// Built the same way as the path box, with "cmd" in front of the key. For example, "flac" gives
// "cmdflac".
std::string BrowseButtonName(const ToolEntry& tool) { return "cmd" + std::string(tool.key); }

}  // namespace cadenzor
