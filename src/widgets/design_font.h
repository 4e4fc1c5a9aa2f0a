#pragma once

// The forms are designed in Windows fonts. Where those are not installed,
// fonts of the same metrics stand in for them, so that captions keep the
// widths they were designed for.

#include <QFont>
#include <string_view>

class QWidget;

namespace cadenzor {

struct FontDesign {
    std::string_view family;  // empty: the form's font
    double pointSize = 0;
    bool bold = false;
};

// The font every form is designed in, the dialogs too.
inline constexpr FontDesign kFormFont = {"MS Sans Serif", 8.25, false};

// The designed font with its stand-in; base where the design names no family.
QFont DesignFont(const FontDesign& design, const QFont& base);

// Makes the form font the application's font. Called before any window is
// built: a window built earlier measures its captions in Qt's own font, and
// before the event loop runs a later change does not reach it.
void UseFormFont();

// The dialogs' font: the form font at its designed 11 pixels.
void UseDialogFont(QWidget& window);

}  // namespace cadenzor
