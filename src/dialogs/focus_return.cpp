#include "dialogs/focus_return.h"

#include <QDialog>
#include <QEvent>

#include "dialogs/main_window_link.h"

namespace cadenzor {

FocusReturn::FocusReturn(QDialog* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

void FocusReturn::AfterReject() {
    const bool byBox = closedByBox_;
    closedByBox_ = false;
    if (MainWindowLink* link = byBox ? nullptr : CurrentMainWindowLink()) link->FocusFileList();
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    // A shown dialog that gets a close event was closed by its close box (or
    // the window manager); QDialog turns that into reject().
    if (event->type() == QEvent::Close && static_cast<QWidget*>(watched)->isVisible()) closedByBox_ = true;
    return QObject::eventFilter(watched, event);
}

}  // namespace cadenzor
