/*
 * Tests the Options dialog: the captions, places and tips of its controls, the genre list, the
 * rules that enable the scheme and option fields, and how OK, Cancel and the close box save to or
 * discard from the ini file. Settings are stored as CRLF lines under [Form Data] and [Control
 * Data], keyed "frmTag.<control>.Value". The fixture links a fake main window that counts focus
 * requests and records the scripts it starts. Reloaded flushes deferred deletes so that the next
 * Options() builds the dialog again from the file, which shows what a later read sees.
 */
#include "dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <thread>

#include "dialogs/dialog_fixture.h"
#include "dialogs/options_controls.h"
#include "genres/genre_list.h"

namespace cadenzor {
namespace {

using testing::CrLfLines;
using testing::OptionsControls;

// The default of "Files at a time:": one file per core.
std::string Cores() { return std::to_string(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 64)); }

// Each test starts from the base dialog fixture's state and points the dialog at a fake main
// window, whose focusRequests count and started scripts the tests inspect.
class OptionsTest : public testing::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetMainWindowLink(&main);
    }
    // The next read after an unload creates the dialog again from the file.
    OptionsDialog& Reloaded() {
        // The dialog is removed by a deferred delete, so the queue is flushed first; otherwise
        // Options() could hand back the old instance.
        FlushDeletes();
        EXPECT_FALSE(OptionsLoaded());
        return Options();
    }

    testing::FakeMainWindow main;
};

TEST_F(OptionsTest, ControlsCarryTheirCaptionsTipsAndPlaces) {
    OptionsDialog& d = Options();
    const OptionsControls ui(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
    // 412 as designed, the "Files at a time:" row and the "Skip files..." check box
    EXPECT_EQ(d.size(), QSize(316, 453));
    // Holds a control's object name, its expected caption and its place as designed, relative to
    // its frame.
    struct Caption {
        const char* name;
        const char* text;
        QRect place;
    };
    for (const Caption& c : {
             Caption{"chkClose", "Close the console window when the job is finished", {8, 17, 281, 17}},
             Caption{"chkIdle", "Run the codec in idle priority class", {8, 37, 193, 17}},
             Caption{"optPipe", "On-the-fly transcoding (through a pipe)", {8, 17, 209, 17}},
             Caption{"optInter", "Use intermediate wav files when transcoding", {8, 37, 249, 17}},
             Caption{"optAuto", "Auto detect filename scheme", {8, 17, 168, 17}},
             Caption{"optCustom", "Custom filename scheme:", {8, 37, 140, 17}},
             Caption{"optCopyTags", "Copy tags from source files", {8, 56, 160, 17}},
             Caption{"chkOpts", "Other tagger options:", {8, 77, 129, 17}},
             Caption{"cmdClear", "Clear all fields", {8, 207, 97, 22}},
             Caption{"cmdTagHelp", "Tagger help", {200, 207, 97, 22}},
             Caption{"cmdOK", "OK", {68, 424, 89, 22}},
             Caption{"cmdCancel", "Cancel", {165, 424, 89, 22}},
         }) {
        // QAbstractButton covers check boxes, option buttons and push buttons, so one lookup
        // serves every entry.
        auto* button = d.findChild<QAbstractButton*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(c.text));
        // A check box or option button grows where its caption needs more.
        QRect place = c.place;
        // The width only grows and never shrinks; for example, a designed width of 281 with a size
        // hint of 300 expects 300. Push buttons keep their exact size.
        if (!qobject_cast<QPushButton*>(button))
            place.setWidth(std::max(place.width(), button->sizeHint().width()));
        EXPECT_EQ(button->geometry(), place) << c.name;
    }
    const QString tip = QStringLiteral(
        "A = artist, L = album, N = track number, T = title, Y = year, C = comment, G = genre, X = "
        "disregard");
    EXPECT_EQ(ui.optCustom->toolTip(), tip);
    EXPECT_EQ(ui.txtScheme->toolTip(), tip);
    EXPECT_EQ(ui.txtYear->geometry(), QRect(56, 153, 49, 19));
    EXPECT_EQ(ui.cmbGenre->geometry(), QRect(160, 153, 137, 21));
    EXPECT_TRUE(ui.cmbGenre->isEditable());
    EXPECT_TRUE(ui.cmdOK->isDefault());
    for (const char* frame : {"General", "Transcoding", "Tagger"}) {
        bool found = false;
        // Frames are matched by their title text, not by object name.
        for (auto* box : d.findChildren<QGroupBox*>())
            found = found || box->title() == QString::fromLatin1(frame);
        EXPECT_TRUE(found) << frame;
    }
}

// Each frame's own drawing (its border and caption, without the controls)
// is a plain fill where its controls lie: its top line runs through its
// caption, above the first row, not along that row's top edge.
TEST_F(OptionsTest, FrameBordersClearTheControlsInside) {
    OptionsDialog& d = Options();
    const QList<QGroupBox*> frames = d.findChildren<QGroupBox*>();
    ASSERT_EQ(frames.size(), 3);
    for (QGroupBox* frame : frames) {
        // A transparent image with empty render flags leaves out both the window background and
        // the children, so only the group box's own painting lands in it.
        QImage own(frame->size(), QImage::Format_ARGB32);
        own.fill(Qt::transparent);
        frame->render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
        for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Clipping to the image keeps the pixel reads in range when a control reaches past its
            // frame's edge.
            const QRect place = control->geometry().intersected(own.rect());
            QSet<QRgb> colours;
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x) colours.insert(own.pixel(x, y));
            // A single colour means no line or caption text crosses the control's rectangle.
            EXPECT_EQ(colours.size(), 1) << frame->title().toStdString() << ": " << control->objectName().toStdString();
        }
    }
}

TEST_F(OptionsTest, TheGenreBoxOffersTheWholeListAlphabetically) {
    const OptionsControls ui(Options());
    // 148 entries match genre numbers 0 to 147, the range GenreName is read over below.
    ASSERT_EQ(ui.cmbGenre->count(), 148);
    EXPECT_EQ(ui.cmbGenre->itemText(0), QStringLiteral("A capella"));
    EXPECT_EQ(ui.cmbGenre->itemText(147), QStringLiteral("Vocal"));
    EXPECT_EQ(ui.cmbGenre->currentText(), QString());
    // Strictly less than zero means the list is sorted without regard to case and holds no
    // duplicates.
    for (int i = 1; i < 148; ++i)
        EXPECT_LT(ui.cmbGenre->itemText(i - 1).compare(ui.cmbGenre->itemText(i), Qt::CaseInsensitive), 0)
            << i;
    // These spellings must match exactly, case included.
    for (const char* spelt : {"Folk/Rock", "Fast-Fusion", "Club House", "Christian Gangsta", "Contemporary C",
                              "SynthPop", "Blues", "Hip-Hop", "Rock & Roll", "Drum & Bass", "JPop"})
        EXPECT_GE(
            ui.cmbGenre->findText(QString::fromLatin1(spelt), Qt::MatchExactly | Qt::MatchCaseSensitive), 0)
            << spelt;
    EXPECT_EQ(GenreName(133).substr(5, 1), "P");
    EXPECT_EQ(GenreName(0), "Blues");
    EXPECT_EQ(GenreName(147), "SynthPop");
}

TEST_F(OptionsTest, SchemeAndOtherOptionsFollowTheirButtons) {
    const OptionsControls ui(Options());
    EXPECT_FALSE(ui.txtScheme->isEnabled());
    EXPECT_FALSE(ui.txtOpts->isEnabled());
    // Only the custom option button enables the scheme field; choosing any other tag source greys
    // it again.
    ui.optCustom->click();
    EXPECT_TRUE(ui.txtScheme->isEnabled());
    ui.optCopyTags->click();
    EXPECT_FALSE(ui.txtScheme->isEnabled());
    ui.optCustom->click();
    ui.optAuto->click();
    EXPECT_FALSE(ui.txtScheme->isEnabled());
    ui.chkOpts->click();
    EXPECT_TRUE(ui.txtOpts->isEnabled());
    ui.chkOpts->click();
    EXPECT_FALSE(ui.txtOpts->isEnabled());
}

TEST_F(OptionsTest, RestoredValuesApplyTheEnablingRules) {
    // chkOpts value 2 is the greyed check state.
    WriteIni(CrLfLines({"[Control Data]", "frmTag.optCustom.Value=True", "frmTag.txtScheme.Value=A - T",
                        "frmTag.chkOpts.Value=2", "frmTag.txtOpts.Value=--nocase"}));
    const OptionsControls ui(Options());
    EXPECT_TRUE(ui.optCustom->isChecked());
    EXPECT_TRUE(ui.txtScheme->isEnabled());
    EXPECT_TRUE(ui.txtOpts->isEnabled());  // greyed counts as ticked here
    // ReadOptions reads the dialog's current values, so it sees what was restored.
    EXPECT_EQ(ReadOptions().tagSource, TagSource::Custom);
    EXPECT_EQ(ReadOptions().scheme, "A - T");
}

TEST_F(OptionsTest, ACustomSchemeMustBeTypedBeforeOk) {
    const OptionsControls ui(Options());
    ui.optCustom->click();
    ui.cmdOK->click();
    // A custom scheme left empty stops OK with a warning; the dialog stays loaded and nothing is
    // written.
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text,
              "Please enter your custom filename scheme or select auto-detect");
    EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(OptionsLoaded());
    EXPECT_EQ(Ini(), "");

    ui.txtScheme->setText(QStringLiteral("  "));  // blanks pass the check
    ui.cmdOK->click();
    // A passing OK unloads the dialog, writes the ini file and asks the main window for focus
    // once.
    EXPECT_FALSE(OptionsLoaded());
    EXPECT_NE(Ini().find("frmTag.optCustom.Value=True\r\n"), std::string::npos);
    EXPECT_EQ(main.focusRequests, 1);
}

// The genre list only offers names: a typed genre is neither completed
// from the list nor put into the list's capitals, also when the box loses
// the focus.
TEST_F(OptionsTest, ATypedGenreStaysAsTyped) {
    OptionsDialog& d = Options();
    const OptionsControls ui(d);
    d.show();
    d.activateWindow();
    // Key clicks and focus changes only take effect once the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Each text is typed key by key and the focus then moves to the comment field, so both the
    // typing and the loss of focus are checked; "jazz" differs from "Jazz" only in case.
    for (const char* typed : {"Electro", "Death", "jazz", "Jazz"}) {
        ui.cmbGenre->setFocus();
        ui.cmbGenre->clearEditText();
        QTest::keyClicks(ui.cmbGenre->lineEdit(), QString::fromLatin1(typed));
        EXPECT_EQ(ToAnsi(ui.cmbGenre->currentText()), typed);
        ui.txtComment->setFocus();
        EXPECT_EQ(ToAnsi(ui.cmbGenre->currentText()), typed);
    }
}

TEST_F(OptionsTest, AStoredSchemeStaysWhenAutoIsChosen) {
    const OptionsControls ui(Options());
    ui.optCustom->click();
    ui.txtScheme->setText(QStringLiteral("N. T"));
    // Auto greys the scheme field but keeps its text, which is saved and restored with the dialog.
    ui.optAuto->click();
    ui.cmdOK->click();
    EXPECT_TRUE(DialogSeams::Messages().empty());
    const OptionsControls again(Reloaded());
    EXPECT_TRUE(again.optAuto->isChecked());
    EXPECT_EQ(again.txtScheme->text(), QStringLiteral("N. T"));
    EXPECT_FALSE(again.txtScheme->isEnabled());
}

TEST_F(OptionsTest, StartupDefaultsLastUntilACancel) {
    // With no values stored, the defaults select the pipe and auto-detection.
    ApplyStartupDefaults(false);
    EXPECT_TRUE(ReadOptions().pipeSelected);
    EXPECT_EQ(ReadOptions().tagSource, TagSource::Auto);
    // Cancel discards the defaults along with any edits, so a reloaded dialog shows nothing
    // selected.
    OptionsControls(Options()).cmdCancel->click();
    EXPECT_EQ(main.focusRequests, 1);
    Reloaded();
    const OptionsValues v = ReadOptions();
    EXPECT_FALSE(v.pipeSelected);
    EXPECT_FALSE(v.intermediateSelected);
    EXPECT_EQ(v.tagSource, TagSource::None);

    JobRecord record;
    FillJobSettings(record);
    EXPECT_FALSE(record.pipeSelected);
    // With neither option button set, the job record still gets TranscodeMode::Pipe, while
    // pipeSelected reports the unticked button.
    EXPECT_EQ(record.transcodeMode, TranscodeMode::Pipe);
    EXPECT_EQ(record.tagSource, TagSource::None);
}

// "Files at a time:" sits under the two check boxes of the General frame,
// which grows by its row; the frames below move down by as much.
TEST_F(OptionsTest, FilesAtATimeOffersOneToSixtyFourUnderTheCheckBoxes) {
    const OptionsControls ui(Options());
    ASSERT_TRUE(ui.cmbJobs);
    auto* general = qobject_cast<QGroupBox*>(ui.cmbJobs->parentWidget());
    ASSERT_TRUE(general);
    EXPECT_EQ(general->title(), QStringLiteral("General"));
    EXPECT_EQ(ui.cmbJobs->geometry(), QRect(100, 56, 49, 21));
    EXPECT_GT(ui.cmbJobs->geometry().top(), ui.chkIdle->geometry().bottom());
    // mapToParent puts the combo box's corner in the dialog's coordinates, the same ones as the
    // frame's geometry.
    EXPECT_GE(general->geometry().bottom(), general->mapToParent(ui.cmbJobs->geometry().bottomLeft()).y());
    EXPECT_LT(general->geometry().bottom(), ui.optPipe->parentWidget()->geometry().top());
    // The Transcoding frame starts at 113, moved down by the General frame's added rows.
    EXPECT_EQ(ui.optPipe->parentWidget()->geometry().top(), 113);
    // Below it, "Skip files whose output is up to date", unticked at first.
    ASSERT_TRUE(ui.chkSkip);
    EXPECT_EQ(ui.chkSkip->parentWidget(), general);
    EXPECT_EQ(ui.chkSkip->text(), QStringLiteral("Skip files whose output is up to date"));
    EXPECT_GT(ui.chkSkip->geometry().top(), ui.cmbJobs->geometry().bottom());
    EXPECT_GE(general->geometry().bottom(), general->mapToParent(ui.chkSkip->geometry().bottomLeft()).y());
    EXPECT_FALSE(ui.chkSkip->isChecked());
    EXPECT_FALSE(ReadOptions().skipUpToDate);
    EXPECT_FALSE(ui.cmbJobs->isEditable());
    ASSERT_EQ(ui.cmbJobs->count(), 64);
    EXPECT_EQ(ui.cmbJobs->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(ui.cmbJobs->itemText(63), QStringLiteral("64"));
    // The default clamps the core count to 1..64, so it always names an item; for example, 8 cores
    // select "8" at index 7, and a reported count of 0 selects "1".
    EXPECT_EQ(ToAnsi(ui.cmbJobs->currentText()), Cores());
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
    // The combo box is not editable, so setCurrentText only selects an item whose text matches.
    OptionsControls(Options()).cmbJobs->setCurrentText(QStringLiteral("7"));
    OptionsControls(Options()).cmdOK->click();
    EXPECT_NE(Ini().find("frmTag.cmbJobs.Value=7\r\n"), std::string::npos) << Ini();
    EXPECT_EQ(OptionsControls(Reloaded()).cmbJobs->currentText(), QStringLiteral("7"));
    EXPECT_EQ(ReadOptions().filesAtATime, 7);
    // A number above 64, zero, or text that is not a number leaves the per-core default.
    for (const char* stored : {"65", "0", "two"}) {
        // Unloading first makes the next read build the dialog from the newly written file.
        UnloadOptions();
        WriteIni(CrLfLines({"[Control Data]", std::string("frmTag.cmbJobs.Value=") + stored}));
        EXPECT_EQ(ToAnsi(OptionsControls(Reloaded()).cmbJobs->currentText()), Cores()) << stored;
    }
}

TEST_F(OptionsTest, StartupDefaultsKeepAStoredChoice) {
    const std::pair<const char*, TagSource> stored[] = {{"frmTag.optCopyTags.Value=True", TagSource::Copy},
                                                        {"frmTag.optAuto.Value=True", TagSource::Auto},
                                                        {"frmTag.optCustom.Value=True", TagSource::Custom}};
    // For every stored tag source, first start or not, the defaults keep the stored intermediate
    // choice and tag source and only fill in what is missing.
    for (const auto& [line, source] : stored) {
        for (bool firstStart : {false, true}) {
            SCOPED_TRACE(std::string(line) + (firstStart ? ", first start" : ""));
            UnloadOptions();
            WriteIni(CrLfLines({"[Control Data]", "frmTag.optInter.Value=True", line}));
            ApplyStartupDefaults(firstStart);
            const OptionsValues v = ReadOptions();
            EXPECT_TRUE(v.intermediateSelected);
            EXPECT_FALSE(v.pipeSelected);
            EXPECT_EQ(v.tagSource, source);
        }
    }
}

// With no tag source stored, a first start copies the sources' tags; a start
// with settings stored before auto-detects, as it always did. Whether the
// dialog is loaded at once or later makes no difference.
TEST_F(OptionsTest, StartupDefaultTagSourceDependsOnAFirstStart) {
    for (bool loadedFirst : {false, true}) {
        for (bool firstStart : {false, true}) {
            SCOPED_TRACE(std::string(loadedFirst ? "loaded, " : "not loaded, ") +
                         (firstStart ? "first start" : "settings stored"));
            UnloadOptions();
            // Covers both a dialog already built before the defaults are applied and one built
            // afterwards.
            if (loadedFirst) Options();
            ApplyStartupDefaults(firstStart);
            EXPECT_EQ(ReadOptions().tagSource, firstStart ? TagSource::Copy : TagSource::Auto);
            EXPECT_TRUE(ReadOptions().pipeSelected);
        }
    }
}

TEST_F(OptionsTest, OkSavesEveryControlAndTheNextReadSeesIt) {
    OptionsDialog& d = Options();
    const OptionsControls ui(d);
    ui.chkClose->click();
    ui.chkSkip->click();
    ui.optInter->click();
    ui.optAuto->click();
    ui.txtArtist->setText(QStringLiteral("Artist"));
    ui.cmbGenre->setEditText(QStringLiteral("My Own Genre"));
    ui.cmdOK->click();
    // Positions and sizes are stored as pixels times 15; for example, an x of 100 is written as
    // Left=1500. The control lines follow the dialog's order, and every control is written, empty
    // or not.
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
                                "frmTag.chkSkip.Value=1",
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
    EXPECT_TRUE(v.skipUpToDate);
    EXPECT_TRUE(v.intermediateSelected);
    EXPECT_EQ(v.artist, "Artist");
    EXPECT_EQ(v.genre, "My Own Genre");
}

TEST_F(OptionsTest, CancelAndTheCloseBoxForgetTheEdits) {
    OptionsControls(Options()).txtAlbum->setText(QStringLiteral("Lost"));
    Options().show();
    // Escape acts as Cancel: the edits are dropped and focus is requested once.
    QTest::keyClick(&Options(), Qt::Key_Escape);
    EXPECT_EQ(main.focusRequests, 1);
    OptionsControls(Reloaded()).txtAlbum->setText(QStringLiteral("Lost too"));
    Options().show();
    // Closing through the close box also unloads the dialog, so Reloaded sees the text cleared.
    Options().close();
    EXPECT_EQ(main.focusRequests, 1);  // the close box leaves the focus alone
    EXPECT_EQ(OptionsControls(Reloaded()).txtAlbum->text(), QString());
    EXPECT_EQ(Ini(), "");
}

TEST_F(OptionsTest, ClearEmptiesOnlyTheTagFields) {
    const OptionsControls ui(Options());
    ui.optCustom->click();
    ui.txtScheme->setText(QStringLiteral("A - T"));
    ui.chkOpts->click();
    ui.txtOpts->setText(QStringLiteral("-x"));
    for (QLineEdit* field : {ui.txtArtist, ui.txtAlbum, ui.txtYear, ui.txtComment})
        field->setText(QStringLiteral("v"));
    ui.cmbGenre->setEditText(QStringLiteral("Jazz"));
    // Clear empties the artist, album, year, comment and genre fields but leaves the scheme, the
    // other options and their buttons untouched.
    ui.cmdClear->click();
    for (QLineEdit* field : {ui.txtArtist, ui.txtAlbum, ui.txtYear, ui.txtComment})
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(ui.cmbGenre->currentText().isEmpty());
    EXPECT_EQ(ui.txtScheme->text(), QStringLiteral("A - T"));
    EXPECT_EQ(ui.txtOpts->text(), QStringLiteral("-x"));
    EXPECT_TRUE(ui.optCustom->isChecked());
    EXPECT_TRUE(ui.chkOpts->isChecked());
}

TEST_F(OptionsTest, IdleIsGreyedButKeptOnTheWindows95Family) {
    WriteIni(CrLfLines({"[Control Data]", "frmTag.chkIdle.Value=1"}));
    // A Win32Windows platform id greys the box, yet the stored tick still reaches ReadOptions; the
    // NT id below enables it.
    platform.version = {true, kPlatformWin32Windows, 4, 10};
    const OptionsControls ui(Options());
    EXPECT_FALSE(ui.chkIdle->isEnabled());
    EXPECT_TRUE(ReadOptions().idle);
    UnloadOptions();
    platform.version = {true, kPlatformWin32NT, 5, 1};
    EXPECT_TRUE(OptionsControls(Reloaded()).chkIdle->isEnabled());
}

TEST_F(OptionsTest, GoWritesTrimmedTagFieldsBack) {
    // The fields are taken in order: scheme, other options, artist, album, year, comment, genre,
    // as the checks below show.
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
    OptionsControls(Options()).cmdTagHelp->click();
    // The script is written with CRLF line ends and started in a console from the platform's temp
    // folder, while the dialog stays loaded.
    EXPECT_EQ(app.Read("tmp/help.bat"), "@echo off\r\n\"tag.exe\" --help | more\r\npause\r\n");
    ASSERT_EQ(main.starts.started.size(), 1u);
    EXPECT_EQ(main.starts.started[0].scriptPath, platform.tempFolder + "help.bat");
    EXPECT_TRUE(main.starts.started[0].console);
    EXPECT_TRUE(OptionsLoaded());
}

TEST_F(OptionsTest, CreationInheritsOnTopAndFixesTheSize) {
    // The stored height and width are ignored, since the size is fixed, and the stay-on-top flag
    // is taken from the main window.
    WriteIni(CrLfLines({"[Form Data]", "frmTag.Height=9000", "frmTag.Width=300"}));
    main.onTop = true;
    OptionsDialog& d = Options();
    // 412 as designed, the "Files at a time:" row and the "Skip files..." check box
    EXPECT_EQ(d.size(), QSize(316, 453));
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace cadenzor
