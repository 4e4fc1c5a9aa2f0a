#pragma once

// Controls that cannot be used are disabled and drawn with the button face
// as background and grey text; usable ones get the window colours.

class QWidget;

namespace cadenzor {

void SetUsable(QWidget& control, bool usable);

}  // namespace cadenzor
