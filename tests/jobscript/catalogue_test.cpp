/*
 * Checks the tool catalogue through its lookup functions. Catalogue() gives the whole row list;
 * FindByKey and FindByCodecName look rows up; ClassifyExtension maps a source extension to a
 * decoder; OutputExtension gives the file an encoder writes. CodecListOrder and GroupedCodecList
 * order the codec list, and the name helpers build control names from a row. Every test reads the
 * same table returned by Catalogue(), so none needs setup or a call order. The counts, positions
 * and orders below pin the table's exact contents, so adding, removing or renaming a row means
 * updating several of these expectations together.
 */
#include "jobscript/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace cadenzor {
namespace {

TEST(Catalogue, HasThirtyNineRowsWithUniqueKeysAndThirtyEightCodecs) {
    // Sets collapse duplicates, so a set smaller than the row count means two rows share that
    // value. The codec set skips empty names, so its expected 38 allows either one row without a
    // codec name or two rows sharing one.
    std::set<std::string_view> keys, codecs, availabilityBoxes;
    // A (tab, row) pair is a tool's place on the Locations tabs; two rows may not claim the same
    // place.
    std::set<std::pair<int, int>> places;
    for (const ToolEntry& tool : Catalogue()) {
        keys.insert(tool.key);
        availabilityBoxes.insert(tool.availabilityBox);
        if (!tool.codecName.empty()) codecs.insert(tool.codecName);
        places.insert({tool.tab, tool.row});
        // Rows are numbered from 1 to 12 on every tab.
        EXPECT_GE(tool.row, 1);
        EXPECT_LE(tool.row, 12);
    }
    EXPECT_EQ(Catalogue().size(), 39u);
    EXPECT_EQ(keys.size(), 39u);
    EXPECT_EQ(codecs.size(), 38u);
    EXPECT_EQ(places.size(), 39u) << "every tool has its own Locations row";
    EXPECT_EQ(availabilityBoxes.size(), 39u) << "every tool has its own availability box";
}

// Lookup by codec name matches the whole string exactly: no trimming, no case folding and no
// prefix match.
TEST(Catalogue, CodecNamesAreExactAndCaseSensitive) {
    // "Fraunhofer MP3Enc" is a prefix of the real codec name, so it finds nothing.
    EXPECT_EQ(FindByCodecName("Fraunhofer MP3Enc"), nullptr) << "only the Locations caption";
    ASSERT_NE(FindByCodecName("Fraunhofer MP3Enc 3.1"), nullptr);
    EXPECT_EQ(FindByCodecName("Fraunhofer MP3Enc 3.1")->key, "mp3enc");
    EXPECT_EQ(FindByCodecName("lame"), nullptr);
    // A trailing space is enough to miss, since names are not trimmed.
    EXPECT_EQ(FindByCodecName("LAME "), nullptr);
    EXPECT_EQ(FindByCodecName("LAME")->key, "lame");
}

TEST(Catalogue, CompanionIsFoundByKeyOnlyAndLaunchesACodec) {
    ASSERT_NE(FindByKey("qutibacoas"), nullptr);
    EXPECT_EQ(FindByKey("qutibacoas")->role, ToolRole::Companion);
    EXPECT_EQ(FindByCodecName("Qutibacoas"), nullptr);
    // An empty name finds nothing, so a row without a codec name can be reached only through its
    // key.
    EXPECT_EQ(FindByCodecName(""), nullptr);
    // A companion has no codec of its own: only a launcher's row brings it
    // into a job, and only a companion runs as a launcher.
    std::set<std::string_view> launchers;
    // Each non-empty launcher must be the key of an existing row whose role is Companion.
    for (const ToolEntry& tool : Catalogue()) {
        if (tool.launcher.empty()) continue;
        launchers.insert(tool.launcher);
        // ASSERT stops the test here, so the next line never dereferences a null result.
        ASSERT_NE(FindByKey(tool.launcher), nullptr) << tool.key;
        EXPECT_EQ(FindByKey(tool.launcher)->role, ToolRole::Companion) << tool.key;
    }
    // The converse check: every companion is named as the launcher of at least one row, so none is
    // left unreachable.
    for (const ToolEntry& tool : Catalogue()) {
        if (tool.role == ToolRole::Companion) {
            EXPECT_TRUE(launchers.contains(tool.key)) << tool.key;
        }
    }
}

// Extensions match without regard to case ("MP2", "MP+", "OPUS", "CDA"). WAV-like sources need no
// decoder, and anything unlisted, including the empty extension and "mp1", is Unknown.
TEST(Catalogue, SourceExtensionsFindTheirDecoder) {
    struct Case {
        std::string_view extension;
        SourceKind kind;
        std::string_view decoderKey;
    };
    const Case cases[] = {
        {"ogg", SourceKind::Compressed, "oggdec"},  {"mp3", SourceKind::Compressed, "lame"},
        {"MP2", SourceKind::Compressed, "lame"},    {"aac", SourceKind::Compressed, "faad"},
        {"mp4", SourceKind::Compressed, "faad"},    {"m4a", SourceKind::Compressed, "faad"},
        {"mpc", SourceKind::Compressed, "mppdec"},  {"MP+", SourceKind::Compressed, "mppdec"},
        {"flac", SourceKind::Compressed, "flac"},   {"la", SourceKind::Compressed, "la"},
        {"pac", SourceKind::Compressed, "lpac"},    {"ape", SourceKind::Compressed, "mac"},
        {"ofr", SourceKind::Compressed, "optimfrog"}, {"ofs", SourceKind::Compressed, "ofs"},
        {"shn", SourceKind::Compressed, "shorten"}, {"tta", SourceKind::Compressed, "tta"},
        {"wv", SourceKind::Compressed, "wvunpack"}, {"spx", SourceKind::Compressed, "speexdec"},
        {"opus", SourceKind::Compressed, "opusdec"}, {"OPUS", SourceKind::Compressed, "opusdec"},
        {"wav", SourceKind::WavLike, ""},           {"CDA", SourceKind::WavLike, ""},
        {"cdda", SourceKind::WavLike, ""},          {"raw", SourceKind::WavLike, ""},
        {"bin", SourceKind::WavLike, ""},           {"mp1", SourceKind::Unknown, ""},
        {"", SourceKind::Unknown, ""},              {"txt", SourceKind::Unknown, ""},
    };
    for (const Case& c : cases) {
        const SourceClass source = ClassifyExtension(c.extension);
        EXPECT_EQ(source.kind, c.kind) << c.extension;
        // A missing decoder is compared as an empty key, so WavLike and Unknown cases expect ""
        // here.
        EXPECT_EQ(source.decoder ? source.decoder->key : "", c.decoderKey) << c.extension;
    }
}

// The check for "w" is case-sensitive and also finds it inside a longer switch such as "-ww". The
// rule belongs to faac alone, since "-w" leaves LAME's extension at ".mp3".
TEST(Catalogue, FaacWritesMp4WhenItsOptionsHoldLowerCaseW) {
    const ToolEntry& faac = *FindByKey("faac");
    EXPECT_EQ(OutputExtension(faac, "-q 100 -w"), ".mp4");
    EXPECT_EQ(OutputExtension(faac, "--quiet"), ".aac");
    EXPECT_EQ(OutputExtension(faac, "-ww"), ".mp4") << "also inside a longer switch";
    EXPECT_EQ(OutputExtension(faac, "-W"), ".aac");
    EXPECT_EQ(OutputExtension(faac, ""), ".aac");
    EXPECT_EQ(OutputExtension(*FindByKey("lame"), "-w"), ".mp3");
}

// Maps rows to their codec names in the same order, so whole lists can be compared against string
// literals.
std::vector<std::string_view> Names(const std::vector<const ToolEntry*>& tools) {
    std::vector<std::string_view> names;
    for (const ToolEntry* tool : tools) names.push_back(tool->codecName);
    return names;
}

TEST(Catalogue, CodecListOrders) {
    // Passing false asks for the grouped order, true for the alphabetical one. The companion is
    // absent, giving 38 names.
    const auto grouped = Names(CodecListOrder(false));
    // By what a codec does, the later rows (Opus, loudness gain) in their groups.
    const std::vector<std::string_view> groupedExpected = {
        "BladeEnc", "FAAC", "Fraunhofer Fastenc", "Fraunhofer MP3Enc 3.1", "Gogo-no-coda", "LAME",
        "MusePack encoder", "NEncode", "Ogg Vorbis encoder", "OptimFrog DualStream", "Opus encoder", "Psytel aacenc",
        "Psytel fastenc", "QuickTime", "Speex encoder", "TooLAME",
        "FAAD", "MAD", "Mpadec", "MusePack decoder", "Ogg Vorbis decoder", "Opus decoder", "Speex decoder",
        "WavPack decoder",
        "FLAC", "LA", "LPAC", "Monkey's Audio", "OptimFrog", "Shorten", "TTA", "WavPack encoder",
        "Tag",
        "MP3Gain", "ReplayGain (for MPC)", "VorbisGain", "WaveGain", "Loudness gain (ReplayGain 2.0)"};
    EXPECT_EQ(grouped, groupedExpected);
    // Flattening GroupedCodecList must give exactly the order of CodecListOrder(false), so the two
    // functions have to stay in step.
    std::vector<std::string_view> headings;
    std::vector<std::string_view> inGroups;
    for (const CodecGroup& group : GroupedCodecList()) {
        headings.push_back(group.heading);
        // No group may be empty.
        EXPECT_FALSE(group.tools.empty()) << group.heading;
        for (const ToolEntry* tool : group.tools) inGroups.push_back(tool->codecName);
    }
    EXPECT_EQ(headings,
              (std::vector<std::string_view>{"Lossy encoders", "Decoders", "Lossless", "Tagging", "Gain"}));
    EXPECT_EQ(inGroups, groupedExpected);
    // Every role in the group its name says, but for the few whose role
    // does not tell: encoders that decode their own format, WavPack's packer.
    const std::map<std::string_view, ToolRole> roles = {
        {"Decoders", ToolRole::Decoder}, {"Tagging", ToolRole::Tagger}, {"Gain", ToolRole::GainTool}};
    for (const CodecGroup& group : GroupedCodecList()) {
        const auto role = roles.find(group.heading);
        if (role == roles.end()) continue;
        for (const ToolEntry* tool : group.tools) EXPECT_EQ(tool->role, role->second) << tool->codecName;
    }

    // The alphabetical order ignores case: "Loudness gain" sits at 9, just before "LPAC", whereas
    // a plain byte comparison would put "LPAC" first because 'P' sorts before 'o'. Likewise
    // "Monkey's Audio" comes before "MP3Gain", and "MP3Gain" before "Mpadec".
    const auto alphabetical = Names(CodecListOrder(true));
    // ASSERT guards the indexing up to position 22 and back() below.
    ASSERT_EQ(alphabetical.size(), 38u);
    const std::vector<std::string_view> start(alphabetical.begin(), alphabetical.begin() + 5);
    EXPECT_EQ(start, (std::vector<std::string_view>{"BladeEnc", "FAAC", "FAAD", "FLAC", "Fraunhofer Fastenc"}));
    EXPECT_EQ(alphabetical[15], "MusePack decoder") << "a decoder comes before its encoder";
    EXPECT_EQ(alphabetical[9], "Loudness gain (ReplayGain 2.0)");
    EXPECT_EQ(alphabetical[22], "Opus decoder");
    EXPECT_EQ(alphabetical.back(), "WavPack encoder");
    // Both orders must hold the same names; only their sequence differs.
    EXPECT_EQ(std::set(alphabetical.begin(), alphabetical.end()), std::set(grouped.begin(), grouped.end()));
}

// Each control name is a fixed prefix plus the row key. The tagger's availability box alone is
// "chktagexe" rather than "chktag".
TEST(Catalogue, ControlNamesFollowTheKeyExceptTheTagger) {
    EXPECT_EQ(AvailabilityBoxName(*FindByKey("lame")), "chklame");
    EXPECT_EQ(PathBoxName(*FindByKey("lame")), "txtlame");
    EXPECT_EQ(BrowseButtonName(*FindByKey("lame")), "cmdlame");
    EXPECT_EQ(AvailabilityBoxName(*FindByKey("tag")), "chktagexe");
    EXPECT_EQ(PathBoxName(*FindByKey("tag")), "txttag");
    EXPECT_EQ(BrowseButtonName(*FindByKey("tag")), "cmdtag");
}

// The later rows' settings keys follow the pattern of the others, and their
// boxes start with the options line each program is usually run with.
TEST(Catalogue, LaterRowsHaveTheirOwnTabKeysAndDefaultOptions) {
    // One fourth-tab row: the expected settings-box names, the default program and options, and
    // its row on that tab.
    struct Case {
        std::string_view key, optionsBox, availabilityBox, defaultProgram, defaultOptions;
        int row;
    };
    // The three fourth-tab rows take rows 1 to 3; the Opus decoder starts with an empty options
    // line.
    for (const Case& c : {Case{"opusenc", "cmbopusenc", "chkopusenc", "opusenc.exe", "--bitrate 128", 1},
                          Case{"opusdec", "cmbopusdec", "chkopusdec", "opusdec.exe", "", 2},
                          Case{"loudgain", "cmbloudgain", "chkloudgain", "loudgain.exe", "-a -k -s e -I 3", 3}}) {
        const ToolEntry* tool = FindByKey(c.key);
        ASSERT_NE(tool, nullptr) << c.key;
        EXPECT_EQ(tool->optionsBox, c.optionsBox);
        EXPECT_EQ(tool->availabilityBox, c.availabilityBox);
        EXPECT_EQ(tool->defaultProgram, c.defaultProgram);
        EXPECT_EQ(tool->defaultOptions, c.defaultOptions);
        EXPECT_EQ(tool->tab, 4);
        EXPECT_EQ(tool->row, c.row);
    }
    // Default options are set only on tab 4; every row on the earlier tabs starts with an empty
    // options line.
    for (const ToolEntry& tool : Catalogue()) {
        if (tool.tab < 4) {
            EXPECT_TRUE(tool.defaultOptions.empty()) << tool.key;
        }
    }
    // Loudness gain works on the input folder, like the other gain tools.
    EXPECT_EQ(ModeOf(*FindByKey("loudgain")), WindowMode::InputFolder);
    EXPECT_EQ(OutputExtension(*FindByKey("opusenc"), "--bitrate 96"), ".opus");
}

// ModeOf picks the window layout from the row: tagger, input folder, or normal for an ordinary
// codec.
TEST(Catalogue, ModesAndSharedPsytelBox) {
    EXPECT_EQ(ModeOf(*FindByCodecName("Tag")), WindowMode::Tagger);
    EXPECT_EQ(ModeOf(*FindByCodecName("WaveGain")), WindowMode::InputFolder);
    EXPECT_EQ(ModeOf(*FindByCodecName("FLAC")), WindowMode::Normal);
    // The two Psytel encoders share one options box and so one preset list.
    EXPECT_EQ(FindByCodecName("Psytel aacenc")->optionsBox, FindByCodecName("Psytel fastenc")->optionsBox);
    EXPECT_EQ(FindByCodecName("Psytel aacenc")->presetFile, "\\Presets\\psytel.cfg");
    // NEncode has no preset file.
    EXPECT_TRUE(FindByCodecName("NEncode")->presetFile.empty());
    // The options-box name carries a suffix that the key alone does not give.
    EXPECT_EQ(FindByCodecName("Fraunhofer MP3Enc 3.1")->optionsBox, "cmbmp3enc31");
}

}  // namespace
}  // namespace cadenzor
