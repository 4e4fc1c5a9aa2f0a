#include "dialogs/locations_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "dialogs/dialog_fixture.h"
#include "jobscript/catalogue.h"

namespace cadenzor {
namespace {

using testing::CrLfLines;

class LocationsTest : public testing::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetMainWindowLink(&main);
    }
    // Start-up as the main window does it: load, fill, restore, select first.
    void StartMain() {
        main.FillCodecList();
        main.RestoreState();
        main.SelectFirstCodecIfNone();
        main.calls.clear();
        main.selections.clear();
    }
    // cmdLocations: the main window saves its state, then the dialog opens.
    LocationsDialog& Open() {
        SaveFormState(static_cast<StoredForm&>(main));
        return Locations();
    }
    static void Click(QWidget& dialog, const char* name) {
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    QCheckBox* Box(const char* name) { return Locations().findChild<QCheckBox*>(QString::fromLatin1(name)); }
    QLineEdit* Path(const char* name) { return Locations().findChild<QLineEdit*>(QString::fromLatin1(name)); }

    testing::FakeMainWindow main;
};

// A first start leaves every path box empty: it stands for the catalogue's
// program, which go.bat keeps naming.
TEST_F(LocationsTest, FirstStartOffersEveryToolWithItsDefaultProgram) {
    for (const ToolEntry& tool : Catalogue()) {
        EXPECT_TRUE(ToolAvailable(tool.key)) << tool.key;
        EXPECT_EQ(ProgramPath(tool.key), tool.defaultProgram) << tool.key;
        EXPECT_TRUE(Locations().PathBox(tool.key)->text().isEmpty()) << tool.key;
        EXPECT_FALSE(Locations().PathBox(tool.key)->placeholderText().isEmpty()) << tool.key;
    }
    EXPECT_FALSE(AlphabeticalCodecList());
    StartMain();
    EXPECT_EQ(main.Entries().size(), 38u);
    EXPECT_EQ(main.SelectedCodecName(), "BladeEnc");
}

// A first start offers only the tools whose programs are installed: here
// lame and flac on PATH, and the tagger (cadenzor-tag) beside the executable.
// An availability box the settings file holds a value for follows it.
TEST_F(LocationsTest, AFreshStartOffersOnlyTheInstalledTools) {
    platform.everyProgramInstalled = false;
    app.MakeFolder("bin");
    for (const std::string program : {"lame", "flac"}) {
        std::filesystem::create_symlink("/usr/bin/" + program, app.Posix("bin/" + program));
    }
    app.Write("cadenzor-tag", "#!/bin/sh\n");
    std::filesystem::permissions(app.Posix("cadenzor-tag"), std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", app.Posix("bin").c_str(), 1);

    StartMain();
    EXPECT_EQ(main.Entries(), (std::vector<std::string>{"LAME", "FLAC", "Tag"}));
    EXPECT_EQ(main.SelectedCodecName(), "LAME");
    UnloadLocations();
    FlushDeletes();

    WriteIni(CrLfLines({"[Control Data]", "frmLocations.chklame.Value=0", "frmLocations.chkmac.Value=1"}));
    main.ClearCodecList();
    main.FillCodecList();
    EXPECT_EQ(main.Entries(), (std::vector<std::string>{"FLAC", "Monkey's Audio", "Tag"}));
    setenv("PATH", oldPath.c_str(), 1);
}

// Settings confirmed before the later rows existed hold no value for them:
// those rows are detected as on a first start, the stored ones followed.
TEST_F(LocationsTest, RowsTheSettingsHoldNothingForAreDetected) {
    platform.everyProgramInstalled = false;
    app.MakeFolder("bin");
    std::filesystem::create_symlink("/usr/bin/true", app.Posix("bin/opusdec"));
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", app.Posix("bin").c_str(), 1);
    std::string ini = "[Control Data]\r\n";
    for (const ToolEntry& tool : Catalogue()) {
        if (tool.tab < 4) {
            ini += "frmLocations." + AvailabilityBoxName(tool) + ".Value=" + (tool.key == "flac" ? "1" : "0") + "\r\n";
        }
    }
    WriteIni(ini);
    StartMain();
    EXPECT_EQ(main.Entries(), (std::vector<std::string>{"Opus decoder", "FLAC"}));  // decoders before lossless
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(LocationsTest, RowsAreNamedAndPlacedOnTheirTabs) {
    LocationsDialog& d = Locations();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Locations"));
    EXPECT_EQ(d.size(), QSize(466, 378));
    auto* tabs = d.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Lossy"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Lossy + lossless"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Lossless + others"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Opus + gain"));
    // Every caption shows whole: the bar is as wide as its tabs and fits the dialog.
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i))) << i;
    }
    EXPECT_LE(tabs->geometry().right(), d.width());
    struct Row {
        const char* box;
        const char* path;
        const char* button;
        int tab;
        int row;
    };
    for (const Row& r :
         {Row{"chkbladeenc", "txtbladeenc", "cmdbladeenc", 1, 1}, Row{"chklame", "txtlame", "cmdlame", 1, 7},
          Row{"chknencode", "txtnencode", "cmdnencode", 1, 12},
          Row{"chkquicktime", "txtquicktime", "cmdquicktime", 2, 6},
          Row{"chkqutibacoas", "txtqutibacoas", "cmdqutibacoas", 2, 7}, Row{"chkla", "txtla", "cmdla", 2, 12},
          Row{"chklpac", "txtlpac", "cmdlpac", 3, 1}, Row{"chktagexe", "txttag", "cmdtag", 3, 12},
          Row{"chkopusenc", "txtopusenc", "cmdopusenc", 4, 1}, Row{"chkopusdec", "txtopusdec", "cmdopusdec", 4, 2},
          Row{"chkloudgain", "txtloudgain", "cmdloudgain", 4, 3}}) {
        QCheckBox* box = Box(r.box);
        QLineEdit* path = Path(r.path);
        auto* button = d.findChild<QPushButton*>(QString::fromLatin1(r.button));
        ASSERT_TRUE(box && path && button) << r.box;
        const int top = (240 + 360 * (r.row - 1)) / 15;
        EXPECT_EQ(box->parentWidget(), path->parentWidget());
        EXPECT_EQ(box->parentWidget()->objectName(), QStringLiteral("Frame%1").arg(r.tab)) << r.box;
        // On its row; where the style draws its caption higher or lower than
        // the path box's text, it moves onto the text's line (see below).
        EXPECT_EQ(box->x(), 8) << r.box;
        EXPECT_NEAR(box->y(), top, 3) << r.box;
        EXPECT_EQ(box->height(), 19) << r.box;
        // Designed at 128; a caption wider in the stand-in font moves the
        // tab's column right, its right edge stays.
        EXPECT_GE(path->x(), 128) << r.path;
        EXPECT_EQ(path->y(), top) << r.path;
        EXPECT_EQ(path->height(), 19) << r.path;
        EXPECT_EQ(path->geometry().right(), 408) << r.path;
        EXPECT_EQ(button->geometry(), QRect(416, top, 25, 19)) << r.button;
        EXPECT_EQ(button->text(), QStringLiteral("..."));
    }
    // Each tab's path boxes form one column, clear of every caption beside them.
    for (const char* frameName : {"Frame1", "Frame2", "Frame3", "Frame4"}) {
        auto* frame = d.findChild<QWidget*>(QString::fromLatin1(frameName));
        ASSERT_TRUE(frame);
        std::set<int> lefts;
        for (QLineEdit* path : frame->findChildren<QLineEdit*>()) {
            lefts.insert(path->x());
            for (QCheckBox* box : frame->findChildren<QCheckBox*>())
                if (box->y() == path->y()) {
                    EXPECT_LT(box->geometry().right(), path->x()) << frameName;
                }
        }
        EXPECT_EQ(lefts.size(), 1U) << frameName;
    }
    EXPECT_EQ(Box("chktagexe")->text(), QStringLiteral("Tag"));
    EXPECT_EQ(Box("chkSort")->text(), QStringLiteral("Codec list in alphabetical order"));
}

// The lowest and highest rows of dark ink within a part of a picture.
std::pair<int, int> InkRows(const QImage& picture, const QRect& part) {
    int top = -1, bottom = -1;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    return {top, bottom};
}

// A caption and the path beside it read as one line: the same text drawn in
// both stands at the same height, to the pixel.
TEST_F(LocationsTest, CaptionsStandOnTheirPathsTextLine) {
    LocationsDialog& d = Open();
    d.show();
    int compared = 0;
    for (const ToolEntry& tool : Catalogue()) {
        QCheckBox* box = d.AvailabilityBox(tool.key);
        QLineEdit* path = d.PathBox(tool.key);
        d.ShowTab(tool.tab);
        box->setText(QStringLiteral("Hxb"));
        path->setText(QStringLiteral("Hxb"));
        const QImage picture = box->parentWidget()->grab().toImage();
        // The caption's text right of the tick box, the path's inside its frame.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect captionText =
            box->geometry().adjusted(box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left(),
                                     0, 0, 0);
        const QRect pathText = path->geometry().adjusted(3, 2, -3, -2);
        const auto captionInk = InkRows(picture, captionText);
        const auto pathInk = InkRows(picture, pathText);
        ASSERT_GE(captionInk.first, 0) << tool.key;
        EXPECT_EQ(captionInk, pathInk) << tool.key;
        ++compared;
    }
    EXPECT_GT(compared, 30);
}

TEST_F(LocationsTest, TabsShowOnlyTheirOwnFrame) {
    LocationsDialog& d = Locations();
    auto frame = [&](int n) { return d.findChild<QFrame*>(QStringLiteral("Frame%1").arg(n)); };
    EXPECT_FALSE(frame(1)->isHidden());
    EXPECT_TRUE(frame(2)->isHidden());
    d.findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(2);
    EXPECT_TRUE(frame(1)->isHidden());
    EXPECT_FALSE(frame(3)->isHidden());
    d.ShowTab(7);
    EXPECT_FALSE(frame(3)->isHidden());
}

TEST_F(LocationsTest, QuickTimeAndItsCompanionGoTogether) {
    QCheckBox* quickTime = Box("chkquicktime");
    QCheckBox* companion = Box("chkqutibacoas");
    quickTime->click();
    EXPECT_FALSE(quickTime->isChecked());
    EXPECT_FALSE(companion->isChecked());
    companion->click();
    EXPECT_TRUE(quickTime->isChecked());
    EXPECT_TRUE(companion->isChecked());
    companion->click();
    EXPECT_FALSE(quickTime->isChecked());
}

// The box shows the chosen file as this system writes it; the job gets its
// Windows form.
TEST_F(LocationsTest, BrowseFillsThePathBoxInWindowsForm) {
    DialogSeams::QueueOpenAnswer({"/usr/bin/lame"});
    Click(Locations(), "cmdlame");
    EXPECT_EQ(Path("txtlame")->text(), QStringLiteral("/usr/bin/lame"));
    EXPECT_EQ(ProgramPath("lame"), "Z:\\usr\\bin\\lame");
    EXPECT_EQ(DialogSeams::LastOpenFilter(),
              (std::vector<std::string>{"lame.exe", "lame.exe", "Executable files (*.exe)", "*.exe",
                                        "All files (*.*)", "*.*"}));

    DialogSeams::QueueOpenAnswer({"/opt/tta/b", "/opt/tta/a", "/opt/tta/c"});
    Click(Locations(), "cmdtta");
    EXPECT_EQ(ProgramPath("tta"), "Z:\\opt\\tta\\b");
    EXPECT_EQ(DialogSeams::LastOpenFilter().front(), "ttaenc.exe");

    DialogSeams::QueueOpenAnswer({"/tag.exe"});
    Click(Locations(), "cmdtag");
    EXPECT_EQ(ProgramPath("tag"), "Z:\\tag.exe");

    DialogSeams::QueueOpenAnswer({});
    Click(Locations(), "cmdtag");
    EXPECT_EQ(ProgramPath("tag"), "Z:\\tag.exe");
}

TEST_F(LocationsTest, OkSavesAndTheNextReadSeesTheSavedValues) {
    Box("chkflac")->setChecked(false);
    Path("txtlame")->setText(QStringLiteral("C:\\Tools\\lame.exe"));
    Box("chkSort")->setChecked(true);
    Click(Locations(), "cmdOKLoc");
    EXPECT_FALSE(LocationsLoaded());
    const std::string ini = Ini();
    EXPECT_NE(ini.find("frmLocations.chkflac.Value=0\r\n"), std::string::npos);
    EXPECT_NE(ini.find("frmLocations.txtlame.Value=C:\\Tools\\lame.exe\r\n"), std::string::npos);
    EXPECT_NE(ini.find("frmLocations.chkSort.Value=1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("frmLocations.chktagexe.Value=1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("frmLocations.txttag.Value=\r\n"), std::string::npos) << "left empty";
    FlushDeletes();

    EXPECT_FALSE(ToolAvailable("flac"));
    EXPECT_EQ(ProgramPath("lame"), "C:\\Tools\\lame.exe");
    EXPECT_TRUE(AlphabeticalCodecList());
    EXPECT_EQ(main.focusRequests, 1);
}

TEST_F(LocationsTest, CancelForgetsTheEdits) {
    Path("txtlame")->setText(QStringLiteral("C:\\Other\\lame.exe"));
    Box("chkmac")->setChecked(false);
    Click(Locations(), "cmdCancelLoc");
    EXPECT_FALSE(LocationsLoaded());
    EXPECT_EQ(Ini(), "");
    FlushDeletes();
    EXPECT_EQ(ProgramPath("lame"), "lame.exe");
    EXPECT_TRUE(ToolAvailable("mac"));
    EXPECT_TRUE(main.calls.empty());
    EXPECT_EQ(main.focusRequests, 1);
}

// Esc closes as Cancel does and hands the focus back to the file list; the
// close box closes without moving the focus.
TEST_F(LocationsTest, EscapeAndTheCloseBoxAlsoForget) {
    Path("txtlame")->setText(QStringLiteral("x"));
    Locations().show();
    QTest::keyClick(&Locations(), Qt::Key_Escape);
    EXPECT_FALSE(LocationsLoaded());
    FlushDeletes();
    EXPECT_EQ(ProgramPath("lame"), "lame.exe");
    EXPECT_EQ(main.focusRequests, 1);

    Path("txtlame")->setText(QStringLiteral("y"));
    Locations().show();
    Locations().close();
    EXPECT_FALSE(LocationsLoaded());
    FlushDeletes();
    EXPECT_EQ(ProgramPath("lame"), "lame.exe");
    EXPECT_EQ(main.focusRequests, 1);
}

// An empty box's grey hint names the program the interpreter runs for the
// catalogue's name, as it finds it (beside the executable, by Debian's name
// on PATH), or the Debian package that would bring it.
TEST_F(LocationsTest, AnEmptyBoxHintsAtTheProgramThatRunsOrItsPackage) {
    app.MakeFolder("bin");
    std::filesystem::create_symlink("/usr/bin/true", app.Posix("bin/lame"));
    app.Write("cadenzor-tag", "#!/bin/sh\n");
    std::filesystem::permissions(app.Posix("cadenzor-tag"), std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", app.Posix("bin").c_str(), 1);
    EXPECT_EQ(ToAnsi(Path("txtlame")->placeholderText()), app.Posix("bin/lame"));
    EXPECT_EQ(ToAnsi(Path("txttag")->placeholderText()), app.Posix("cadenzor-tag"));
    EXPECT_EQ(ToAnsi(Path("txtmppenc")->placeholderText()), "not installed (Debian package: musepack-tools)");
    EXPECT_EQ(ToAnsi(Path("txtmac")->placeholderText()), "not installed (Debian 12 does not package mac)");
    setenv("PATH", oldPath.c_str(), 1);
}

// A path typed in any form ("Z:\...", "/...", "~/...") is shown back and
// stored in POSIX form; the job gets the Windows form. A value stored by an
// earlier version, a Z: path or the Windows program name, keeps working.
TEST_F(LocationsTest, TypedAndStoredPathsReadInPosixForm) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", app.Posix().c_str(), 1);
    for (const std::string& typed :
         {app.Windows("bin\\lame"), app.Posix("bin/lame"), std::string("~/bin/lame")}) {
        Path("txtlame")->setText(FromAnsi(typed));
        emit Path("txtlame")->editingFinished();
        EXPECT_EQ(ToAnsi(Path("txtlame")->text()), app.Posix("bin/lame")) << typed;
        EXPECT_EQ(ProgramPath("lame"), app.Windows("bin\\lame")) << typed;
    }
    Path("txtflac")->setText(QStringLiteral("~/bin/flac"));
    Click(Locations(), "cmdOKLoc");
    EXPECT_NE(Ini().find("frmLocations.txtflac.Value=" + app.Posix("bin/flac") + "\r\n"), std::string::npos);
    FlushDeletes();
    setenv("HOME", savedHome.c_str(), 1);

    WriteIni(CrLfLines({"[Control Data]", "frmLocations.txtlame.Value=Z:\\usr\\bin\\lame",
                        "frmLocations.txtflac.Value=flac.exe"}));
    EXPECT_EQ(Path("txtlame")->text(), QStringLiteral("/usr/bin/lame"));
    EXPECT_EQ(ProgramPath("lame"), "Z:\\usr\\bin\\lame");
    EXPECT_EQ(Path("txtflac")->text(), QStringLiteral("flac.exe"));
    EXPECT_EQ(ProgramPath("flac"), "flac.exe");
}

TEST_F(LocationsTest, AnEmptiedPathComesBackAsTheDefaultProgram) {
    Path("txtflac")->clear();
    Click(Locations(), "cmdOKLoc");
    EXPECT_NE(Ini().find("frmLocations.txtflac.Value=\r\n"), std::string::npos);
    FlushDeletes();
    EXPECT_EQ(ProgramPath("flac"), "flac.exe");
}

TEST_F(LocationsTest, OkRefillsTheCodecListInOrderAndKeepsTheCodec) {
    StartMain();
    main.codecs->setCurrentText(QStringLiteral("LAME"));
    Open();
    Box("chkSort")->setChecked(true);
    main.selections.clear();
    Click(Locations(), "cmdOKLoc");
    EXPECT_EQ(main.calls, (std::vector<std::string>{"Clear", "Fill", "Restore", "SelectFirst"}));
    EXPECT_EQ(main.SelectedCodecName(), "LAME");
    EXPECT_EQ(main.Entries()[3], "FLAC");  // now in alphabetical order
    EXPECT_EQ(main.codecs->currentIndex(), 8);
}

TEST_F(LocationsTest, UntickingTheSelectedCodecSelectsTheFirst) {
    StartMain();
    main.codecs->setCurrentText(QStringLiteral("LAME"));
    Open();
    Box("chklame")->setChecked(false);
    Box("chkbladeenc")->setChecked(false);
    Click(Locations(), "cmdOKLoc");
    EXPECT_EQ(main.SelectedCodecName(), "FAAC");
    EXPECT_EQ(main.Entries().size(), 36u);
}

TEST_F(LocationsTest, UntickingEverythingLeavesAnEmptyListAndNoMessage) {
    StartMain();
    Open();
    for (const ToolEntry& tool : Catalogue()) Locations().AvailabilityBox(tool.key)->setChecked(false);
    Click(Locations(), "cmdOKLoc");
    EXPECT_TRUE(main.Entries().empty());
    EXPECT_EQ(main.SelectedCodecName(), "");
    EXPECT_TRUE(DialogSeams::Messages().empty());
    FlushDeletes();
    EXPECT_FALSE(ToolAvailable("quicktime"));
    EXPECT_FALSE(ToolAvailable("qutibacoas"));
}

TEST_F(LocationsTest, CreationFixesTheSizeAndInheritsOnTop) {
    WriteIni(CrLfLines({"[Form Data]", "frmLocations.Left=1500", "frmLocations.Top=750",
                        "frmLocations.Height=9000", "frmLocations.Width=9000"}));
    main.onTop = true;
    LocationsDialog& d = Locations();
    EXPECT_EQ(d.size(), QSize(466, 378));
    EXPECT_EQ(d.pos(), QPoint(100, 50));
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d.isHidden());
}

TEST_F(LocationsTest, RestoredQuickTimeBoxesStayCoupled) {
    WriteIni(CrLfLines({"[Control Data]", "frmLocations.chkquicktime.Value=0"}));
    EXPECT_FALSE(ToolAvailable("quicktime"));
    EXPECT_FALSE(ToolAvailable("qutibacoas"));
}

}  // namespace
}  // namespace cadenzor
