/*
 * Adds group headings to a combo box's popup by wrapping the delegate it already has.
 * HeadingDelegate adds a strip at the top of each entry that has a heading and paints the heading
 * there. HeadingGuard filters the mouse events on the popup's viewport that land in such a strip.
 * Painting, size hints and hit tests all take the heading's height from HeadingHeight: the bold
 * font's height plus 4. FitPopupToEntries measures rows through the view's delegate, so it counts
 * headings only once ShowGroupHeadings has installed the wrapper.
 */
#include "widgets/group_headings.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace cadenzor {

namespace {

QFont HeadingFont(QFont font) {
    font.setBold(true);
    return font;
}

int HeadingHeight(const QFont& font) { return QFontMetrics(HeadingFont(font)).height() + 4; }

// The style's focus frame margin plus one, or 3 when there is no widget or style.
int TextMargin(const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : nullptr;
    return style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1 : 3;
}

QString HeadingOf(const QModelIndex& index) { return index.data(kGroupHeadingRole).toString(); }

// Draws each entry as the list's own delegate does, below its heading when
// it has one.
class HeadingDelegate : public QAbstractItemDelegate {
public:
    HeadingDelegate(QAbstractItemDelegate* entries, QObject* parent)
        : QAbstractItemDelegate(parent), entries_(entries) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString heading = HeadingOf(index);
        if (heading.isEmpty()) {
            entries_->paint(painter, option, index);
            return;
        }
        // The entry's rectangle loses the heading strip at its top, so the wrapped delegate draws
        // the entry below the heading.
        const int height = HeadingHeight(option.font);
        QStyleOptionViewItem entry = option;
        entry.rect.setTop(option.rect.top() + height);
        entries_->paint(painter, entry, index);
        QRect place = option.rect;
        place.setHeight(height);
        painter->save();
        // The strip is filled with the list's base brush before the heading text is drawn on it.
        painter->fillRect(place, option.palette.brush(QPalette::Base));
        painter->setFont(HeadingFont(option.font));
        // Headings use the disabled text colour, so they stand apart from the entries.
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        const int margin = TextMargin(option.widget);
        painter->drawText(place.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter, heading);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = entries_->sizeHint(option, index);
        const QString heading = HeadingOf(index);
        if (heading.isEmpty()) return size;
        // An entry hint 20 pixels tall under a heading font 13 pixels high becomes 20 + 13 + 4 =
        // 37.
        size.rheight() += HeadingHeight(option.font);
        const int headingWidth =
            QFontMetrics(HeadingFont(option.font)).horizontalAdvance(heading) + 2 * TextMargin(option.widget);
        // The row is as wide as the wider of the entry and the heading with its margins on both
        // sides.
        size.setWidth(std::max(size.width(), headingWidth));
        return size;
    }

private:
    QPointer<QAbstractItemDelegate> entries_;
};

// Keeps the pointer off the headings: a press, a release or a move over one
// does not reach the popup, which would choose or mark the entry below.
class HeadingGuard : public QObject {
public:
    HeadingGuard(QAbstractItemView& view) : QObject(&view), view_(view) {}

    // Only presses, releases, double clicks and moves are examined; every other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return QObject::eventFilter(watched, event);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = view_.indexAt(at);
        if (!index.isValid() || HeadingOf(index).isEmpty()) return QObject::eventFilter(watched, event);
        const QRect place = view_.visualRect(index);
        // Swallows the event only in the heading strip of a row that has a heading; the rest of
        // the row reaches the entry.
        return at.y() < place.top() + HeadingHeight(view_.font());
    }

private:
    QAbstractItemView& view_;
};

}  // namespace

void ShowGroupHeadings(QComboBox& list) {
    QAbstractItemView* view = list.view();
    // The wrapper takes over the list's current delegate and belongs to the list.
    list.setItemDelegate(new HeadingDelegate(list.itemDelegate(), &list));
    // The filter sits on the viewport, where the view's mouse events arrive, and belongs to the
    // view.
    view->viewport()->installEventFilter(new HeadingGuard(*view));
}

void FitPopupToEntries(QComboBox& list) {
    QAbstractItemView* view = list.view();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
    int widest = 0;
    for (int row = 0; row < list.count(); ++row)
        widest = std::max(widest, view->itemDelegate()->sizeHint(option, list.model()->index(row, list.modelColumn())).width());
    const int frame = view->frameWidth() * 2;
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // The widest row plus the frame on both sides plus the scroll bar: 180 + 2 + 16 = 198.
    view->setMinimumWidth(widest + frame + scrollBar);
}

}  // namespace cadenzor
