#pragma once

// Places controls by the dialogs' design coordinates in twips.

#include <QDialog>
#include <QFont>
#include <QWidget>

#include "mainwindow/twips.h"

namespace cadenzor {

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// For labels and check boxes that are as wide as their caption needs.
inline void PlaceTwipsSized(QWidget* widget, int left, int top) {
    widget->adjustSize();
    widget->move(TwipsToPixels(left), TwipsToPixels(top));
}

// The dialogs are designed in MS Sans Serif 8 pt at 96 dots per inch, 11
// pixels high; Liberation Sans has the same metrics where it is missing.
// Captions fit their places only in that font.
inline void UseDesignFont(QWidget* window) {
    QFont font = window->font();
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    window->setFont(font);
}

// A fixed client size; applying it again undoes a restored size.
inline void FixClientSizeTwips(QWidget* window, int width, int height) {
    window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

// A dialog with a fixed single border and no minimise or maximise button,
// in the design font, with its fixed client size.
inline void SetUpFixedDialog(QDialog* dialog, const QString& formName, const QString& caption, int width,
                             int height) {
    dialog->setObjectName(formName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    UseDesignFont(dialog);
    FixClientSizeTwips(dialog, width, height);
}

}  // namespace cadenzor
