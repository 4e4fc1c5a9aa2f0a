#pragma once

// The frame a window manager draws around a top-level window. Qt learns it
// only once the window is shown and framed; a placement stored as the outer
// rectangle must be applied before that, or every restart grows and moves
// the window by one frame.

#include <QMargins>

class QWidget;

namespace cadenzor {

// The frame around the window's client area: what the platform knows, or,
// before the window manager has framed it, what the window manager says it
// will draw (on X11, through _NET_REQUEST_FRAME_EXTENTS). Creates the
// native window if it does not exist yet. No frame is known without a window
// manager that answers: then the margins are zero.
QMargins FrameMargins(QWidget& window);

}  // namespace cadenzor
