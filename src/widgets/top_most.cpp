#include "widgets/top_most.h"

#include <QWidget>
#include <QWindow>

namespace cadenzor {

void SetTopMost(QWidget& window, bool on) {
    Qt::WindowFlags flags = window.windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // QWidget::setWindowFlags would hide the window and show it again, and
    // the window manager places a re-shown window anew. The native window
    // takes the hint as it stands: on X11 as a _NET_WM_STATE_ABOVE request
    // to the window manager, on Windows as its top-most band.
    window.overrideWindowFlags(flags);
    if (QWindow* native = window.windowHandle()) native->setFlags(flags);
}

}  // namespace cadenzor
