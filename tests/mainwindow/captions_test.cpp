// Every caption is seen whole, in the fonts installed here: no label, check
// box or option button clips its text or touches the control beside it.
// The window is built the way the program builds it, in a fresh process.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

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

}  // namespace
}  // namespace cadenzor::testing
