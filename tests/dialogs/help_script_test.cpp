/*
 * Tests the builders of help.bat, the batch file that shows a tool's help. The pure builders take
 * hand-made OsFacts and paths, so each script is compared whole, line breaks included.
 * ToolHelpTest then goes through the dialog fixture: ShowCodecHelp, ShowTagHelp and
 * StartProgramWindow read the program paths from the Locations dialog. They write help.bat into
 * the fixture's temporary folder and hand it to a ScriptRecorder, which records each start instead
 * of running it.
 */
#include "dialogs/help_script.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <map>

#include "dialogs/dialog_fixture.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/tool_help.h"

namespace cadenzor {
namespace {

// Only the XP fact is set and every other fact stays false; XP gets the closing "echo." and
// "pause" lines.
OsFacts WindowsXp() {
    OsFacts os;
    os.IsWinXP = true;
    return os;
}

// Only the 98-or-later fact is set; of the versions tested, this is the one whose scripts end
// right after the program line.
OsFacts Windows98() {
    OsFacts os;
    os.IsWin98OrLater = true;
    return os;
}

// The program folder: a program path without a colon gets a "C:" drive line and a cd into this
// folder.
const std::string kApp = "C:\\Program Files\\Cadenzor";

// Every codec of the codec list with the help switch its program takes.
const std::map<std::string, std::string> kSwitches = {
    {"BladeEnc", ""},
    {"Gogo-no-coda", ""},
    {"LA", ""},
    {"Monkey's Audio", ""},
    {"NEncode", ""},
    {"QuickTime", ""},
    {"ReplayGain (for MPC)", ""},
    {"WavPack decoder", ""},
    {"WavPack encoder", ""},
    {"Fraunhofer Fastenc", " -h"},
    {"Fraunhofer MP3Enc 3.1", " -h"},
    {"LPAC", " -h"},
    {"Ogg Vorbis decoder", " -h"},
    {"Psytel aacenc", " -h"},
    {"Psytel fastenc", " -h"},
    {"Shorten", " -h"},
    {"Speex decoder", " -h"},
    {"Speex encoder", " -h"},
    {"TooLAME", " -h"},
    {"TTA", " -h"},
    {"VorbisGain", " -h"},
    {"WaveGain", " -h"},
    {"Opus encoder", " --help | more"},
    {"Opus decoder", " --help | more"},
    {"Loudness gain (ReplayGain 2.0)", " --help | more"},
    {"FAAD", " -h | more"},
    {"MAD", " -h | more"},
    {"Mpadec", " -h | more"},
    {"MusePack decoder", " -h | more"},
    {"Ogg Vorbis encoder", " -h | more"},
    {"OptimFrog DualStream", " --help | more"},
    {"Tag", " --help | more"},
    {"OptimFrog", " --help"},
    {"FAAC", " --long-help | more"},
    {"MusePack encoder", " --longhelp | more"},
    {"LAME", " -? | more"},
    {"FLAC", " -H | more"},
    {"MP3Gain", " /?"},
};

// Checks that the codec list and the switch table stay in step: both sizes are pinned at 38, and
// every codec must have an entry in the table.
TEST(HelpScript, EveryCodecRunsItsProgramWithItsSwitch) {
    ASSERT_EQ(kSwitches.size(), 38u);
    for (const ToolEntry* tool : CodecListOrder(true)) {
        const std::string codec(tool->codecName);
        ASSERT_TRUE(kSwitches.count(codec)) << codec;
        // These two codecs run their help without a console, so their scripts never get the
        // closing lines, even on XP.
        const bool hidden = codec == "NEncode" || codec == "QuickTime";
        EXPECT_EQ(HelpRunsHidden(codec), hidden) << codec;
        std::string expected =
            "@echo off\r\nC:\r\ncd \"C:\\Program Files\\Cadenzor\"\r\n\"prog.exe\"" + kSwitches.at(codec);
        if (!hidden) expected += "\r\necho.\r\npause";
        EXPECT_EQ(CodecHelpScript(codec, "prog.exe", kApp, WindowsXp()), expected) << codec;
    }
    EXPECT_EQ(CodecListOrder(true).size(), 38u);
}

// A colon marks a full path, which is run as given. A relative path, or an empty one, is run from
// kApp, so the drive and cd lines are added; an empty path still ends up as a quoted "" with the
// switch.
TEST(HelpScript, DriveAndFolderLinesOnlyForPathsWithoutAColon) {
    struct Case {
        std::string path;
        std::string expected;
    };
    for (const Case& c : {
             Case{"lame.exe",
                  "@echo off\r\nC:\r\ncd \"C:\\Program Files\\Cadenzor\"\r\n\"lame.exe\" -? | more"},
             Case{"bin\\lame.exe",
                  "@echo off\r\nC:\r\ncd \"C:\\Program Files\\Cadenzor\"\r\n\"bin\\lame.exe\" -? | more"},
             Case{"D:\\Tools\\lame.exe", "@echo off\r\n\"D:\\Tools\\lame.exe\" -? | more"},
             Case{"Z:\\usr\\bin\\lame", "@echo off\r\n\"Z:\\usr\\bin\\lame\" -? | more"},
             Case{"", "@echo off\r\nC:\r\ncd \"C:\\Program Files\\Cadenzor\"\r\n\"\" -? | more"},
         })
        EXPECT_EQ(CodecHelpScript("LAME", c.path, kApp, Windows98()), c.expected) << c.path;
}

// The closing lines are dropped only when the 98-or-later fact is the one that holds.
TEST(HelpScript, ClosingLinesFollowTheWindowsVersion) {
    OsFacts nt4;
    nt4.IsWinNT4 = true;
    OsFacts w2000;
    w2000.IsWin2000 = true;
    const std::string program = "@echo off\r\n\"C:\\lame.exe\" -? | more";
    EXPECT_EQ(CodecHelpScript("LAME", "C:\\lame.exe", kApp, WindowsXp()), program + "\r\necho.\r\npause");
    EXPECT_EQ(CodecHelpScript("LAME", "C:\\lame.exe", kApp, nt4), program + "\r\necho.\r\npause");
    EXPECT_EQ(CodecHelpScript("LAME", "C:\\lame.exe", kApp, w2000), program + "\r\necho.\r\npause");
    EXPECT_EQ(CodecHelpScript("LAME", "C:\\lame.exe", kApp, Windows98()), program);
    // Every later Windows, and Linux, where none of the tests holds: the
    // console would close before the help could be read.
    EXPECT_EQ(CodecHelpScript("LAME", "C:\\lame.exe", kApp, OsFacts{}), program + "\r\necho.\r\npause");
    // No codec in the list: only the first line and the closing lines.
    EXPECT_EQ(CodecHelpScript("", "", kApp, WindowsXp()), "@echo off\r\necho.\r\npause");
    // With no codec there is no program line, so only "@echo off" is left on 98.
    EXPECT_EQ(CodecHelpScript("", "", kApp, Windows98()), "@echo off");
}

// The tagger's script gets a bare "pause" without "echo.", and it gets no drive or cd lines even
// for a relative name.
TEST(HelpScript, TaggerHelpHasNoFolderLinesAndPausesOnNt) {
    EXPECT_EQ(TagHelpScript("tag.exe", WindowsXp()), "@echo off\r\n\"tag.exe\" --help | more\r\npause");
    EXPECT_EQ(TagHelpScript("tag.exe", Windows98()), "@echo off\r\n\"tag.exe\" --help | more");
    EXPECT_EQ(TagHelpScript("tag.exe", OsFacts{}), "@echo off\r\n\"tag.exe\" --help | more\r\npause");
}

// The drive and cd lines come from the folder argument ("E:\\Cad" gives "E:"), even when the
// program path has a colon of its own.
TEST(HelpScript, NEncodeAlwaysChangesToTheProgramFolder) {
    EXPECT_EQ(ProgramWindowScript("D:\\NEncode\\NEncode.exe", "E:\\Cad"),
              "@echo off\r\nE:\r\ncd \"E:\\Cad\"\r\n\"D:\\NEncode\\NEncode.exe\"");
}

// cmd.exe reads % as the start of a variable in a batch file, so "E:\\100%" is written as
// "E:\\100%%".
TEST(HelpScript, PercentInTheProgramFolderIsDoubled) {
    EXPECT_EQ(ProgramWindowScript("D:\\NEncode\\NEncode.exe", "E:\\100%"),
              "@echo off\r\nE:\r\ncd \"E:\\100%%\"\r\n\"D:\\NEncode\\NEncode.exe\"");
}

// QuickTime's help runs the program stored under its companion's key; the other codecs map to
// their own lower-case key, and an empty name gives "".
TEST(HelpScript, QuickTimeRunsItsCompanionAndTheRestTheirOwnTool) {
    EXPECT_EQ(HelpToolKey("QuickTime"), "qutibacoas");
    EXPECT_EQ(HelpToolKey("LAME"), "lame");
    EXPECT_EQ(HelpToolKey("Tag"), "tag");
    EXPECT_EQ(HelpToolKey(""), "");
}

// A backslash is added only for an empty folder when the flag is true; a folder that already ends
// in one gets no second one. The tooltip appends " help" even to an empty name.
TEST(HelpScript, PathAndTooltip) {
    EXPECT_EQ(HelpScriptPath("C:\\TEMP\\", true), "C:\\TEMP\\help.bat");
    EXPECT_EQ(HelpScriptPath("C:\\TEMP\\", false), "C:\\TEMP\\help.bat");
    EXPECT_EQ(HelpScriptPath("", true), "\\help.bat");
    EXPECT_EQ(HelpScriptPath("", false), "help.bat");
    EXPECT_EQ(HelpButtonTooltip("LAME"), "LAME help");
    EXPECT_EQ(HelpButtonTooltip(""), " help");
}

// Writing and starting, with the paths from the Locations dialog.
class ToolHelpTest : public testing::DialogTest {
protected:
    // This is the fixture's temporary folder: SetUp points GetTempPath at "tmp".
    std::string HelpFile() const { return app.Read("tmp/help.bat"); }
};

// With this version the script keeps its closing lines, and the file as written ends in CRLF. The
// drive line is the first two characters of the app folder's Windows form.
TEST_F(ToolHelpTest, CodecHelpWritesHelpBatAndStartsItInAWindow) {
    platform.version = {true, kPlatformWin32NT, 5, 1};
    ShowCodecHelp("LAME", starts);
    EXPECT_EQ(HelpFile(), "@echo off\r\n" + app.Windows().substr(0, 2) + "\r\ncd \"" + app.Windows() +
                              "\"\r\n\"lame.exe\" -? | more\r\necho.\r\npause\r\n");
    ASSERT_EQ(starts.started.size(), 1u);
    EXPECT_EQ(starts.started[0].scriptPath, platform.tempFolder + "help.bat");
    EXPECT_TRUE(starts.started[0].console);
}

// The companion's path has a colon, so no folder lines are written. Running hidden means no
// console and no pause.
TEST_F(ToolHelpTest, QuickTimeHelpRunsTheCompanionHidden) {
    platform.version = {true, kPlatformWin32NT, 5, 1};
    Locations().PathBox("qutibacoas")->setText(QStringLiteral("C:\\QT\\qtc.exe"));
    ShowCodecHelp("QuickTime", starts);
    EXPECT_EQ(HelpFile(), "@echo off\r\n\"C:\\QT\\qtc.exe\"\r\n");
    ASSERT_EQ(starts.started.size(), 1u);
    EXPECT_FALSE(starts.started[0].console);
}

// Both calls write the same help.bat: the second overwrites the first, while the recorded starts
// accumulate. The tagger's script uses the typed path as given.
TEST_F(ToolHelpTest, TaggerHelpAndNEncodeReadTheirPathBoxes) {
    Locations().PathBox("tag")->setText(QStringLiteral("D:\\t\\tag.exe"));
    ShowTagHelp(starts);
    // Here, as on every NT-family Windows, the window waits for a key.
    EXPECT_EQ(HelpFile(), "@echo off\r\n\"D:\\t\\tag.exe\" --help | more\r\npause\r\n");
    // NEncode's empty path box falls back to "nencode.exe", which runs after the drive and cd
    // lines into the app folder.
    StartProgramWindow("nencode", starts);
    EXPECT_EQ(HelpFile(), "@echo off\r\n" + app.Windows().substr(0, 2) + "\r\ncd \"" + app.Windows() +
                              "\"\r\n\"nencode.exe\"\r\n");
    ASSERT_EQ(starts.started.size(), 2u);
    EXPECT_TRUE(starts.started[0].console);
    EXPECT_FALSE(starts.started[1].console);
}

// The folder does not exist, so help.bat cannot be written and nothing is started.
TEST_F(ToolHelpTest, AnUnwritableFolderStartsNothing) {
    platform.tempFolder = app.Windows("missing") + "\\";
    ShowCodecHelp("LAME", starts);
    EXPECT_TRUE(starts.started.empty());
}

// Not the current folder or the drive's root instead: either may be anybody's.
TEST_F(ToolHelpTest, WithoutATemporaryFolderNothingIsWrittenAndTheUserIsTold) {
    // Each of the three entry points warns once, which gives three messages and no starts.
    platform.tempFolder = "";
    ShowCodecHelp("LAME", starts);
    ShowTagHelp(starts);
    StartProgramWindow("nencode", starts);
    EXPECT_TRUE(starts.started.empty());
    ASSERT_EQ(DialogSeams::Messages().size(), 3u);
    for (const auto& message : DialogSeams::Messages()) {
        EXPECT_EQ(message.text, "There is no temporary folder for help.bat, so the help was not shown.");
        EXPECT_EQ(message.icon, MessageIcon::Warning);
    }
}

}  // namespace
}  // namespace cadenzor
