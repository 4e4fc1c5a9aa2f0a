#pragma once

// Tab moves through a window's controls as the eye reads them: row by row
// from the top, and along each row from left to right.

#include <QList>

class QWidget;

namespace cadenzor {

// Chains the controls that take the focus by Tab in reading order. Controls
// whose vertical extents overlap the row's form one row, so a caption set a
// little lower than its box still comes before it.
void SetReadingTabOrder(const QList<QWidget*>& controls);

}  // namespace cadenzor
