#pragma once

class QWidget;

namespace cadenzor {

// Puts a window into the top-most band or takes it out; only the band
// changes, not the place or size. A shown window stays shown.
void SetTopMost(QWidget& window, bool on);

}  // namespace cadenzor
