// Choosing a codec: the window mode, the one visible options box, the preset
// buttons and "Add tags", for all 35 codecs; and the options boxes' lists.

#include <QLabel>

#include "main_window_fixture.h"
#include "mainwindow/window_layout.h"
#include "widgets/twips.h"

namespace cadenzor::testing {
namespace {

// The three sets of controls a codec can switch the window to; Expected turns each mode into the
// full row of control states that Look must report.
enum Mode { Normal, Tagger, Input };

// One codec of the list: its text in the codec list, the object name of the only options box that
// shows for it, whether "Add tags" is enabled, and its mode. Both Psytel rows name cmbpsytel, so
// two codecs can share one box.
struct CodecRow {
    const char* codec;
    const char* box;
    bool addTags;
    Mode mode;
};

// clang-format off
constexpr CodecRow kRows[] = {
    {"BladeEnc", "cmbbladeenc", true, Normal},
    {"FAAC", "cmbfaac", true, Normal},
    {"FAAD", "cmbfaad", false, Normal},
    {"FLAC", "cmbflac", true, Normal},
    {"Fraunhofer Fastenc", "cmbfastencc", true, Normal},
    {"Fraunhofer MP3Enc 3.1", "cmbmp3enc31", true, Normal},
    {"Gogo-no-coda", "cmbgogo", true, Normal},
    {"LA", "cmbla", true, Normal},
    {"LAME", "cmblame", true, Normal},
    {"LPAC", "cmblpac", true, Normal},
    {"MAD", "cmbmadplay", false, Normal},
    {"Monkey's Audio", "cmbmac", true, Normal},
    {"MP3Gain", "cmbmp3gain", false, Input},
    {"Mpadec", "cmbmpadec", false, Normal},
    {"MusePack decoder", "cmbmppdec", false, Normal},
    {"MusePack encoder", "cmbmppenc", true, Normal},
    {"NEncode", "cmbnencode", false, Normal},
    {"Ogg Vorbis decoder", "cmboggdec", false, Normal},
    {"Ogg Vorbis encoder", "cmboggenc", true, Normal},
    {"OptimFrog", "cmboptimfrog", true, Normal},
    {"OptimFrog DualStream", "cmbofs", true, Normal},
    {"Psytel aacenc", "cmbpsytel", true, Normal},
    {"Psytel fastenc", "cmbpsytel", true, Normal},
    {"QuickTime", "cmbquicktime", false, Normal},
    {"ReplayGain (for MPC)", "cmbreplaygain", false, Input},
    {"Shorten", "cmbshorten", false, Normal},
    {"Speex decoder", "cmbspeexdec", false, Normal},
    {"Speex encoder", "cmbspeexenc", false, Normal},
    {"Tag", "cmbtag", false, Tagger},
    {"TooLAME", "cmbtoolame", true, Normal},
    {"TTA", "cmbtta", true, Normal},
    {"VorbisGain", "cmbvorbisgain", false, Input},
    {"WaveGain", "cmbwavegain", false, Input},
    {"WavPack decoder", "cmbwvunpack", false, Normal},
    {"WavPack encoder", "cmbwavpack", true, Normal},
};
// clang-format on

// What the user sees of the controls that codec selection switches.
struct Seen {
    // Object names of the options boxes not hidden, in the order OptionsBoxes() gives them;
    // Expected always holds exactly one name.
    std::vector<std::string> visibleBoxes;
    // Each flag is true when its control is enabled, or shown for the two Shown fields.
    bool addTags, presets, outputLabelShown, outputLabelEnabled, inputBoxShown, deleteEnabled;
    bool list, addFiles, remove, clear, folder, browse;

    // Defaulted equality compares every field, including the box names in order, so one EXPECT_EQ
    // checks the whole screen state.
    bool operator==(const Seen&) const = default;
};

// Lets a failed EXPECT_EQ print both Seen values on one line; "list=" runs four flags together
// (list, add, remove, clear) and "folder=" two (folder, browse).
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    for (const std::string& box : s.visibleBoxes) out << box << " ";
    return out << "tags=" << s.addTags << " presets=" << s.presets << " label=" << s.outputLabelShown << "/"
               << s.outputLabelEnabled << " input=" << s.inputBoxShown << " del=" << s.deleteEnabled
               << " list=" << s.list << s.addFiles << s.remove << s.clear << " folder=" << s.folder
               << s.browse;
}

class CodecSelectionTest : public MainWindowTest {
protected:
    // isHidden reads each widget's own hidden state, so the result does not depend on whether the
    // window itself is on screen.
    Seen Look() {
        Seen s{};
        for (OptionsBox* box : window->OptionsBoxes())
            if (!box->isHidden()) s.visibleBoxes.push_back(ToAnsi(box->objectName()));
        s.addTags = Find<QCheckBox>("chkTag")->isEnabled();
        s.presets = Find<QPushButton>("cmd_AddPreset")->isEnabled();
        // The remove-preset button must follow the add-preset button, so the one presets field
        // stands for both.
        EXPECT_EQ(s.presets, Find<QPushButton>("cmd_RmvPreset")->isEnabled());
        s.outputLabelShown = !Find<QLabel>("lblDesc")->isHidden();
        s.outputLabelEnabled = Find<QLabel>("lblDesc")->isEnabled();
        s.inputBoxShown = !Find<QCheckBox>("chkInput")->isHidden();
        s.deleteEnabled = Find<QCheckBox>("chkDel")->isEnabled();
        s.list = window->FileList()->isEnabled();
        s.addFiles = Find<QPushButton>("cmdAdd")->isEnabled();
        s.remove = Find<QPushButton>("cmdRmv")->isEnabled();
        s.clear = Find<QPushButton>("cmdClear")->isEnabled();
        s.folder = Find<QLineEdit>("txtPath")->isEnabled();
        s.browse = Find<QPushButton>("Command1")->isEnabled();
        return s;
    }

    // Fields in the order of Seen: box; tags, presets; label shown, enabled;
    // input box, delete; list, add, remove, clear; folder, browse.
    static Seen Expected(const CodecRow& row, bool t) {
        // NEncode and QuickTime are the only codecs whose preset buttons are disabled, whatever
        // their mode.
        const bool presets = std::string(row.codec) != "NEncode" && std::string(row.codec) != "QuickTime";
        const std::vector<std::string> box = {row.box};
        // Normal enables everything but hides the input box; Tagger keeps the label shown but
        // disabled and disables delete, folder and browse; Input hides the label and shows the
        // input box, and its tick t swaps the list, add and remove against folder and browse,
        // while clear stays enabled either way.
        switch (row.mode) {
            case Normal:
                return {box,  row.addTags, presets, true, true, false, true,
                        true, true,        true,    true, true, true};
            case Tagger:
                return {box,  row.addTags, presets, true, false, false, false,
                        true, true,        true,    true, false, false};
            case Input:
                return {box, row.addTags, presets, false, false, true, false, !t, !t, !t, true, t, t};
        }
        // Not reached for the three enumerators; it gives the function a return on every path.
        return {};
    }
};

TEST_F(CodecSelectionTest, EveryCodecSetsItsModeBoxAndControls) {
    Start();
    // Keeps the table at all 35 codecs, so a dropped row fails here rather than going untested.
    ASSERT_EQ(std::size(kRows), 35u);
    // The tick is set once before the rows, and the check after each comparison shows that
    // selecting codecs never changes it.
    for (bool inputTicked : {false, true}) {
        Find<QCheckBox>("chkInput")->setChecked(inputTicked);
        // Each row is reached from a codec of another mode, so no state leaks
        // from the row before.
        for (const char* from : {"LAME", "Tag", "WaveGain"}) {
            // Each row is reached from LAME (Normal), Tag (Tagger) and WaveGain (Input), so 35
            // rows × 3 starting codecs × 2 ticks gives 210 comparisons.
            for (const CodecRow& row : kRows) {
                SelectCodec(from);
                SelectCodec(row.codec);
                EXPECT_EQ(Look(), Expected(row, inputTicked))
                    << row.codec << " after " << from << ", input ticked " << inputTicked;
                EXPECT_EQ(Find<QCheckBox>("chkInput")->isChecked(), inputTicked);
            }
        }
    }
}

// Under an Input codec the tick alone swaps the file list and its buttons for the folder box, and
// back.
TEST_F(CodecSelectionTest, TickingInputDirSwitchesBetweenListAndFolder) {
    Start();
    SelectCodec("VorbisGain");
    QCheckBox* input = Find<QCheckBox>("chkInput");
    input->setChecked(true);
    EXPECT_FALSE(window->FileList()->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("cmdAdd")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("cmdClear")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("txtPath")->isEnabled());
    // The list is drawn greyed on the button face.
    const QPalette palette = window->FileList()->palette();
    // The disabled list's base colour is the active button colour, so it reads as greyed;
    // unticking restores the normal base colour.
    EXPECT_EQ(palette.color(QPalette::Base),
              QApplication::palette().color(QPalette::Active, QPalette::Button));
    input->setChecked(false);
    EXPECT_TRUE(window->FileList()->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("txtPath")->isEnabled());
    EXPECT_EQ(window->FileList()->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Active, QPalette::Base));
}

TEST_F(CodecSelectionTest, ShownBoxTakesTheWindowWidthAndKeepsItsText) {
    Start();
    // The resize is followed by processEvents so the layout has settled before any width is read.
    window->resize(600, 400);
    QApplication::processEvents();
    Box("cmbfaac")->setEditText(QStringLiteral("-q 100"));
    SelectCodec("FAAC");
    // The shown box spans the window's outer width in twips less kOptionsBoxWidthOffset, converted
    // to pixels.
    EXPECT_EQ(Box("cmbfaac")->width(), TwipsToPixels(window->OuterWidthTwips() - kOptionsBoxWidthOffset));
    EXPECT_EQ(ToAnsi(Box("cmbfaac")->currentText()), "-q 100");
    // Showing the box must leave its kept text unselected, so typing does not overwrite it.
    EXPECT_FALSE(Box("cmbfaac")->lineEdit()->hasSelectedText());
    // The two Psytel codecs share cmbpsytel, so text typed under one is still there under the
    // other.
    SelectCodec("Psytel aacenc");
    Box("cmbpsytel")->setEditText(QStringLiteral("-shared"));
    SelectCodec("Psytel fastenc");
    EXPECT_EQ(ToAnsi(Box("cmbpsytel")->currentText()), "-shared");
}

TEST_F(CodecSelectionTest, PresetFileIsReadOnceAndOnlyIntoAnEmptyList) {
    app.MakeFolder("Presets");
    // CRLF lines with an empty line and a whitespace-only line: both are dropped, while the
    // surviving line keeps its leading and trailing spaces.
    app.Write("Presets/lame.cfg", "-V2\r\n\r\n   \r\n  --preset extreme  \r\n");
    Start();
    SelectCodec("LAME");
    EXPECT_EQ(Box("cmblame")->Entries(),
              QStringList({QStringLiteral("-V2"), QStringLiteral("  --preset extreme  ")}));
    // Filling the list chooses no entry; the edit text stays empty.
    EXPECT_EQ(Box("cmblame")->currentText(), QString());
    Box("cmblame")->setEditText(QStringLiteral("typed"));
    // Rewriting the file after the first read must not change the box: the count stays 2 and the
    // typed text is kept.
    app.Write("Presets/lame.cfg", "changed\r\n");
    SelectCodec("FAAC");
    SelectCodec("LAME");
    EXPECT_EQ(Box("cmblame")->count(), 2);
    EXPECT_EQ(ToAnsi(Box("cmblame")->currentText()), "typed");
}

// Only CRLF ends an entry; a file with bare LFs becomes one entry that holds them.
TEST_F(CodecSelectionTest, BareLineFeedsMakeOneEntry) {
    app.MakeFolder("Presets");
    app.Write("Presets/faac.cfg", "-q 100\n-q 200\n");
    Start();
    SelectCodec("FAAC");
    EXPECT_EQ(Box("cmbfaac")->Entries(), QStringList({QStringLiteral("-q 100\n-q 200\n")}));
}

// Only the LAME and Tag boxes fit their drop-down to the widest entry; FAAC with the same long
// entry is left narrower.
TEST_F(CodecSelectionTest, LameAndTagListsWidenToTheirLongestEntry) {
    app.MakeFolder("Presets");
    const std::string wide(120, 'W');
    app.Write("Presets/lame.cfg", "-V2\r\n" + wide + "\r\n");
    app.Write("Presets/faac.cfg", wide + "\r\n");
    Start();
    SelectCodec("LAME");
    // Measured with the window's font; for an entry 840 px wide, FittedDropDownWidth must give
    // 870.
    const int widest = QFontMetrics(window->font()).horizontalAdvance(Q(wide));
    EXPECT_EQ(Box("cmblame")->FittedDropDownWidth(), widest + 30);
    Box("cmblame")->showPopup();
    EXPECT_GE(Box("cmblame")->view()->width(), widest + 30);
    Box("cmblame")->hidePopup();
    SelectCodec("FAAC");
    Box("cmbfaac")->showPopup();
    EXPECT_LT(Box("cmbfaac")->view()->minimumWidth(), widest);
    Box("cmbfaac")->hidePopup();
}

TEST_F(CodecSelectionTest, HelpAndFolderTooltipsFollowTheCodec) {
    Start();
    SelectCodec("LAME");
    QLineEdit* path = Find<QLineEdit>("txtPath");
    // Tooltips are set when the pointer enters, so an Enter event is sent before each read.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(path, &enter);
    EXPECT_EQ(ToAnsi(path->toolTip()),
              "Leave this field empty if you want the output files in the same folder as the source files");
    QPushButton* help = Find<QPushButton>("cmdHelp");
    QApplication::sendEvent(help, &enter);
    EXPECT_EQ(ToAnsi(help->toolTip()), "LAME help");
    SelectCodec("WaveGain");
    QApplication::sendEvent(path, &enter);
    // Under an Input codec such as WaveGain the folder box has no tooltip.
    EXPECT_TRUE(path->toolTip().isEmpty());
}

}  // namespace
}  // namespace cadenzor::testing
