#pragma once

// The stand-in fonts run a little wider than the designed ones. A caption's
// control then grows to its text rather than clip it, and keeps clear of
// the field beside it.

class QWidget;

namespace cadenzor {

// Every check box and option button of the window at least as wide as its
// caption needs.
void GrowToCaptions(QWidget& window);

// Leaves a blank pixel between a caption and the field to its right. A label
// moves left, as far as its parent allows; otherwise the field gives way by
// its left edge and keeps its right edge, so the column it ends in holds.
void KeepClearOf(QWidget& caption, QWidget& field);

}  // namespace cadenzor
