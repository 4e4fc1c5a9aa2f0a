#include "widgets/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>

#include "widgets/stand_in_fit.h"

namespace cadenzor {

namespace {

// Pixels by which the caption plus the gap reaches into the field. geometry().right() is the last
// column, hence the +1. For a caption ending at 99, a gap of 3 and a field at x 100, the overlap
// is 3.
int Overlap(const QWidget& caption, const QWidget& field) {
    return caption.geometry().right() + 1 + kStandInFit.captionGap - field.x();
}

// The lowest row in which a control drawn with the text "H" differs from
// the same control without text: the text's baseline as the style draws it.
template <typename Control>
int DrawnBaseline(const QWidget& original) {
    // Two probes that differ only in the text "H" are rendered on white; scanning from the bottom,
    // the first row that differs is the baseline.
    QImage drawn[2];
    for (int withText = 0; withText < 2; ++withText) {
        // A fresh probe, given the original's font, style and size, so the original widget is
        // never drawn or changed.
        Control probe;
        probe.setFont(original.font());
        probe.setStyle(original.style());
        probe.setText(withText ? QStringLiteral("H") : QString());
        probe.resize(original.size());
        drawn[withText] = QImage(original.size(), QImage::Format_ARGB32);
        drawn[withText].fill(Qt::white);
        probe.render(&drawn[withText]);
    }
    for (int y = drawn[0].height() - 1; y >= 0; --y)
        for (int x = 0; x < drawn[0].width(); ++x)
            if (drawn[0].pixel(x, y) != drawn[1].pixel(x, y)) return y;
    return -1;
}

}  // namespace

void PutOnTextLine(QAbstractButton& caption, const QLineEdit& field) {
    if (!kStandInFit.captionsOnTextLine || !qobject_cast<QCheckBox*>(&caption)) return;
    const int captionBaseline = DrawnBaseline<QCheckBox>(caption);
    const int fieldBaseline = DrawnBaseline<QLineEdit>(field);
    // -1 means the two renders were identical, so there is no baseline to align to.
    if (captionBaseline < 0 || fieldBaseline < 0) return;
    // Puts both baselines on one row. With the field at y 40, its baseline 14 and the caption's
    // baseline 10, the caption moves to y 44.
    caption.move(caption.x(), field.y() + fieldBaseline - captionBaseline);
}

void LimitDropDown(QComboBox& list) {
    if (kStandInFit.dropDownItems <= 0) return;
    list.setMaxVisibleItems(kStandInFit.dropDownItems);
    // Such a style (Fusion among them) heeds the number only without its
    // popup, which a style sheet property turns off for this list alone.
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    // The style sheet is set only when the style asks for a popup for this list.
    if (list.style()->styleHint(QStyle::SH_ComboBox_Popup, &option, &list))
        list.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

void GrowToCaptions(QWidget& window) {
    for (QAbstractButton* caption : window.findChildren<QAbstractButton*>()) {
        // Only check boxes and option buttons are grown; other buttons keep their size.
        if (!qobject_cast<QCheckBox*>(caption) && !qobject_cast<QRadioButton*>(caption)) continue;
        const int needed = caption->sizeHint().width();
        // Widths only grow; a control already wide enough keeps its width.
        if (needed > caption->width()) caption->resize(needed, caption->height());
    }
}

void KeepClearOf(QWidget& caption, QWidget& field) {
    if (kStandInFit.captionsMoveLeft && qobject_cast<QLabel*>(&caption)) {
        // The shift is clamped between 0 and the caption's x, so the label stops at its parent's
        // left edge; an overlap of 5 with the caption at x 3 moves it by 3.
        const int shift = std::min(std::max(Overlap(caption, field), 0), caption.x());
        caption.move(caption.x() - shift, caption.y());
    }
    // Measured again after the move, so the field gives up only what the label could not.
    const int overlap = Overlap(caption, field);
    if (overlap <= 0) return;
    QRect place = field.geometry();
    place.setLeft(place.left() + overlap);
    field.setGeometry(place);
}

}  // namespace cadenzor
