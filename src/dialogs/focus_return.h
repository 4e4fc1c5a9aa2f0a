#pragma once

// Closing a dialog by its buttons or by Esc hands the keyboard focus back to
// the main window's file list; the window's close box closes it without
// moving the focus. Both ways end in the dialog's reject(), so the dialog
// keeps a FocusReturn that notices the close box and asks it there.

#include <QObject>

class QDialog;

namespace cadenzor {

class FocusReturn : public QObject {
public:
    explicit FocusReturn(QDialog* dialog);

    // For reject(), after the dialog has closed: hands the focus to the file
    // list unless the close box closed the dialog.
    void AfterReject();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closedByBox_ = false;
};

}  // namespace cadenzor
