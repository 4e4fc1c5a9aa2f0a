#include "dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <thread>

#include "dialogs/dialog_fixture.h"
#include "genres/genre_list.h"

namespace cadenzor {
namespace {

using testing::CrLfLines;

// The default of "Files at a time:": one file per core.
std::string Cores() { return std::to_string(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 64)); }

class OptionsTest : public testing::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetMainWindowLink(&main);
    }
    // The next read after an unload creates the dialog again from the file.
    OptionsDialog& Reloaded() {
        FlushDeletes();
        EXPECT_FALSE(OptionsLoaded());
        return Options();
    }

    testing::FakeMainWindow main;
};

TEST_F(OptionsTest, ControlsCarryTheirCaptionsTipsAndPlaces) {
    OptionsDialog& d = Options();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(d.size(), QSize(316, 434));  // 412 as designed, and the "Files at a time:" row
    struct Caption {
        const char* name;
        const char* text;
        QRect place;
    };
    for (const Caption& c : {
             Caption{"chkClose", "Close the DOS-window when processing is finished", {8, 17, 281, 17}},
             Caption{"chkIdle", "Run the codec in idle priority class", {8, 37, 193, 17}},
             Caption{"optPipe", "On-the-fly transcoding (through a pipe)", {8, 17, 209, 17}},
             Caption{"optInter", "Use intermediate wav files when transcoding", {8, 37, 249, 17}},
             Caption{"optAuto", "Auto detect filename scheme", {8, 17, 168, 17}},
             Caption{"optCustom", "Custom filename scheme:", {8, 37, 140, 17}},
             Caption{"optCopyTags", "Copy tags from source files", {8, 56, 160, 17}},
             Caption{"chkOpts", "Other tag.exe options:", {8, 77, 129, 17}},
             Caption{"cmdClear", "Clear all fields", {8, 207, 97, 22}},
             Caption{"cmdTagHelp", "Tag.exe help", {200, 207, 97, 22}},
             Caption{"cmdOK", "OK", {68, 405, 89, 22}},
             Caption{"cmdCancel", "Cancel", {165, 405, 89, 22}},
         }) {
        auto* button = d.findChild<QAbstractButton*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(c.text));
        // A check box or option button grows where its caption needs more.
        QRect place = c.place;
        if (!qobject_cast<QPushButton*>(button))
            place.setWidth(std::max(place.width(), button->sizeHint().width()));
        EXPECT_EQ(button->geometry(), place) << c.name;
    }
    const QString tip = QStringLiteral(
        "A = artist, L = album, N = track number, T = title, Y = year, C = comment, G = genre, X = "
        "disregard");
    EXPECT_EQ(d.optCustom->toolTip(), tip);
    EXPECT_EQ(d.txtScheme->toolTip(), tip);
    EXPECT_EQ(d.txtYear->geometry(), QRect(56, 153, 49, 19));
    EXPECT_EQ(d.cmbGenre->geometry(), QRect(160, 153, 137, 21));
    EXPECT_TRUE(d.cmbGenre->isEditable());
    EXPECT_TRUE(d.cmdOK->isDefault());
    for (const char* frame : {"General", "Transcoding", "Tag.exe"}) {
        bool found = false;
        for (auto* box : d.findChildren<QGroupBox*>())
            found = found || box->title() == QString::fromLatin1(frame);
        EXPECT_TRUE(found) << frame;
    }
}

TEST_F(OptionsTest, TheGenreBoxOffersTheWholeListAlphabetically) {
    OptionsDialog& d = Options();
    ASSERT_EQ(d.cmbGenre->count(), 148);
    EXPECT_EQ(d.cmbGenre->itemText(0), QStringLiteral("A capella"));
    EXPECT_EQ(d.cmbGenre->itemText(147), QStringLiteral("Vocal"));
    EXPECT_EQ(d.cmbGenre->currentText(), QString());
    for (int i = 1; i < 148; ++i)
        EXPECT_LT(d.cmbGenre->itemText(i - 1).compare(d.cmbGenre->itemText(i), Qt::CaseInsensitive), 0) << i;
    for (const char* spelt : {"Folk/Rock", "Fast-Fusion", "Club House", "Christian Gangsta", "Contemporary C",
                              "SynthPop", "Blues", "Hip-Hop", "Rock & Roll", "Drum & Bass", "JPop"})
        EXPECT_GE(d.cmbGenre->findText(QString::fromLatin1(spelt), Qt::MatchExactly | Qt::MatchCaseSensitive),
                  0)
            << spelt;
    EXPECT_EQ(GenreName(133).substr(5, 1), "P");
    EXPECT_EQ(GenreName(0), "Blues");
    EXPECT_EQ(GenreName(147), "SynthPop");
}

TEST_F(OptionsTest, SchemeAndOtherOptionsFollowTheirButtons) {
    OptionsDialog& d = Options();
    EXPECT_FALSE(d.txtScheme->isEnabled());
    EXPECT_FALSE(d.txtOpts->isEnabled());
    d.optCustom->click();
    EXPECT_TRUE(d.txtScheme->isEnabled());
    d.optCopyTags->click();
    EXPECT_FALSE(d.txtScheme->isEnabled());
    d.optCustom->click();
    d.optAuto->click();
    EXPECT_FALSE(d.txtScheme->isEnabled());
    d.chkOpts->click();
    EXPECT_TRUE(d.txtOpts->isEnabled());
    d.chkOpts->click();
    EXPECT_FALSE(d.txtOpts->isEnabled());
}

TEST_F(OptionsTest, RestoredValuesApplyTheEnablingRules) {
    WriteIni(CrLfLines({"[Control Data]", "frmTag.optCustom.Value=True", "frmTag.txtScheme.Value=A - T",
                        "frmTag.chkOpts.Value=2", "frmTag.txtOpts.Value=--nocase"}));
    OptionsDialog& d = Options();
    EXPECT_TRUE(d.optCustom->isChecked());
    EXPECT_TRUE(d.txtScheme->isEnabled());
    EXPECT_TRUE(d.txtOpts->isEnabled());  // greyed counts as ticked here
    EXPECT_EQ(ReadOptions().tagSource, TagSource::Custom);
    EXPECT_EQ(ReadOptions().scheme, "A - T");
}

TEST_F(OptionsTest, ACustomSchemeMustBeTypedBeforeOk) {
    OptionsDialog& d = Options();
    d.optCustom->click();
    d.cmdOK->click();
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text,
              "Please enter your custom filename scheme or select auto-detect");
    EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(OptionsLoaded());
    EXPECT_EQ(Ini(), "");

    d.txtScheme->setText(QStringLiteral("  "));  // blanks pass the check
    d.cmdOK->click();
    EXPECT_FALSE(OptionsLoaded());
    EXPECT_NE(Ini().find("frmTag.optCustom.Value=True\r\n"), std::string::npos);
    EXPECT_EQ(main.focusRequests, 1);
}

// The genre list only offers names: a typed genre is neither completed
// from the list nor put into the list's capitals, also when the box loses
// the focus.
TEST_F(OptionsTest, ATypedGenreStaysAsTyped) {
    OptionsDialog& d = Options();
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (const char* typed : {"Electro", "Death", "jazz", "Jazz"}) {
        d.cmbGenre->setFocus();
        d.cmbGenre->clearEditText();
        QTest::keyClicks(d.cmbGenre->lineEdit(), QString::fromLatin1(typed));
        EXPECT_EQ(ToAnsi(d.cmbGenre->currentText()), typed);
        d.txtComment->setFocus();
        EXPECT_EQ(ToAnsi(d.cmbGenre->currentText()), typed);
    }
}

TEST_F(OptionsTest, AStoredSchemeStaysWhenAutoIsChosen) {
    OptionsDialog& d = Options();
    d.optCustom->click();
    d.txtScheme->setText(QStringLiteral("N. T"));
    d.optAuto->click();
    d.cmdOK->click();
    EXPECT_TRUE(DialogSeams::Messages().empty());
    OptionsDialog& again = Reloaded();
    EXPECT_TRUE(again.optAuto->isChecked());
    EXPECT_EQ(again.txtScheme->text(), QStringLiteral("N. T"));
    EXPECT_FALSE(again.txtScheme->isEnabled());
}

TEST_F(OptionsTest, StartupDefaultsLastUntilACancel) {
    ApplyStartupDefaults();
    EXPECT_TRUE(ReadOptions().pipeSelected);
    EXPECT_EQ(ReadOptions().tagSource, TagSource::Auto);
    Options().cmdCancel->click();
    EXPECT_EQ(main.focusRequests, 1);
    Reloaded();
    const OptionsValues v = ReadOptions();
    EXPECT_FALSE(v.pipeSelected);
    EXPECT_FALSE(v.intermediateSelected);
    EXPECT_EQ(v.tagSource, TagSource::None);

    JobRecord record;
    FillJobSettings(record);
    EXPECT_FALSE(record.pipeSelected);
    EXPECT_EQ(record.transcodeMode, TranscodeMode::Pipe);
    EXPECT_EQ(record.tagSource, TagSource::None);
}

// "Files at a time:" sits under the two check boxes of the General frame,
// which grows by its row; the frames below move down by as much.
TEST_F(OptionsTest, FilesAtATimeOffersOneToSixtyFourUnderTheCheckBoxes) {
    OptionsDialog& d = Options();
    ASSERT_TRUE(d.cmbJobs);
    auto* general = qobject_cast<QGroupBox*>(d.cmbJobs->parentWidget());
    ASSERT_TRUE(general);
    EXPECT_EQ(general->title(), QStringLiteral("General"));
    EXPECT_EQ(d.cmbJobs->geometry(), QRect(100, 56, 49, 21));
    EXPECT_GT(d.cmbJobs->geometry().top(), d.chkIdle->geometry().bottom());
    EXPECT_GE(general->geometry().bottom(), general->mapToParent(d.cmbJobs->geometry().bottomLeft()).y());
    EXPECT_LT(general->geometry().bottom(), d.optPipe->parentWidget()->geometry().top());
    EXPECT_EQ(d.optPipe->parentWidget()->geometry().top(), 94);
    EXPECT_FALSE(d.cmbJobs->isEditable());
    ASSERT_EQ(d.cmbJobs->count(), 64);
    EXPECT_EQ(d.cmbJobs->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(d.cmbJobs->itemText(63), QStringLiteral("64"));
    EXPECT_EQ(ToAnsi(d.cmbJobs->currentText()), Cores());
    EXPECT_EQ(ReadOptions().filesAtATime, std::stoi(Cores()));
    bool captioned = false;
    for (auto* label : general->findChildren<QLabel*>()) {
        captioned = captioned || (label->text() == QStringLiteral("Files at a time:") &&
                                  label->geometry().left() == 8 && label->geometry().top() == 60);
    }
    EXPECT_TRUE(captioned);
}

// Saved and restored under a key of its own; a stored number the list does
// not hold leaves the default.
TEST_F(OptionsTest, FilesAtATimeIsSavedAndRestored) {
    Options().cmbJobs->setCurrentText(QStringLiteral("7"));
    Options().cmdOK->click();
    EXPECT_NE(Ini().find("frmTag.cmbJobs.Value=7\r\n"), std::string::npos) << Ini();
    EXPECT_EQ(Reloaded().cmbJobs->currentText(), QStringLiteral("7"));
    EXPECT_EQ(ReadOptions().filesAtATime, 7);
    for (const char* stored : {"65", "0", "two"}) {
        UnloadOptions();
        WriteIni(CrLfLines({"[Control Data]", std::string("frmTag.cmbJobs.Value=") + stored}));
        EXPECT_EQ(ToAnsi(Reloaded().cmbJobs->currentText()), Cores()) << stored;
    }
}

TEST_F(OptionsTest, StartupDefaultsKeepAStoredChoice) {
    WriteIni(CrLfLines({"[Control Data]", "frmTag.optInter.Value=True", "frmTag.optCopyTags.Value=True"}));
    ApplyStartupDefaults();
    const OptionsValues v = ReadOptions();
    EXPECT_TRUE(v.intermediateSelected);
    EXPECT_FALSE(v.pipeSelected);
    EXPECT_EQ(v.tagSource, TagSource::Copy);
}

TEST_F(OptionsTest, OkSavesEveryControlAndTheNextReadSeesIt) {
    OptionsDialog& d = Options();
    d.chkClose->click();
    d.optInter->click();
    d.optAuto->click();
    d.txtArtist->setText(QStringLiteral("Artist"));
    d.cmbGenre->setEditText(QStringLiteral("My Own Genre"));
    d.cmdOK->click();
    EXPECT_EQ(Ini(), CrLfLines({"[Form Data]",
                                "frmTag.Left=" + std::to_string(d.frameGeometry().x() * 15),
                                "frmTag.Top=" + std::to_string(d.frameGeometry().y() * 15),
                                "frmTag.Height=" + std::to_string(d.frameGeometry().height() * 15),
                                "frmTag.Width=" + std::to_string(d.frameGeometry().width() * 15),
                                "frmTag.Tag=",
                                "frmTag.WindowState=",
                                "[Control Data]",
                                "frmTag.chkClose.Value=1",
                                "frmTag.chkIdle.Value=0",
                                "frmTag.cmbJobs.Value=" + Cores(),
                                "frmTag.optPipe.Value=False",
                                "frmTag.optInter.Value=True",
                                "frmTag.optAuto.Value=True",
                                "frmTag.optCustom.Value=False",
                                "frmTag.txtScheme.Value=",
                                "frmTag.optCopyTags.Value=False",
                                "frmTag.chkOpts.Value=0",
                                "frmTag.txtOpts.Value=",
                                "frmTag.txtArtist.Value=Artist",
                                "frmTag.txtAlbum.Value=",
                                "frmTag.txtYear.Value=",
                                "frmTag.cmbGenre.Value=My Own Genre",
                                "frmTag.txtComment.Value="}));
    Reloaded();
    const OptionsValues v = ReadOptions();
    EXPECT_TRUE(v.closeWhenDone);
    EXPECT_TRUE(v.intermediateSelected);
    EXPECT_EQ(v.artist, "Artist");
    EXPECT_EQ(v.genre, "My Own Genre");
}

TEST_F(OptionsTest, CancelAndTheCloseBoxForgetTheEdits) {
    Options().txtAlbum->setText(QStringLiteral("Lost"));
    Options().show();
    QTest::keyClick(&Options(), Qt::Key_Escape);
    EXPECT_EQ(main.focusRequests, 1);
    Reloaded().txtAlbum->setText(QStringLiteral("Lost too"));
    Options().show();
    Options().close();
    EXPECT_EQ(main.focusRequests, 1);  // the close box leaves the focus alone
    EXPECT_EQ(Reloaded().txtAlbum->text(), QString());
    EXPECT_EQ(Ini(), "");
}

TEST_F(OptionsTest, ClearEmptiesOnlyTheTagFields) {
    OptionsDialog& d = Options();
    d.optCustom->click();
    d.txtScheme->setText(QStringLiteral("A - T"));
    d.chkOpts->click();
    d.txtOpts->setText(QStringLiteral("-x"));
    for (QLineEdit* field : {d.txtArtist, d.txtAlbum, d.txtYear, d.txtComment})
        field->setText(QStringLiteral("v"));
    d.cmbGenre->setEditText(QStringLiteral("Jazz"));
    d.cmdClear->click();
    for (QLineEdit* field : {d.txtArtist, d.txtAlbum, d.txtYear, d.txtComment})
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(d.cmbGenre->currentText().isEmpty());
    EXPECT_EQ(d.txtScheme->text(), QStringLiteral("A - T"));
    EXPECT_EQ(d.txtOpts->text(), QStringLiteral("-x"));
    EXPECT_TRUE(d.optCustom->isChecked());
    EXPECT_TRUE(d.chkOpts->isChecked());
}

TEST_F(OptionsTest, IdleIsGreyedButKeptOnTheWindows95Family) {
    WriteIni(CrLfLines({"[Control Data]", "frmTag.chkIdle.Value=1"}));
    platform.version = {true, kPlatformWin32Windows, 4, 10};
    OptionsDialog& d = Options();
    EXPECT_FALSE(d.chkIdle->isEnabled());
    EXPECT_TRUE(ReadOptions().idle);
    UnloadOptions();
    platform.version = {true, kPlatformWin32NT, 5, 1};
    EXPECT_TRUE(Reloaded().chkIdle->isEnabled());
}

TEST_F(OptionsTest, GoWritesTrimmedTagFieldsBack) {
    WriteTagFields({"A", "-o", "Artist", "Album", "2001", "Note", "Rock"});
    const OptionsValues v = ReadOptions();
    EXPECT_EQ(v.scheme, "A");
    EXPECT_EQ(v.otherOptions, "-o");
    EXPECT_EQ(v.artist, "Artist");
    EXPECT_EQ(v.album, "Album");
    EXPECT_EQ(v.year, "2001");
    EXPECT_EQ(v.comment, "Note");
    EXPECT_EQ(v.genre, "Rock");
}

TEST_F(OptionsTest, TagHelpWritesTheTaggerScriptAndKeepsTheDialogOpen) {
    Options().cmdTagHelp->click();
    EXPECT_EQ(app.Read("tmp/help.bat"), "@echo off\r\n\"tag.exe\" --help | more\r\npause\r\n");
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_TRUE(OptionsLoaded());
}

TEST_F(OptionsTest, CreationInheritsOnTopAndFixesTheSize) {
    WriteIni(CrLfLines({"[Form Data]", "frmTag.Height=9000", "frmTag.Width=300"}));
    main.onTop = true;
    OptionsDialog& d = Options();
    EXPECT_EQ(d.size(), QSize(316, 434));  // 412 as designed, and the "Files at a time:" row
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace cadenzor
