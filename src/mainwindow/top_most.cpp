#include "mainwindow/top_most.h"

#include <QWidget>

namespace cadenzor {

void SetTopMost(QWidget& window, bool on) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool shown = window.isVisible();
    // Changing a window's flags hides it; show it again where it was.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) window.show();
}

}  // namespace cadenzor
