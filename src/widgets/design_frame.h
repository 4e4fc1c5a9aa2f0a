#pragma once

// A frame around a group of controls, drawn as the form designs it: the
// border line runs through the middle of the caption, which interrupts it.
// The controls inside are placed in twips from the frame's top edge, so a
// style that draws its line below a caption of its own (as Fusion does) puts
// the line right on the first row of controls.

#include <QGroupBox>

namespace cadenzor {

class DesignFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    // Where the border's top line runs, from the frame's top edge.
    int TopLineY() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace cadenzor
