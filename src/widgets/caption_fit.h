#pragma once

// The stand-in fonts run a little wider than the designed ones. A caption's
// control then grows to its text rather than clip it, and keeps clear of
// the field beside it.

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace cadenzor {

// Every check box and option button of the window at least as wide as its
// caption needs.
void GrowToCaptions(QWidget& window);

// Leaves the stand-in fit's gap between a caption and the field to its
// right. On Windows a label moves left, as far as its parent allows;
// otherwise the field gives way by its left edge and keeps its right edge,
// so the column it ends in holds.
void KeepClearOf(QWidget& caption, QWidget& field);

// Where the stand-in fit asks for it, moves a check box up or down so that
// its caption stands on the text line of the box beside it, as the style
// draws both.
void PutOnTextLine(QAbstractButton& caption, const QLineEdit& field);

// A drop-down list opens with at most the stand-in fit's number of items and
// scrolls the rest, also in a style that opens it over the whole list.
void LimitDropDown(QComboBox& list);

}  // namespace cadenzor
