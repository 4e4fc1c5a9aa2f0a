/*
 * Sets tab order by reading order: focusable controls are sorted by top, grouped into rows, and
 * each row is sorted by left before the whole sequence is chained with setTabOrder.
 */
#include "mainwindow/tab_order.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace cadenzor {

void SetReadingTabOrder(const QList<QWidget*>& controls) {
    std::vector<QWidget*> byTop;
    for (QWidget* control : controls)
        if (control->focusPolicy() & Qt::TabFocus) byTop.push_back(control);
    // Stable, so controls with the same top keep the order they were given.
    std::stable_sort(byTop.begin(), byTop.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().top() < b->geometry().top();
    });

    std::vector<QWidget*> order;
    auto row = byTop.begin();
    while (row != byTop.end()) {
        int rowBottom = (*row)->geometry().bottom();
        auto end = row + 1;
        // A row grows while the next top lies within the lowest bottom so far. Spans 10–30 and
        // 25–40 form one row; a control starting at 41 starts a new row.
        for (; end != byTop.end() && (*end)->geometry().top() <= rowBottom; ++end)
            rowBottom = std::max(rowBottom, (*end)->geometry().bottom());
        std::stable_sort(row, end, [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        order.insert(order.end(), row, end);
        row = end;
    }
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace cadenzor
