// Every caption is seen whole, in the fonts installed here (caption_checks.h).
// The window is built the way the program builds it, in a fresh process.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "base/platform_captions.h"
#include "dialogs/about_box.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/options_dialog.h"
#include "mainwindow/caption_checks.h"
#include "mainwindow/main_window_fixture.h"

namespace cadenzor::testing {
namespace {

TEST_F(MainWindowTest, EveryCaptionOfEveryWindowIsSeenWhole) {
    Start();
    ExpectCaptionsWhole(*window, "frmMain");
    LocationsDialog locations;
    ExpectCaptionsWhole(locations, "frmLocations");
    OptionsDialog options;
    ExpectCaptionsWhole(options, "frmTag");
    AboutBox about;
    ExpectCaptionsWhole(about, "frmAbout");
}

// The captions every control and frame of a window shows.
QStringList CaptionsOf(const QWidget& window) {
    QStringList captions;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(control)) captions << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) captions << button->text();
        if (const auto* frame = qobject_cast<const QGroupBox*>(control)) captions << frame->title();
    }
    return captions;
}

// Captions speak of this system: its console window and Cadenzor's own
// tagger, not a DOS window and tag.exe. The long one still fits its frame
// (EveryCaptionOfEveryWindowIsSeenWhole measures it).
TEST_F(MainWindowTest, CaptionsNameTheConsoleWindowAndTheTagger) {
    Start();
    OptionsDialog options;
    const QStringList shown = CaptionsOf(options);
    for (const char* caption : {"Close the console window when the job is finished", "Tagger",
                                "Other tagger options:", "Tagger help"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(caption))) << caption;
    // The longer caption still ends inside its frame.
    const auto* close = options.findChild<QCheckBox*>(QStringLiteral("chkClose"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->parentWidget()->rect().contains(close->geometry())) << close->geometry().right();
    LocationsDialog locations;
    AboutBox about;
    for (const QWidget* form : {static_cast<const QWidget*>(window.get()), static_cast<const QWidget*>(&options),
                                static_cast<const QWidget*>(&locations), static_cast<const QWidget*>(&about)})
        for (const QString& caption : CaptionsOf(*form))
            for (const char* windowsWord : {"DOS", "tag.exe"})
                EXPECT_FALSE(caption.contains(QString::fromLatin1(windowsWord), Qt::CaseInsensitive))
                    << ToAnsi(form->objectName()) << ": " << ToAnsi(caption);
}

// The Windows build keeps its captions exactly as they were.
TEST(PlatformCaptionTables, WindowsKeepsItsOwnTexts) {
    EXPECT_EQ(kWindowsCaptions.closeWhenDone, "Close the DOS-window when processing is finished");
    EXPECT_EQ(kWindowsCaptions.taggerFrame, "Tag.exe");
    EXPECT_EQ(kWindowsCaptions.otherTaggerOptions, "Other tag.exe options");
    EXPECT_EQ(kWindowsCaptions.taggerHelp, "Tag.exe help");
}

}  // namespace
}  // namespace cadenzor::testing
