#pragma once

// A dialog with a fixed single border and no minimise or maximise button,
// in the design font, with its fixed client size in twips.

#include <QDialog>
#include <algorithm>

#include "platform/qt/dialog_seams.h"
#include "widgets/design_font.h"
#include "widgets/twips.h"

namespace cadenzor {

// Applying it again undoes a restored size. The window manager draws the
// caption beside its own buttons and elides what does not fit ("About" on
// the designed 127 pixels showed as "..."), so a window narrower than its
// caption needs grows; returns by how many pixels.
inline int FixClientSizeTwips(QWidget* window, int width, int height) {
    const int designed = TwipsToPixels(width);
    const int shown = std::max(designed, TitleRoom(window->windowTitle()));
    window->setFixedSize(shown, TwipsToPixels(height));
    return shown - designed;
}

// Returns by how many pixels the dialog grew for its caption.
inline int SetUpFixedDialog(QDialog* dialog, const QString& formName, const QString& caption, int width,
                            int height) {
    dialog->setObjectName(formName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    UseDialogFont(*dialog);
    return FixClientSizeTwips(dialog, width, height);
}

}  // namespace cadenzor
