/*
 * Keeps QCheckBox's checked state and its toggling, but measures and draws the box as a push
 * button. The size hint comes from a push button's contents for the text. It is painted sunken
 * while ticked or held down, and it can be clicked anywhere in its rectangle.
 */
#include "widgets/push_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace cadenzor {

QSize PushCheckBox::sizeHint() const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
}

void PushCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.features = QStyleOptionButton::None;
    // Sunken while held down as well, so a press looks like one even before the box is ticked.
    if (isChecked() || isDown()) option.state |= QStyle::State_Sunken;
    if (isChecked())
        option.state |= QStyle::State_On;
    else
        option.state |= QStyle::State_Off;
    painter.drawControl(QStyle::CE_PushButton, option);
}

// The whole rectangle counts as the button, not just the check box's indicator and label areas.
bool PushCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace cadenzor
