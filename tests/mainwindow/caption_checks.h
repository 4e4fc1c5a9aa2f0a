#pragma once

// Every caption is seen whole: no label, check box or option button clips
// its text, touches the control beside it or the edge of its window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <vector>

#include "platform/qt/ansi_text.h"

namespace cadenzor::testing {

#ifdef _WIN32
// The designed forms: a caption may come within a blank pixel of its field.
inline constexpr int kCaptionGap = 1;
#else
// In the stand-in font a caption keeps a few blank pixels from its field,
// and its left edge keeps the designed 60 twips from the window's.
inline constexpr int kCaptionGap = 3;
inline constexpr int kEdgeMargin = 4;
#endif

// The width a caption needs inside its control.
inline int CaptionWidth(const QWidget& control) {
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

inline bool Captioned(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return !label->text().isEmpty();
    const bool box = qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control);
    return box && !static_cast<const QAbstractButton&>(control).text().isEmpty() &&
           control.metaObject()->className() != QByteArrayLiteral("cadenzor::PushCheckBox");
}

// Controls of the same parent that start to the right of the caption on its row.
inline std::vector<const QWidget*> RightNeighbours(const QWidget& caption) {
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

inline void ExpectCaptionsWhole(const QWidget& window, const char* form) {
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
            EXPECT_LE(control->geometry().right() + 1 + kCaptionGap, beside->geometry().left())
                << form << ": " << ToAnsi(name) << " touches " << ToAnsi(beside->objectName());
#ifndef _WIN32
        // The style's own measure of a check box or option button: caption,
        // indicator and the frame its focus draws around the caption.
        if (!qobject_cast<const QLabel*>(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width())
                << form << ": " << ToAnsi(name) << " is cut";
        }
        // Clear of the window's or frame's left edge by the designed margin.
        EXPECT_GE(control->x(), kEdgeMargin) << form << ": " << ToAnsi(name) << " touches the edge";
#endif
    }
    EXPECT_GT(checked, 0) << form;
}

}  // namespace cadenzor::testing
