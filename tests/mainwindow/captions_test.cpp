// Every caption is seen whole, in the fonts installed here: no label, check
// box or option button clips its text or touches the control beside it.
// The window is built the way the program builds it, in a fresh process.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "base/platform_captions.h"
#include "dialogs/about_box.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/options_dialog.h"
#include "mainwindow/main_window_fixture.h"

namespace cadenzor::testing {
namespace {

// The width a caption needs inside its control.
int CaptionWidth(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->fontMetrics().horizontalAdvance(label->text());
    const auto& button = static_cast<const QAbstractButton&>(control);
    QStyleOptionButton option;
    option.initFrom(&button);
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    const int indicator =
        button.style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                    &option, &button) +
        button.style()->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option, &button);
    return indicator + button.fontMetrics().horizontalAdvance(button.text());
}

bool Captioned(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return !label->text().isEmpty();
    const bool box = qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control);
    return box && !static_cast<const QAbstractButton&>(control).text().isEmpty() &&
           control.metaObject()->className() != QByteArrayLiteral("cadenzor::PushCheckBox");
}

// Controls of the same parent that start to the right of the caption on its row.
std::vector<const QWidget*> RightNeighbours(const QWidget& caption) {
    std::vector<const QWidget*> found;
    for (const QObject* object : caption.parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(object);
        if (!other || other == &caption || other->isHidden()) continue;
        const QRect there = other->geometry();
        const QRect here = caption.geometry();
        if (there.left() > here.left() && there.top() <= here.bottom() && there.bottom() >= here.top())
            found.push_back(other);
    }
    return found;
}

void ExpectCaptionsWhole(const QWidget& window, const char* form) {
    int checked = 0;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->window() != &window || !Captioned(*control)) continue;
        ++checked;
        const QString name =
            control->objectName().isEmpty() ? control->property("text").toString() : control->objectName();
        // Measured in the font it is drawn in, not in one set after it was built.
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            EXPECT_EQ(label->width(), label->sizeHint().width()) << form << ": " << ToAnsi(name);
        }
        EXPECT_LE(CaptionWidth(*control), control->contentsRect().width())
            << form << ": " << ToAnsi(name) << " clips its caption";
        for (const QWidget* beside : RightNeighbours(*control))
            EXPECT_LT(control->geometry().right() + 1, beside->geometry().left())
                << form << ": " << ToAnsi(name) << " touches " << ToAnsi(beside->objectName());
    }
    EXPECT_GT(checked, 0) << form;
}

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
