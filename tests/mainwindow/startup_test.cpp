// Start-up without a settings file, and a restart that brings back every
// stored value from Cadenzor.ini.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "jobscript/catalogue.h"
#include "main_window_fixture.h"
#include "mainwindow/first_start.h"
#include "widgets/push_check_box.h"

namespace cadenzor::testing {
namespace {

// Every tool counts as installed here (TestPlatform), LAME's program too.
TEST_F(MainWindowTest, FirstStartOffersEveryCodecGroupedWithLameSelected) {
    Start();
    std::vector<std::string> grouped;
    for (const ToolEntry* tool : CodecListOrder(false)) grouped.emplace_back(tool->codecName);
    ASSERT_EQ(grouped.size(), 38u);
    EXPECT_EQ(CodecNames(), grouped);
    EXPECT_EQ(CodecNames().front(), "BladeEnc");
    EXPECT_EQ(CodecNames().back(), "Loudness gain (ReplayGain 2.0)") << "the later rows follow Tag";
    EXPECT_EQ(ToAnsi(CodecList()->currentText()), "LAME");

    EXPECT_FALSE(Box("cmblame")->isHidden());
    EXPECT_EQ(ToAnsi(Box("cmblame")->currentText()), "-V2");
    for (OptionsBox* box : window->OptionsBoxes()) {
        if (box->objectName() != QStringLiteral("cmblame")) {
            EXPECT_TRUE(box->isHidden());
        }
    }

    const OptionsValues options = ReadOptions();
    EXPECT_TRUE(options.pipeSelected);
    EXPECT_FALSE(options.intermediateSelected);
    EXPECT_EQ(options.tagSource, TagSource::Copy);
    EXPECT_TRUE(Find<QCheckBox>("chkTag")->isChecked());
    EXPECT_TRUE(std::filesystem::is_directory(app.Posix("Presets")));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// On a first start LAME is selected when its program is found the way the
// job would find it (beside the executable or on PATH, under Debian's name);
// else the first codec offered, as before.
TEST_F(MainWindowTest, FirstStartSelectsLameOnlyWhenItsProgramIsInstalled) {
    struct Case {
        std::vector<std::string> installed;  // programs in the only PATH folder
        const char* selected;
    };
    const Case cases[] = {
        {{"faad", "lame", "flac"}, "LAME"},
        {{"faad", "flac"}, "FAAD"},
        {{"oggenc", "flac"}, "Ogg Vorbis encoder"},
    };
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    platform.realPrograms = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        std::filesystem::remove(app.Posix("Cadenzor.ini"));
        std::filesystem::remove_all(app.Posix("bin"));
        app.MakeFolder("bin");
        for (const std::string& program : c.installed) {
            app.Write("bin/" + program, "#!/bin/sh\n");
            std::filesystem::permissions(app.Posix("bin/" + program), std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", app.Posix("bin").c_str(), 1);
        Start();
        EXPECT_EQ(ToAnsi(CodecList()->currentText()), c.selected);
        Close();
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(MainWindowTest, AlphabeticalSettingOrdersTheList) {
    app.Write("Cadenzor.ini",
              "[Control Data]\r\nfrmLocations.chkSort.Value=1\r\nfrmLocations.chklame.Value=0\r\n");
    Start();
    std::vector<std::string> expected;
    for (const ToolEntry* tool : CodecListOrder(true))
        if (tool->key != "lame") expected.emplace_back(tool->codecName);
    EXPECT_EQ(CodecNames(), expected);
    EXPECT_EQ(CodecNames()[3], "FLAC");
}

TEST_F(MainWindowTest, StoredCodecThatIsNoLongerOfferedFallsBackToTheFirst) {
    app.Write("Cadenzor.ini",
              "[Control Data]\r\nfrmMain.cmbEnc.Value=LAME\r\nfrmLocations.chklame.Value=0\r\n"
              "frmLocations.chkbladeenc.Value=0\r\n");
    Start();
    EXPECT_EQ(ToAnsi(CodecList()->currentText()), "FAAC");
    EXPECT_FALSE(Box("cmbfaac")->isHidden());
}

TEST_F(MainWindowTest, NoCodecOfferedShowsNoBox) {
    std::string ini = "[Control Data]\r\n";
    for (const ToolEntry& tool : Catalogue())
        ini += "frmLocations." + AvailabilityBoxName(tool) + ".Value=0\r\n";
    app.Write("Cadenzor.ini", ini);
    Start();
    EXPECT_EQ(CodecList()->count(), 0);
    for (OptionsBox* box : window->OptionsBoxes()) EXPECT_TRUE(box->isHidden());
}

// Everything the window stores comes back after a restart, and the file
// holds exactly the main window's keys.
TEST_F(MainWindowTest, RestartBringsBackEveryStoredValue) {
    Start();
    SelectCodec("MP3Gain");
    Find<QCheckBox>("chkInput")->setChecked(true);
    Box("cmblame")->setEditText(QStringLiteral("-V2 --vbr-new"));
    Box("cmbpsytel")->setEditText(QStringLiteral("-q 1"));
    Box("cmbmp3gain")->setEditText(QStringLiteral("/r"));
    Find<QLineEdit>("txtPath")->setText(QStringLiteral("Z:\\music\\in\\"));
    Find<QCheckBox>("chkDel")->setChecked(true);
    Find<QCheckBox>("chkTag")->setChecked(true);
    Find<PushCheckBox>("chkOntop")->setChecked(true);
    window->move(30, 45);
    window->resize(500, 400);
    QApplication::processEvents();
    const int columnWidth = window->FileList()->columnWidth(0);
    const QRect outer = window->frameGeometry();
    Close();

    // Exactly the main window's keys, in the store's order.
    std::string expected = "[Form Data]\r\n";
    expected += "frmMain.Left=" + std::to_string(outer.x() * 15) + "\r\n";
    expected += "frmMain.Top=" + std::to_string(outer.y() * 15) + "\r\n";
    expected += "frmMain.Height=" + std::to_string(outer.height() * 15) + "\r\n";
    expected += "frmMain.Width=" + std::to_string(outer.width() * 15) + "\r\n";
    expected += "frmMain.Tag=\r\nfrmMain.WindowState=\r\n";
    expected += "[Control Data]\r\n";
    expected += "frmMain.lvMp3.ColumnHeader.Item(1).Width=" + std::to_string(columnWidth * 15) + "\r\n";
    expected += "frmMain.chkOntop.Value=1\r\nfrmMain.chkInput.Value=1\r\nfrmMain.cmbEnc.Value=MP3Gain\r\n";
    expected += "frmMain.chkDel.Value=1\r\nfrmMain.chkTag.Value=1\r\n";
    const std::map<std::string, std::string> typed = {{"cmblame", "-V2 --vbr-new"},
                                                      {"cmbpsytel", "-q 1"},
                                                      {"cmbmp3gain", "/r"},
                                                      {"cmbquicktime", std::string(kQuickTimeOptionsText)},
                                                      {"cmbnencode", std::string(kNEncodeOptionsText)}};
    std::vector<std::string> boxNames;
    std::map<std::string, std::string> defaults;  // a box not typed in keeps the options it starts with
    for (const ToolEntry& tool : Catalogue())
        if (!tool.optionsBox.empty() &&
            std::find(boxNames.begin(), boxNames.end(), tool.optionsBox) == boxNames.end()) {
            boxNames.emplace_back(tool.optionsBox);
            defaults[std::string(tool.optionsBox)] = tool.defaultOptions;
        }
    // A first start seeds some boxes with their first well-known preset.
    for (const PresetSeed& seed : FirstStartOfferHere().presets)
        defaults[std::string(FindByKey(seed.toolKey)->optionsBox)] = seed.lines.front();
    ASSERT_EQ(boxNames.size(), 37u);
    for (const std::string& name : boxNames) {
        auto found = typed.find(name);
        expected += "frmMain." + name + ".Value=" + (found == typed.end() ? defaults[name] : found->second) + "\r\n";
    }
    expected += "frmMain.txtPath.Value=Z:\\music\\in\\\r\n";
    EXPECT_EQ(app.Read("Cadenzor.ini"), expected);

    Start();
    EXPECT_EQ(ToAnsi(CodecList()->currentText()), "MP3Gain");
    EXPECT_FALSE(Box("cmbmp3gain")->isHidden());
    EXPECT_EQ(ToAnsi(Box("cmblame")->currentText()), "-V2 --vbr-new");
    EXPECT_EQ(ToAnsi(Box("cmbpsytel")->currentText()), "-q 1");
    EXPECT_EQ(ToAnsi(Box("cmbmp3gain")->currentText()), "/r");
    EXPECT_EQ(ToAnsi(Find<QLineEdit>("txtPath")->text()), "/music/in/") << "a stored Z: folder reads in POSIX form";
    EXPECT_TRUE(Find<QCheckBox>("chkDel")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("chkTag")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("chkInput")->isChecked());
    EXPECT_TRUE(Find<PushCheckBox>("chkOntop")->isChecked());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->frameGeometry(), outer);
    EXPECT_EQ(window->size(), QSize(500, 400));
    EXPECT_EQ(window->FileList()->columnWidth(0), columnWidth);
    // "Input dir:" was restored before the codec: the gain tool works on the
    // folder, so the list is out of use and the folder box in use.
    EXPECT_FALSE(window->FileList()->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("txtPath")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("Command1")->isEnabled());

    // Unticking "On top" takes the window out of the top band at once.
    Find<PushCheckBox>("chkOntop")->setChecked(false);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MainWindowTest, OnlyTheStoredCodecIsSelectedAtStartUp) {
    app.MakeFolder("Presets");
    app.Write("Presets/bladeenc.cfg", "-br 192\r\n");
    app.Write("Presets/lame.cfg", "-V2\r\n");
    app.Write("Cadenzor.ini", "[Control Data]\r\nfrmMain.cmbEnc.Value=LAME\r\n");
    Start();
    EXPECT_EQ(Box("cmblame")->count(), 1);
    // Filling the list selected nothing, so BladeEnc's presets were not read.
    EXPECT_EQ(Box("cmbbladeenc")->count(), 0);
}

TEST_F(MainWindowTest, GainToolRestoredWithoutInputDirDisablesTheFolderBox) {
    app.Write("Cadenzor.ini",
              "[Control Data]\r\nfrmMain.cmbEnc.Value=WaveGain\r\nfrmMain.chkInput.Value=0\r\n");
    Start();
    EXPECT_FALSE(Find<QCheckBox>("chkInput")->isHidden());
    EXPECT_FALSE(Find<QLineEdit>("txtPath")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Command1")->isEnabled());
    EXPECT_TRUE(window->FileList()->isEnabled());
}

TEST_F(MainWindowTest, InputDirTickedWithAnEncoderLeavesTheListUsable) {
    app.Write("Cadenzor.ini", "[Control Data]\r\nfrmMain.cmbEnc.Value=LAME\r\nfrmMain.chkInput.Value=1\r\n");
    Start();
    EXPECT_TRUE(Find<QCheckBox>("chkInput")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>("chkInput")->isChecked());
    EXPECT_TRUE(window->FileList()->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("cmdAdd")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("txtPath")->isEnabled());
}

TEST_F(MainWindowTest, SecondStartWithPresetsFolderPresentBehavesAlike) {
    app.MakeFolder("Presets");
    Start();
    EXPECT_EQ(ToAnsi(CodecList()->currentText()), "LAME");
    EXPECT_TRUE(std::filesystem::is_directory(app.Posix("Presets")));
}

// The hidden Options dialog is built when first read, not at start-up, and
// then shows the start-up defaults, as if it had been built at once.
TEST_F(MainWindowTest, OptionsDialogIsBuiltOnFirstReadWithTheStartUpDefaults) {
    Start();
    EXPECT_FALSE(OptionsLoaded());
    const OptionsValues values = ReadOptions();
    EXPECT_TRUE(values.pipeSelected);
    EXPECT_EQ(values.tagSource, TagSource::Copy);
}

// Tags are copied by default only on a first start: a settings file written
// before keeps its meaning, where a missing key meant "Add tags" unticked and
// no tag source meant auto-detect.
TEST_F(MainWindowTest, StoredSettingsKeepTheirTagChoices) {
    struct Case {
        const char* ini;
        bool tagTicked;
        TagSource source;
    };
    const Case cases[] = {
        {"[Control Data]\r\nfrmMain.chkTag.Value=0\r\n", false, TagSource::Auto},
        {"[Control Data]\r\nfrmMain.cmbEnc.Value=LAME\r\n", false, TagSource::Auto},
        {"[Control Data]\r\nfrmMain.chkTag.Value=1\r\nfrmTag.optCustom.Value=True\r\n", true,
         TagSource::Custom},
        {"[Control Data]\r\nfrmTag.optAuto.Value=True\r\n", false, TagSource::Auto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        app.Write("Cadenzor.ini", c.ini);
        Start();
        EXPECT_EQ(Find<QCheckBox>("chkTag")->isChecked(), c.tagTicked);
        EXPECT_EQ(ReadOptions().tagSource, c.source);
        Close();
    }
}

// A library's second run converts only what changed, and a job that went
// well closes its console: a first start ticks both, and stores them at once,
// so that a later start keeps them though the Options dialog saw no OK.
TEST_F(MainWindowTest, FirstStartSkipsWhatIsUpToDateAndClosesTheConsoleForGood) {
    Start();
    EXPECT_TRUE(ReadOptions().skipUpToDate);
    EXPECT_TRUE(ReadOptions().closeWhenDone);
    const std::string stored = app.Read("Cadenzor.ini");
    EXPECT_NE(stored.find("frmTag.chkClose.Value=1\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("frmTag.chkSkip.Value=1\r\n"), std::string::npos) << stored;
    Restart();
    EXPECT_TRUE(ReadOptions().skipUpToDate);
    EXPECT_TRUE(ReadOptions().closeWhenDone);
}

// A settings file already there is no first start: what it says, or leaves
// unsaid, keeps its meaning, and starting writes nothing into it.
TEST_F(MainWindowTest, StoredSettingsKeepTheirSkipAndCloseChoices) {
    struct Case {
        const char* ini;
        bool skip;
        bool close;
    };
    const Case cases[] = {
        {"[Control Data]\r\nfrmMain.cmbEnc.Value=LAME\r\n", false, false},
        {"[Control Data]\r\nfrmTag.chkClose.Value=1\r\nfrmTag.chkSkip.Value=0\r\n", false, true},
        {"[Control Data]\r\nfrmTag.chkClose.Value=0\r\nfrmTag.chkSkip.Value=1\r\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        app.Write("Cadenzor.ini", c.ini);
        Start();
        EXPECT_EQ(ReadOptions().skipUpToDate, c.skip);
        EXPECT_EQ(ReadOptions().closeWhenDone, c.close);
        EXPECT_EQ(app.Read("Cadenzor.ini"), c.ini);
        Close();
    }
}

// Cadenzor's own icon, in every size drawn for it, rather than a generic one.
TEST_F(MainWindowTest, WindowHasCadenzorsOwnIcon) {
    const QIcon icon = Start().windowIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        sizes << QSize(size, size);
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        // Drawn: its middle is opaque.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
    EXPECT_EQ(icon.availableSizes(), sizes);
}

}  // namespace
}  // namespace cadenzor::testing
