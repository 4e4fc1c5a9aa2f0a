#include "widgets/design_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace cadenzor {
namespace {

// The caption starts this far in from the frame's left edge, with this much
// room kept clear on either side of it.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

int DesignFrame::TopLineY() const { return QFontMetrics(font()).height() / 2; }

void DesignFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                        metrics.height());

    // An etched border, drawn here rather than by the style: styles that
    // draw a group box's frame place it below their own caption row.
    painter.save();
    if (!title().isEmpty()) painter.setClipRegion(QRegion(rect()).subtracted(caption));
    qDrawShadeRect(&painter, rect().adjusted(0, TopLineY(), 0, 0), palette(), true, 1, 0);
    painter.restore();

    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          title(), QPalette::WindowText);
}

}  // namespace cadenzor
