#include "jobscript/catalogue.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

using R = ToolRole;

// clang-format off
constexpr ToolEntry kCatalogue[] = {
//  key          codec name               Locations caption        tab row default program       preset file                              options box      tags   role        out      decodes                  rdr    wrt    gain     grouped help switch
    {"bladeenc",  "BladeEnc",              "BladeEnc",              1, 1,  "bladeenc.exe",        "\\Presets\\bladeenc.cfg",              "cmbbladeenc",   true,  R::Encoder,  ".mp3",  {},                      true,  false, "",      1,  ""},
    {"faac",      "FAAC",                  "FAAC",                  1, 2,  "faac.exe",            "\\Presets\\faac.cfg",                  "cmbfaac",       true,  R::Encoder,  ".aac",  {},                      true,  false, "",      2,  " --long-help | more"},
    {"faad",      "FAAD",                  "FAAD",                  1, 3,  "faad.exe",            "\\Presets\\faad.cfg",                  "cmbfaad",       false, R::Decoder,  ".wav",  {"aac", "mp4", "m4a"},   false, true,  "",      3,  " -h | more"},
    {"fastencc",  "Fraunhofer Fastenc",    "Fraunhofer Fastenc",    1, 4,  "fastencc.exe",        "\\Presets\\fastencc.cfg",              "cmbfastencc",   true,  R::Encoder,  ".mp3",  {},                      false, false, "",      4,  " -h"},
    {"mp3enc",    "Fraunhofer MP3Enc 3.1", "Fraunhofer MP3Enc",     1, 5,  "mp3enc31.exe",        "\\Presets\\mp3enc31.cfg",              "cmbmp3enc31",   true,  R::Encoder,  ".mp3",  {},                      true,  false, "",      5,  " -h"},
    {"gogo",      "Gogo-no-coda",          "Gogo-no-coda",          1, 6,  "gogo.exe",            "\\Presets\\gogo.cfg",                  "cmbgogo",       true,  R::Encoder,  ".mp3",  {},                      true,  false, "",      6,  ""},
    {"lame",      "LAME",                  "LAME",                  1, 7,  "lame.exe",            "\\Presets\\lame.cfg",                  "cmblame",       true,  R::Encoder,  ".mp3",  {"mp3", "mp2"},          true,  true,  "",      7,  " -? | more"},
    {"madplay",   "MAD",                   "MAD",                   1, 8,  "madplay.exe",         "\\Presets\\madplay.cfg",               "cmbmadplay",    false, R::Decoder,  ".wav",  {},                      false, false, "",      8,  " -h | more"},
    {"mpadec",    "Mpadec",                "Mpadec",                1, 9,  "mpadec.exe",          "\\Presets\\mpadec.cfg",                "cmbmpadec",     false, R::Decoder,  ".wav",  {},                      false, false, "",      9,  " -h | more"},
    {"mppenc",    "MusePack encoder",      "MusePack encoder",      1, 10, "mppenc.exe",          "\\Presets\\mppenc.cfg",                "cmbmppenc",     true,  R::Encoder,  ".mpc",  {},                      true,  false, "",      10, " --longhelp | more"},
    {"mppdec",    "MusePack decoder",      "MusePack decoder",      1, 11, "mppdec.exe",          "\\Presets\\mppdec.cfg",                "cmbmppdec",     false, R::Decoder,  ".wav",  {"mpc", "mp+"},          false, true,  "",      11, " -h | more"},
    {"nencode",   "NEncode",               "NEncode",               1, 12, "nencode.exe",         "",                                     "cmbnencode",    false, R::Encoder,  ".mp4",  {},                      false, false, "",      12, ""},
    {"oggenc",    "Ogg Vorbis encoder",    "Ogg Vorbis encoder",    2, 1,  "oggenc.exe",          "\\Presets\\oggenc.cfg",                "cmboggenc",     true,  R::Encoder,  ".ogg",  {},                      true,  false, "",      13, " -h | more"},
    {"oggdec",    "Ogg Vorbis decoder",    "Ogg Vorbis decoder",    2, 2,  "oggdec.exe",          "\\Presets\\oggdec.cfg",                "cmboggdec",     false, R::Decoder,  ".wav",  {"ogg"},                 false, true,  "",      14, " -h"},
    {"ofs",       "OptimFrog DualStream",  "Ofr DualStream",        2, 3,  "ofs.exe",             "\\Presets\\optimfrog_dualstream.cfg",  "cmbofs",        true,  R::TwoWay,   ".ofs",  {"ofs"},                 true,  true,  "",      15, " --help | more"},
    {"aacenc",    "Psytel aacenc",         "Psytel aacenc",         2, 4,  "aacenc.exe",          "\\Presets\\psytel.cfg",                "cmbpsytel",     true,  R::Encoder,  ".aac",  {},                      false, false, "",      16, " -h"},
    {"fastenc",   "Psytel fastenc",        "Psytel fastenc",        2, 5,  "fastenc.exe",         "\\Presets\\psytel.cfg",                "cmbpsytel",     true,  R::Encoder,  ".aac",  {},                      false, false, "",      17, " -h"},
    {"quicktime", "QuickTime",             "QuickTime",             2, 6,  "QuickTimePlayer.exe", "",                                     "cmbquicktime",  false, R::Encoder,  ".mp4",  {},                      false, false, "",      18, ""},
    {"qutibacoas", "",                     "Qutibacoas",            2, 7,  "Qutibacoas.exe",      "",                                     "",              false, R::Companion, "",     {},                      false, false, "",      0,  ""},
    {"speexenc",  "Speex encoder",         "Speex encoder",         2, 8,  "speexenc.exe",        "\\Presets\\speexenc.cfg",              "cmbspeexenc",   false, R::Encoder,  ".spx",  {},                      true,  false, "",      19, " -h"},
    {"speexdec",  "Speex decoder",         "Speex decoder",         2, 9,  "speexdec.exe",        "\\Presets\\speexdec.cfg",              "cmbspeexdec",   false, R::Decoder,  ".wav",  {"spx"},                 false, true,  "",      20, " -h"},
    {"toolame",   "TooLAME",               "TooLAME",               2, 10, "toolame.exe",         "\\Presets\\toolame.cfg",               "cmbtoolame",    true,  R::Encoder,  ".mp2",  {},                      false, false, "",      21, " -h"},
    {"flac",      "FLAC",                  "FLAC",                  2, 11, "flac.exe",            "\\Presets\\flac.cfg",                  "cmbflac",       true,  R::TwoWay,   ".flac", {"flac"},                true,  true,  "",      22, " -H | more"},
    {"la",        "LA",                    "LA",                    2, 12, "la.exe",              "\\Presets\\la.cfg",                    "cmbla",         true,  R::TwoWay,   ".la",   {"la"},                  false, true,  "",      23, ""},
    {"lpac",      "LPAC",                  "LPAC",                  3, 1,  "lpac.exe",            "\\Presets\\lpac.cfg",                  "cmblpac",       true,  R::TwoWay,   ".pac",  {"pac"},                 true,  true,  "",      24, " -h"},
    {"mac",       "Monkey's Audio",        "Monkey's Audio",        3, 2,  "mac.exe",             "\\Presets\\mac.cfg",                   "cmbmac",        true,  R::TwoWay,   ".ape",  {"ape"},                 true,  true,  "",      25, ""},
    {"optimfrog", "OptimFrog",             "OptimFrog",             3, 3,  "ofr.exe",             "\\Presets\\optimfrog.cfg",             "cmboptimfrog",  true,  R::TwoWay,   ".ofr",  {"ofr"},                 true,  true,  "",      26, " --help"},
    {"shorten",   "Shorten",               "Shorten",               3, 4,  "shorten.exe",         "\\Presets\\shorten.cfg",               "cmbshorten",    false, R::TwoWay,   ".shn",  {"shn"},                 true,  true,  "",      27, " -h"},
    {"tta",       "TTA",                   "TTA",                   3, 5,  "ttaenc.exe",          "\\Presets\\tta.cfg",                   "cmbtta",        true,  R::TwoWay,   ".tta",  {"tta"},                 false, false, "",      28, " -h"},
    {"wavpack",   "WavPack encoder",       "WavPack encoder",       3, 6,  "wavpack.exe",         "\\Presets\\wavpack.cfg",               "cmbwavpack",    true,  R::Encoder,  ".wv",   {},                      true,  false, "",      29, ""},
    {"wvunpack",  "WavPack decoder",       "WavPack decoder",       3, 7,  "wvunpack.exe",        "\\Presets\\wvunpack.cfg",              "cmbwvunpack",   false, R::Decoder,  ".wav",  {"wv"},                  false, true,  "",      30, ""},
    {"mp3gain",   "MP3Gain",               "MP3Gain",               3, 8,  "mp3gain.exe",         "\\Presets\\mp3gain.cfg",               "cmbmp3gain",    false, R::GainTool, "",      {},                      false, false, "*.mp3", 31, " /?"},
    {"replaygain", "ReplayGain (for MPC)", "ReplayGain (MPC)",      3, 9,  "replaygain.exe",      "\\Presets\\replaygain.cfg",            "cmbreplaygain", false, R::GainTool, "",      {},                      false, false, "*.mpc", 32, ""},
    {"vorbisgain", "VorbisGain",           "VorbisGain",            3, 10, "vorbisgain.exe",      "\\Presets\\vorbisgain.cfg",            "cmbvorbisgain", false, R::GainTool, "",      {},                      false, false, "*.ogg", 33, " -h"},
    {"wavegain",  "WaveGain",              "WaveGain",              3, 11, "wavegain.exe",        "\\Presets\\wavegain.cfg",              "cmbwavegain",   false, R::GainTool, "",      {},                      false, false, "*.wav", 34, " -h"},
    {"tag",       "Tag",                   "Tag",                   3, 12, "tag.exe",             "\\Presets\\tag.cfg",                   "cmbtag",        false, R::Tagger,   "",      {},                      false, false, "",      35, " --help | more"},
};
// clang-format on

// The codec list's alphabetical order is fixed, not computed: it follows
// the captions as a reader sorts them, not byte order.
constexpr std::string_view kAlphabeticalOrder[] = {
    "BladeEnc", "FAAC", "FAAD", "FLAC", "Fraunhofer Fastenc", "Fraunhofer MP3Enc 3.1",
    "Gogo-no-coda", "LA", "LAME", "LPAC", "MAD", "Monkey's Audio", "MP3Gain", "Mpadec",
    "MusePack decoder", "MusePack encoder", "NEncode", "Ogg Vorbis decoder", "Ogg Vorbis encoder",
    "OptimFrog", "OptimFrog DualStream", "Psytel aacenc", "Psytel fastenc", "QuickTime",
    "ReplayGain (for MPC)", "Shorten", "Speex decoder", "Speex encoder", "Tag", "TooLAME", "TTA",
    "VorbisGain", "WaveGain", "WavPack decoder", "WavPack encoder",
};

constexpr std::string_view kWavLikeExtensions[] = {"wav", "cda", "cdda", "raw", "bin"};

}  // namespace

std::span<const ToolEntry> Catalogue() { return kCatalogue; }

const ToolEntry* FindByCodecName(std::string_view codecName) {
    if (codecName.empty()) return nullptr;
    for (const ToolEntry& tool : kCatalogue)
        if (tool.codecName == codecName) return &tool;
    return nullptr;
}

const ToolEntry* FindByKey(std::string_view key) {
    for (const ToolEntry& tool : kCatalogue)
        if (tool.key == key) return &tool;
    return nullptr;
}

SourceClass ClassifyExtension(std::string_view extension) {
    const std::string lower = LowerAscii(std::string(extension));
    if (lower.empty()) return {};
    if (std::ranges::find(kWavLikeExtensions, lower) != std::end(kWavLikeExtensions))
        return {SourceKind::WavLike, nullptr};
    for (const ToolEntry& tool : kCatalogue)
        if (std::ranges::find(tool.decodes, lower) != tool.decodes.end())
            return {SourceKind::Compressed, &tool};
    return {};
}

std::vector<const ToolEntry*> CodecListOrder(bool alphabetical) {
    std::vector<const ToolEntry*> order;
    if (alphabetical) {
        for (std::string_view name : kAlphabeticalOrder) order.push_back(FindByCodecName(name));
    } else {
        for (const ToolEntry& tool : kCatalogue)
            if (tool.groupedOrder > 0) order.push_back(&tool);
        std::ranges::sort(order, {}, &ToolEntry::groupedOrder);
    }
    return order;
}

std::string_view OutputExtension(const ToolEntry& tool, std::string_view optionsLine) {
    if (tool.key == "faac" && optionsLine.find("-w") != std::string_view::npos) return ".mp4";
    return tool.outputExtension;
}

WindowMode ModeOf(const ToolEntry& tool) {
    switch (tool.role) {
        case ToolRole::GainTool: return WindowMode::InputFolder;
        case ToolRole::Tagger: return WindowMode::Tagger;
        default: return WindowMode::Normal;
    }
}

std::string AvailabilityBoxName(const ToolEntry& tool) {
    return tool.key == "tag" ? "chktagexe" : "chk" + std::string(tool.key);
}

std::string PathBoxName(const ToolEntry& tool) { return "txt" + std::string(tool.key); }

std::string BrowseButtonName(const ToolEntry& tool) { return "cmd" + std::string(tool.key); }

}  // namespace cadenzor
