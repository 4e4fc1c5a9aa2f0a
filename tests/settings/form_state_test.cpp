/*
 * Tests for the form-state store: SaveFormState writes a form's placement under [Form Data] and
 * its control values under [Control Data] in an INI file, and RestoreFormState reads them back
 * into a FakeForm. StorePlatform puts the executable folder in a temporary folder, so the default
 * file is Cadenzor.ini there, and counts single and batch profile calls; with these counts the
 * tests check that a save is one batch write and a restore one batch read. SetUp installs this
 * platform as the current one and TearDown clears it again. Expected file text is built with
 * Lines, using CRLF line endings.
 */
#include "settings/form_state.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"
#include "settings/form_state_fake.h"

namespace cadenzor {
namespace {

using testing::FakeControl;
using testing::FakeForm;

// The executable lies in the test's own folder; profile calls are counted.
class StorePlatform : public PosixPlatform {
public:
    std::string folder;
    // Counters the tests read, and reset where needed, to see which profile calls the store made.
    int singleReads = 0, batchReads = 0, singleWrites = 0, batchWrites = 0;

    std::string ExecutableFolder() override { return folder; }
    // A copy placed in the test's own folder keeps its files there.
    bool PortableWithoutSettings() override { return true; }
    std::string GetPrivateProfileString(const std::string& s, const std::string& k, std::size_t n,
                                        const std::string& f) override {
        ++singleReads;
        return PosixPlatform::GetPrivateProfileString(s, k, n, f);
    }
    bool WritePrivateProfileString(const std::string& s, const std::string& k, const std::string& v,
                                   const std::string& f) override {
        ++singleWrites;
        return PosixPlatform::WritePrivateProfileString(s, k, v, f);
    }
    std::vector<std::string> GetPrivateProfileStrings(const std::vector<ProfileKey>& keys, std::size_t n,
                                                      const std::string& f) override {
        ++batchReads;
        return PosixPlatform::GetPrivateProfileStrings(keys, n, f);
    }
    bool WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& f) override {
        ++batchWrites;
        return PosixPlatform::WritePrivateProfileStrings(entries, f);
    }
};

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    // Every line, the last included, ends in "\r\n", so the result can be compared with the whole
    // file text.
    for (std::string_view line : lines) (text += line) += "\r\n";
    return text;
}

class FormStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform must be current before any save or restore, since the store finds its
        // folder and file through it.
        platform.folder = app.Windows();
        SetCurrentPlatform(&platform);
    }
    // Cleared so no later test reaches this fixture's platform after it is destroyed.
    void TearDown() override { SetCurrentPlatform(nullptr); }

    std::string Ini() const { return app.Read("Cadenzor.ini"); }
    void WriteIni(const std::string& text) const { app.Write("Cadenzor.ini", text); }

    // A form like the main window: placement, a check box, a control array
    // member, option buttons, text boxes, a combo box, a list view and a label.
    static void Populate(FakeForm& form) {
        // Geometry values in twips.
        form.left = 1200, form.top = 900, form.width = 6135, form.height = 4800;
        form.tag = "main";
        form.Add("Label", "Label1").values["Caption"] = std::string("Codec:");
        auto& list = form.Add("ListView", "lvMp3");
        list.itemCount = 2;
        list.values["ColumnWidth#1"] = 4815.0;
        list.values["ColumnWidth#2"] = 600.0;
        form.Add("CheckBox", "chkDel").values["Value"] = 1.0;
        // Index 2 makes this a control array member, saved under the key "chkInput(2)".
        form.Add("CheckBox", "chkInput", 2).values["Value"] = 2.0;
        form.Add("OptionButton", "optA").values["Value"] = true;
        form.Add("OptionButton", "optB").values["Value"] = false;
        form.Add("TextBox", "txtPath").values["Text"] = std::string("D:\\Out\\");
        // A text box with a password character; the save is expected to write its value as empty.
        auto& secret = form.Add("TextBox", "txtSecret");
        secret.values["Text"] = std::string("hunter2");
        secret.values["PasswordChar"] = std::string("*");
        form.Add("ComboBox", "cmblame").values["Text"] = std::string();
        // A slider whose Value is empty text; it does not appear at all in the expected file.
        form.Add("Slider", "sldEmpty").values["Value"] = std::string();
    }

    testing::TempFolder app;
    StorePlatform platform;
};

// The expected file gives the walk order: Left, Top, then Height before Width, then Tag, and an
// empty WindowState for a Normal form. Controls follow in the order they were added. The label and
// the empty slider are left out, list columns become ColumnHeader.Item(n).Width, check boxes get
// numbers, option buttons get True or False, and text and combo boxes write their Text as Value.
TEST_F(FormStateTest, SaveWritesGeometryLayoutAndValueKeysInWalkOrder) {
    FakeForm form("frmMain");
    Populate(form);
    SaveFormState(form);
    EXPECT_EQ(
        Ini(),
        Lines({"[Form Data]", "frmMain.Left=1200", "frmMain.Top=900", "frmMain.Height=4800",
               "frmMain.Width=6135", "frmMain.Tag=main", "frmMain.WindowState=", "[Control Data]",
               "frmMain.lvMp3.ColumnHeader.Item(1).Width=4815",
               "frmMain.lvMp3.ColumnHeader.Item(2).Width=600", "frmMain.chkDel.Value=1",
               "frmMain.chkInput(2).Value=2", "frmMain.optA.Value=True", "frmMain.optB.Value=False",
               "frmMain.txtPath.Value=D:\\Out\\", "frmMain.txtSecret.Value=", "frmMain.cmblame.Value="}));
    EXPECT_EQ(platform.batchWrites, 1);
    EXPECT_EQ(platform.singleWrites, 0);
}

TEST_F(FormStateTest, RoundTripBringsEveryValueBackWithOneRead) {
    FakeForm saved("frmMain");
    Populate(saved);
    SaveFormState(saved);

    FakeForm restored("frmMain");
    Populate(restored);
    // Zeroing placement, tag and every control value means anything present after the restore came
    // from the file.
    restored.left = restored.top = restored.width = restored.height = 0;
    restored.tag.clear();
    for (auto& c : restored.controls) c->values.clear();
    // Only the single-read count is reset; batchReads is not, so the expected count of 1 also
    // shows that the save made no batch read.
    platform.singleReads = 0;
    RestoreFormState(restored);

    EXPECT_EQ(platform.batchReads, 1);
    EXPECT_EQ(platform.singleReads, 0);
    // Setters run in the same order as the save wrote the keys, and Maximise is absent because the
    // stored WindowState is empty.
    EXPECT_EQ(restored.calls, (std::vector<std::string>{"Left", "Top", "Height", "Width", "Tag"}));
    EXPECT_EQ(restored.left, 1200);
    EXPECT_EQ(restored.height, 4800);
    EXPECT_EQ(restored.tag, "main");
    EXPECT_EQ(restored.state, FormWindowState::Normal);
    // Indices follow Populate: 0 label, 1 list view, 2 chkDel, 3 chkInput, 4 optA, 5 optB, 6
    // txtPath, 7 txtSecret, 8 cmblame.
    auto value = [&](std::size_t i, const std::string& property) {
        return restored.controls[i]->values[property];
    };
    EXPECT_EQ(value(1, "ColumnWidth#1"), PropertyValue(4815.0));
    EXPECT_EQ(value(1, "ColumnWidth#2"), PropertyValue(600.0));
    EXPECT_EQ(value(2, "Value"), PropertyValue(1.0));
    EXPECT_EQ(value(3, "Value"), PropertyValue(2.0));
    EXPECT_EQ(value(4, "Value"), PropertyValue(true));
    EXPECT_EQ(value(5, "Value"), PropertyValue(false));
    EXPECT_EQ(value(6, "Text"), PropertyValue(std::string("D:\\Out\\")));
    // Empty values are never put back: the password box and the combo box keep their text.
    EXPECT_TRUE(restored.controls[7]->sets.empty());
    EXPECT_TRUE(restored.controls[8]->sets.empty());
    EXPECT_TRUE(restored.controls[0]->sets.empty());  // a label is passed over
}

TEST_F(FormStateTest, MinimisedFormKeepsItsOldGeometryButSavesItsControls) {
    // An earlier save left Left=10 and a WindowState of 2.
    WriteIni(Lines({"[Form Data]", "frmMain.Left=10", "frmMain.WindowState=2"}));
    FakeForm form("frmMain");
    form.state = FormWindowState::Minimised;
    form.Add("CheckBox", "chkTag").values["Value"] = 0.0;
    // For a minimised form the stored placement is left as it was: Left stays 10, no Top or size
    // keys are added, and WindowState stays 2. The control values are still written.
    SaveFormState(form);
    EXPECT_EQ(Ini(), Lines({"[Form Data]", "frmMain.Left=10", "frmMain.WindowState=2", "[Control Data]",
                            "frmMain.chkTag.Value=0"}));
}

TEST_F(FormStateTest, MaximisedFormKeepsNormalPlacementAndRestoresItBeforeMaximising) {
    WriteIni(Lines(
        {"[Form Data]", "frmMain.Left=300", "frmMain.Top=400", "frmMain.Height=5000", "frmMain.Width=7000"}));
    FakeForm form("frmMain");
    form.state = FormWindowState::Maximised;
    // The maximised position of -60 is not saved; the stored Left of 300 is kept, and
    // WindowState=2 is written.
    form.left = -60;  // where a maximised window sits
    SaveFormState(form);
    EXPECT_EQ(Ini(), Lines({"[Form Data]", "frmMain.Left=300", "frmMain.Top=400", "frmMain.Height=5000",
                            "frmMain.Width=7000", "frmMain.Tag=", "frmMain.WindowState=2"}));

    FakeForm restored("frmMain");
    RestoreFormState(restored);
    // The normal placement is applied before Maximise, so the restored window gets the placement
    // that was saved.
    EXPECT_EQ(restored.calls, (std::vector<std::string>{"Left", "Top", "Height", "Width", "Maximise"}));
    EXPECT_EQ(restored.left, 300);
    EXPECT_EQ(restored.width, 7000);
}

TEST_F(FormStateTest, NormalAfterMaximisedClearsTheWindowState) {
    // Saving a Normal form over a stored WindowState of 2 writes it as empty, and the restore that
    // follows leaves the form Normal.
    WriteIni(Lines({"[Form Data]", "frmMain.WindowState=2"}));
    FakeForm form("frmMain");
    SaveFormState(form);
    FakeForm restored("frmMain");
    RestoreFormState(restored);
    EXPECT_EQ(restored.state, FormWindowState::Normal);
    EXPECT_NE(Ini().find("frmMain.WindowState=\r\n"), std::string::npos);
}

// With no INI file, no geometry setter runs and the check box and the text box are never set, but
// the option button goes from true to false.
TEST_F(FormStateTest, WithoutAFileOnlyOptionButtonsChange) {
    FakeForm form("frmTag");
    form.left = 5;
    auto& box = form.Add("CheckBox", "chkClose");
    auto& text = form.Add("TextBox", "txtScheme");
    auto& option = form.Add("OptionButton", "optPipe");
    option.values["Value"] = true;
    RestoreFormState(form);
    EXPECT_TRUE(form.calls.empty());
    EXPECT_TRUE(box.sets.empty());
    EXPECT_TRUE(text.sets.empty());
    EXPECT_EQ(option.values["Value"], PropertyValue(false));
}

// Only "True" and "Wahr" in either case count as on. "TRUE", "1" and "-1" all turn the option off,
// although ToTruth, tested below, accepts "TRUE".
TEST_F(FormStateTest, OptionButtonsAreOnOnlyForTheExactWords) {
    struct Case {
        const char* stored;
        bool on;
    };
    for (const Case& c : {Case{"True", true}, Case{"Wahr", true}, Case{"wahr", true}, Case{"TRUE", false},
                          Case{"true", false}, Case{"1", false}, Case{"-1", false}, Case{"False", false}}) {
        // The file is rewritten on each round, so every case is read from a single stored line.
        WriteIni(Lines({"[Control Data]", std::string("frmTag.optAuto.Value=") + c.stored}));
        FakeForm form("frmTag");
        auto& option = form.Add("OptionButton", "optAuto");
        RestoreFormState(form);
        EXPECT_EQ(option.values["Value"], PropertyValue(c.on)) << c.stored;
    }
}

TEST_F(FormStateTest, LongTextsComeBackWhole) {
    // A 300-character value checks that neither the save nor the restore shortens a long value.
    const std::string line(300, 'x');
    FakeForm form("frmMain");
    form.Add("ComboBox", "cmblame").values["Text"] = line;
    SaveFormState(form);
    EXPECT_NE(Ini().find("frmMain.cmblame.Value=" + line + "\r\n"), std::string::npos);
    form.controls[0]->values.clear();
    RestoreFormState(form);
    EXPECT_EQ(form.controls[0]->values["Text"], PropertyValue(line));
}

TEST_F(FormStateTest, UnconvertibleGeometryEndsTheGeometryStepOnly) {
    // Top=99999 is beyond the 32767 that ToInt16 accepts, so the restore is expected to stop after
    // Left: no Top, Height, Tag or Maximise. The control section is still read.
    WriteIni(Lines({"[Form Data]", "frmMain.Left=120", "frmMain.Top=99999", "frmMain.Height=3000",
                    "frmMain.Tag=t", "frmMain.WindowState=2", "[Control Data]", "frmMain.chkDel.Value=1"}));
    FakeForm form("frmMain");
    auto& box = form.Add("CheckBox", "chkDel");
    RestoreFormState(form);
    EXPECT_EQ(form.calls, std::vector<std::string>{"Left"});
    EXPECT_EQ(box.values["Value"], PropertyValue(1.0));
}

TEST_F(FormStateTest, UnconvertibleOrRefusedValuesAreSkippedOneByOne) {
    // Column 1 ("wide") and chkDel ("yes") cannot be converted, cmbEnc is set up to refuse, and
    // cmbEnc's text "Gone" names no stored choice. chkTag comes after all of them and must still
    // be restored.
    WriteIni(Lines({"[Control Data]", "frmMain.lvMp3.ColumnHeader.Item(1).Width=wide",
                    "frmMain.lvMp3.ColumnHeader.Item(2).Width=750", "frmMain.chkDel.Value=yes",
                    "frmMain.cmbEnc.Value=Gone", "frmMain.chkTag.Value=1"}));
    FakeForm form("frmMain");
    auto& list = form.Add("ListView", "lvMp3");
    list.itemCount = 2;
    auto& del = form.Add("CheckBox", "chkDel");
    auto& codec = form.Add("ComboBox", "cmbEnc");
    codec.refuses = true;
    codec.values["Text"] = std::string("LAME");
    auto& tag = form.Add("CheckBox", "chkTag");
    RestoreFormState(form);
    EXPECT_EQ(list.sets, std::vector<std::string>{"ColumnWidth#2"});
    EXPECT_TRUE(del.sets.empty());
    // The refused Set leaves the earlier text as it was.
    EXPECT_EQ(codec.values["Text"], PropertyValue(std::string("LAME")));
    EXPECT_EQ(tag.values["Value"], PropertyValue(1.0));
}

TEST_F(FormStateTest, FormsWithTheSameControlNamesDoNotCollide) {
    // Both forms share the file and the control name txtPath; the form name at the front of each
    // key keeps the two apart.
    FakeForm main("frmMain"), options("frmTag");
    main.Add("TextBox", "txtPath").values["Text"] = std::string("main");
    options.Add("TextBox", "txtPath").values["Text"] = std::string("options");
    SaveFormState(main);
    SaveFormState(options);
    main.controls[0]->values.clear();
    options.controls[0]->values.clear();
    RestoreFormState(main);
    RestoreFormState(options);
    EXPECT_EQ(main.controls[0]->values["Text"], PropertyValue(std::string("main")));
    EXPECT_EQ(options.controls[0]->values["Text"], PropertyValue(std::string("options")));
}

TEST_F(FormStateTest, ANamedFileIsUsedInsteadOfTheDefault) {
    FakeForm form("frmMain");
    form.Add("CheckBox", "chkDel").values["Value"] = 1.0;
    // The file is named in Windows form. The default file is never created, and TempFolder::Read
    // of a missing file yields "".
    SaveFormState(form, app.Windows("other.ini"));
    EXPECT_EQ(Ini(), "");
    EXPECT_NE(app.Read("other.ini").find("frmMain.chkDel.Value=1"), std::string::npos);
}

// Band values stored under "Band.X#n" are written as Bands.Item(n).X. The divider, an array member
// with index 1, writes its Index before its four geometry keys.
TEST_F(FormStateTest, CoolBarsAndDividersUseTheirOwnKeys) {
    FakeForm form("frmX");
    auto& bar = form.Add("CoolBar", "cbr");
    bar.itemCount = 1;
    bar.values["Band.NewRow#1"] = true;
    bar.values["Band.Position#1"] = 2.0;
    bar.values["Band.Height#1"] = 375.0;
    bar.values["Band.Width#1"] = 1500.0;
    auto& divider = form.Add("SlidingDivider", "spl", 1);
    divider.values["Left"] = 10.0;
    divider.values["Top"] = 20.0;
    divider.values["Height"] = 30.0;
    divider.values["Width"] = 40.0;
    SaveFormState(form);
    EXPECT_NE(
        Ini().find(Lines({"[Control Data]", "frmX.cbr.Bands.Item(1).NewRow=True",
                          "frmX.cbr.Bands.Item(1).Position=2", "frmX.cbr.Bands.Item(1).Height=375",
                          "frmX.cbr.Bands.Item(1).Width=1500", "frmX.spl(1).Index=1", "frmX.spl(1).Left=10",
                          "frmX.spl(1).Top=20", "frmX.spl(1).Height=30", "frmX.spl(1).Width=40"})),
        std::string::npos);
    for (auto& c : form.controls) c->values.clear();
    RestoreFormState(form);
    EXPECT_EQ(bar.values["Band.NewRow#1"], PropertyValue(true));
    EXPECT_EQ(bar.values["Band.Width#1"], PropertyValue(1500.0));
    EXPECT_EQ(divider.values["Width"], PropertyValue(40.0));
}

// The tree's index 3 does not appear in its keys. The file list writes a Pattern of "*.*" although
// none was stored, and the save also sets that pattern on the control.
TEST_F(FormStateTest, ExplorerControlsWriteFolderAndPatternKeys) {
    FakeForm form("frmX");
    auto& tree = form.Add("CcXploreTreeView", "tree", 3);
    tree.values["CurrentFolder"] = std::string("C:\\Music");
    tree.values["RootFolder"] = std::string("C:\\");
    auto& list = form.Add("CcXploreListView", "files");
    list.values["CurrentFolder"] = std::string("C:\\Music");
    SaveFormState(form);
    EXPECT_NE(Ini().find(Lines({"frmX.tree.CurrentFolder=C:\\Music", "frmX.tree.RootFolder=C:\\",
                                "frmX.files.CurrentFolder=C:\\Music", "frmX.files.Pattern=*.*"})),
              std::string::npos);
    EXPECT_EQ(list.values["Pattern"], PropertyValue(std::string("*.*")));
}

// Halves round to even: 12.5 gives 12, 13.5 gives 14, and -2.5 gives -2. The range is checked
// after rounding, so 32767.5 becomes 32768 and is rejected, while -32768.5 becomes -32768 and is
// kept. Surrounding spaces, a plus sign and an exponent are accepted; trailing text, inf, nan and
// empty text are not.
TEST(FormStateConversions, SixteenBitNumbersRoundHalfToEven) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    for (const Case& c :
         {Case{"12", 12}, Case{"12.5", 12}, Case{"13.5", 14}, Case{"-2.5", -2}, Case{" 7 ", 7}, Case{"+3", 3},
          Case{"1e3", 1000}, Case{"32767", 32767}, Case{"32767.5", std::nullopt}, Case{"-32768.5", -32768},
          Case{"-32769", std::nullopt}, Case{"", std::nullopt}, Case{"abc", std::nullopt},
          Case{"12px", std::nullopt}, Case{"inf", std::nullopt}, Case{"nan", std::nullopt}})
        EXPECT_EQ(ToInt16(c.text), c.value) << '"' << c.text << '"';
}

TEST(FormStateConversions, NumbersAndTruthValuesAsText) {
    EXPECT_EQ(NumberText(6135), "6135");
    EXPECT_EQ(NumberText(-60), "-60");
    // Negative zero is written without its sign, and a fraction is kept as it is.
    EXPECT_EQ(NumberText(-0.0), "0");
    EXPECT_EQ(NumberText(1234.5), "1234.5");
    EXPECT_EQ(TruthText(true), "True");
    EXPECT_EQ(TruthText(false), "False");
    // Unlike an option button's stored value, ToTruth accepts "TRUE"; "0" reads as false, and text
    // it cannot read gives nullopt.
    EXPECT_EQ(ToTruth("TRUE"), true);
    EXPECT_EQ(ToTruth("0"), false);
    EXPECT_EQ(ToTruth("maybe"), std::nullopt);
}

}  // namespace
}  // namespace cadenzor
