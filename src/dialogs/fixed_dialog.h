#pragma once

// A dialog with a fixed single border and no minimise or maximise button,
// in the design font, with its fixed client size in twips.

#include <QDialog>

#include "widgets/design_font.h"
#include "widgets/twips.h"

namespace cadenzor {

// Applying it again undoes a restored size.
inline void FixClientSizeTwips(QWidget* window, int width, int height) {
    window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

inline void SetUpFixedDialog(QDialog* dialog, const QString& formName, const QString& caption, int width,
                             int height) {
    dialog->setObjectName(formName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    UseDialogFont(*dialog);
    FixClientSizeTwips(dialog, width, height);
}

}  // namespace cadenzor
