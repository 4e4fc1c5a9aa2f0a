#pragma once

// Headings in a drop-down list: an entry whose kGroupHeadingRole holds text
// has that text drawn above it in its popup, as the heading of the group it
// starts. A heading is no entry: the mouse cannot choose it, the keys and the
// wheel pass it by, and the list's text and stored value are the entries'
// alone.

#include <Qt>

class QComboBox;

namespace cadenzor {

inline constexpr int kGroupHeadingRole = Qt::UserRole + 40;

// Draws the list's headings from now on, whatever entries it gets.
void ShowGroupHeadings(QComboBox& list);

// The popup at least as wide as its widest entry or heading needs, beside
// its scroll bar; for the entries it holds now.
void FitPopupToEntries(QComboBox& list);

}  // namespace cadenzor
