// The "+" and "-" buttons against the bytes of the preset files, and the
// preset file text itself.

#include <QTest>
#include <filesystem>

#include "main_window_fixture.h"
#include "mainwindow/preset_file.h"

namespace cadenzor::testing {
namespace {

// Only CRLF ends a preset: a lone LF or CR stays inside it, and a line that is empty or all spaces
// is skipped. A kept preset is not trimmed. Writing puts CRLF after every preset, the last one
// too, so an empty list gives empty text.
TEST(PresetFileText, SplitsAtCrLfOnlyAndSkipsBlankLines) {
    struct Case {
        std::string text;
        std::vector<std::string> presets;
    };
    // Worked case: "-V2\r\n\r\n   \r\n  -b 320  \r\n" splits into "-V2", "", "   ", "  -b 320  "
    // and a trailing "". The three blank pieces go, which leaves two presets.
    const Case cases[] = {
        {"", {}},
        {"-V2", {"-V2"}},
        {"-V2\r\n", {"-V2"}},
        {"-V2\r\n\r\n   \r\n  -b 320  \r\n", {"-V2", "  -b 320  "}},
        {"a\nb\n", {"a\nb\n"}},
        {"a\rb", {"a\rb"}},
        {"a\r\n\r\nb", {"a", "b"}},
        {std::string("\0\r\nx", 4), {"x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePresetText(c.text), c.presets) << c.text;
    EXPECT_EQ(PresetFileText({}), "");
    EXPECT_EQ(PresetFileText({"-V2", " a "}), "-V2\r\n a \r\n");
}

class PresetsTest : public MainWindowTest {
protected:
    void Click(const char* button) { Find<QPushButton>(button)->click(); }
    // Starts with a preset file in place and the codec chosen; its box.
    OptionsBox* StartWithPresets(const std::string& file, const std::string& text, const std::string& codec,
                                 const char* box) {
        app.MakeFolder("Presets");
        app.Write("Presets/" + file, text);
        Start();
        SelectCodec(codec);
        return Box(box);
    }
    // Picks entry i from the box's drop-down list, as the user does.
    void Pick(OptionsBox* box, int i) {
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice.
        // Emitting it by hand runs whatever reacts to a real pick.
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

// "+" rewrites the whole file from the list. The blank line in the old text is dropped, the
// missing final CRLF is added, and the typed line is saved trimmed while the box keeps its spaces.
TEST_F(PresetsTest, PlusSavesTheTrimmedLineAndRewritesTheFile) {
    OptionsBox* box = StartWithPresets("lame.cfg", "-V2\r\n\r\n-b 320", "LAME", "cmblame");
    box->setEditText(QStringLiteral("  --preset extreme  "));
    Click("cmd_AddPreset");
    EXPECT_EQ(app.Read("Presets/lame.cfg"), "-V2\r\n-b 320\r\n--preset extreme\r\n");
    EXPECT_EQ(ToAnsi(box->currentText()), "  --preset extreme  ");
    // Adding leaves nothing picked, so the next "+" appends a second copy; duplicates are not
    // refused.
    EXPECT_EQ(box->PickedIndex(), -1);
    Click("cmd_AddPreset");
    EXPECT_EQ(app.Read("Presets/lame.cfg"), "-V2\r\n-b 320\r\n--preset extreme\r\n--preset extreme\r\n");
    // "-" right after "+" finds nothing picked.
    Click("cmd_RmvPreset");
    // Four entries remain: -V2, -b 320 and both copies of --preset extreme.
    EXPECT_EQ(box->count(), 4);
}

TEST_F(PresetsTest, PlusWithAnEmptyBoxLeavesTheFileAlone) {
    Start();
    SelectCodec("FAAC");
    Click("cmd_AddPreset");
    // With no text, "+" neither creates the file nor adds an empty entry.
    EXPECT_FALSE(std::filesystem::exists(app.Posix("Presets/faac.cfg")));
    EXPECT_EQ(Box("cmbfaac")->count(), 0);
}

TEST_F(PresetsTest, MinusRemovesThePickedEntryAndPicksTheOneBefore) {
    OptionsBox* box =
        StartWithPresets("oggenc.cfg", "-q 3\r\n-q 5\r\n-q 8\r\n", "Ogg Vorbis encoder", "cmboggenc");
    Pick(box, 2);
    Click("cmd_RmvPreset");
    // Removing entry 2 of three picks entry 1, "-q 5", the one before it.
    EXPECT_EQ(app.Read("Presets/oggenc.cfg"), "-q 3\r\n-q 5\r\n");
    EXPECT_EQ(ToAnsi(box->currentText()), "-q 5");
    EXPECT_EQ(box->PickedIndex(), 1);

    Pick(box, 0);
    Click("cmd_RmvPreset");
    EXPECT_EQ(app.Read("Presets/oggenc.cfg"), "-q 5\r\n");
    // Removing entry 0 has no entry before it, so the box ends empty with nothing picked.
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(box->PickedIndex(), -1);

    Pick(box, 0);
    Click("cmd_RmvPreset");
    EXPECT_EQ(app.Read("Presets/oggenc.cfg"), "");
    // Removing the last preset leaves an empty file rather than deleting it.
    EXPECT_TRUE(std::filesystem::exists(app.Posix("Presets/oggenc.cfg")));
}

TEST_F(PresetsTest, TypingOverAPickedEntryForgetsThePick) {
    OptionsBox* box = StartWithPresets("flac.cfg", "-8\r\n-5\r\n", "FLAC", "cmbflac");
    Pick(box, 1);
    // Editing the text after a pick forgets the pick, so "-" removes nothing and the file keeps
    // both lines.
    box->lineEdit()->setText(QStringLiteral("-5 -V"));
    Click("cmd_RmvPreset");
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(app.Read("Presets/flac.cfg"), "-8\r\n-5\r\n");
}

// Typed text is the options line as typed: it is not completed from the
// presets (in any case), Enter does not pick the preset it resembles, and
// leaving the box keeps it.
TEST_F(PresetsTest, TypedTextIsNeitherCompletedNorPicked) {
    const char* presets = "-V2 --vbr-new\r\n-B 320\r\n";
    OptionsBox* box = StartWithPresets("lame.cfg", presets, "LAME", "cmblame");
    // keyClicks and keyClick need focus, and focus needs an active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // "-V" is a prefix of a preset, and "-b" differs from "-B 320" only in case. "-V2 --vbr-new"
    // equals a preset exactly, yet none of them may be completed or picked.
    for (const char* typed : {"-V", "-b", "-V2 --vbr-new"}) {
        box->setFocus();
        box->clearEditText();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(typed));
        EXPECT_EQ(ToAnsi(box->currentText()), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(ToAnsi(box->currentText()), typed);
        EXPECT_EQ(box->PickedIndex(), -1) << typed;
        // "-" leaves the file unchanged, which confirms nothing was picked.
        Click("cmd_RmvPreset");
        EXPECT_EQ(app.Read("Presets/lame.cfg"), presets) << typed;
        // Moving focus to the folder box must keep the typed text as it is.
        Find<QLineEdit>("txtPath")->setFocus();
        EXPECT_EQ(ToAnsi(box->currentText()), typed);
    }
}

TEST_F(PresetsTest, BothPsytelCodecsShareOneFile) {
    Start();
    SelectCodec("Psytel fastenc");
    Box("cmbpsytel")->setEditText(QStringLiteral("-fast"));
    Click("cmd_AddPreset");
    SelectCodec("Psytel aacenc");
    // Switching to the other Psytel codec shows the same box, which already holds the entry saved
    // from the first.
    EXPECT_EQ(Box("cmbpsytel")->count(), 1);
    EXPECT_EQ(app.Read("Presets/psytel.cfg"), "-fast\r\n");
}

TEST_F(PresetsTest, UnwritableFileIsReportedAndTheListKeepsTheChange) {
    // A folder where the file should be: the write fails whoever runs the test.
    app.MakeFolder("Presets/lame.cfg");
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("-V0"));
    Click("cmd_AddPreset");
    // The entry stays in the list although the save failed, and a single warning reports it.
    EXPECT_EQ(Box("cmblame")->count(), 1);
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Warning);
    EXPECT_NE(DialogSeams::Messages()[0].text.find("not saved"), std::string::npos);
}

TEST_F(PresetsTest, NEncodeAndQuickTimeHaveNoPresets) {
    // A settings file already present means this is not a first start. No well-known presets are
    // written, so the folder is empty for the check below.
    app.Write("Cadenzor.ini", "[Control Data]\r\n");
    Start();
    for (const char* codec : {"NEncode", "QuickTime"}) {
        SelectCodec(codec);
        EXPECT_FALSE(Find<QPushButton>("cmd_AddPreset")->isEnabled()) << codec;
        // These are called directly, past the disabled button, so they must do nothing for a codec
        // without presets.
        window->AddPreset();
        window->RemovePreset();
    }
    EXPECT_TRUE(std::filesystem::is_empty(app.Posix("Presets")));
}

// A first start writes each encoder's well-known options lines as its preset
// file, the first also in its options box; a later start writes none.
TEST_F(PresetsTest, FirstStartWritesWellKnownPresets) {
    struct Case {
        const char* codec;
        const char* box;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"LAME", "cmblame", "lame.cfg", "-V2\r\n-V0\r\n-b 320\r\n"},
        {"Ogg Vorbis encoder", "cmboggenc", "oggenc.cfg", "-q 5\r\n-q 7\r\n"},
        {"FLAC", "cmbflac", "flac.cfg", "-8\r\n-5\r\n"},
        {"MusePack encoder", "cmbmppenc", "mppenc.cfg", "--standard\r\n--extreme\r\n"},
        {"Speex encoder", "cmbspeexenc", "speexenc.cfg", "--quality 8\r\n"},
        {"WavPack encoder", "cmbwavpack", "wavpack.cfg", "-h\r\n-hh\r\n"},
        {"TooLAME", "cmbtoolame", "toolame.cfg", "-b 192\r\n"},
        {"Opus encoder", "cmbopusenc", "opusenc.cfg", "--bitrate 128\r\n"},
    };
    Start();
    std::size_t written = 0;
    // Every file in Presets is counted, so one written for a codec outside the table fails the
    // count.
    for (const auto& entry : std::filesystem::directory_iterator(app.Posix("Presets"))) {
        (void)entry;
        ++written;
    }
    EXPECT_EQ(written, std::size(cases)) << "only encoders with a well-known setting";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        EXPECT_EQ(app.Read(std::string("Presets/") + c.file), c.text);
        SelectCodec(c.codec);
        OptionsBox* box = Box(c.box);
        // The box starts with the file's first line. For "-V2\r\n-V0\r\n-b 320\r\n", the text up
        // to the first CR is "-V2".
        EXPECT_EQ(ToAnsi(box->currentText()), std::string(c.text).substr(0, std::string(c.text).find('\r')));
        // Joining the entries with CRLF and adding a final CRLF must give back the file text byte
        // for byte.
        EXPECT_EQ(ToAnsi(box->Entries().join(QStringLiteral("\r\n"))) + "\r\n", c.text);
    }
}

// A file that exists is never written over, even empty, and its box keeps
// the text it starts with; a preset removed stays removed after a restart.
TEST_F(PresetsTest, FirstStartLeavesExistingFilesAndRemovalsStick) {
    app.MakeFolder("Presets");
    app.Write("Presets/lame.cfg", "--preset extreme\r\n");
    app.Write("Presets/oggenc.cfg", "");
    Start();
    EXPECT_EQ(app.Read("Presets/lame.cfg"), "--preset extreme\r\n");
    EXPECT_EQ(app.Read("Presets/oggenc.cfg"), "");
    // Only the missing flac.cfg is written. The existing files are not seeded into their boxes,
    // which start empty.
    EXPECT_EQ(app.Read("Presets/flac.cfg"), "-8\r\n-5\r\n");
    EXPECT_EQ(ToAnsi(Box("cmblame")->currentText()), "");
    EXPECT_EQ(ToAnsi(Box("cmboggenc")->currentText()), "");

    SelectCodec("FLAC");
    Pick(Box("cmbflac"), 1);
    Click("cmd_RmvPreset");
    EXPECT_EQ(app.Read("Presets/flac.cfg"), "-8\r\n");
    // The first Restart shows a removal survives a restart. Deleting wavpack.cfg before the second
    // Restart shows that a missing file is not written again after the first start.
    Restart();
    std::filesystem::remove(app.Posix("Presets/wavpack.cfg"));
    Restart();
    EXPECT_EQ(app.Read("Presets/flac.cfg"), "-8\r\n");
    EXPECT_FALSE(std::filesystem::exists(app.Posix("Presets/wavpack.cfg"))) << "only a first start writes them";
}

}  // namespace
}  // namespace cadenzor::testing
