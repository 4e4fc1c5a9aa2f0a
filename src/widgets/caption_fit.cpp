#include "widgets/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>

namespace cadenzor {

namespace {

constexpr int kBlankPixels = 1;

int Overlap(const QWidget& caption, const QWidget& field) {
    return caption.geometry().right() + 1 + kBlankPixels - field.x();
}

}  // namespace

void GrowToCaptions(QWidget& window) {
    for (QAbstractButton* caption : window.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(caption) && !qobject_cast<QRadioButton*>(caption)) continue;
        const int needed = caption->sizeHint().width();
        if (needed > caption->width()) caption->resize(needed, caption->height());
    }
}

void KeepClearOf(QWidget& caption, QWidget& field) {
    if (qobject_cast<QLabel*>(&caption)) {
        const int shift = std::min(std::max(Overlap(caption, field), 0), caption.x());
        caption.move(caption.x() - shift, caption.y());
    }
    const int overlap = Overlap(caption, field);
    if (overlap <= 0) return;
    QRect place = field.geometry();
    place.setLeft(place.left() + overlap);
    field.setGeometry(place);
}

}  // namespace cadenzor
