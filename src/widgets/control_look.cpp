/*
 * Makes a control usable or not: it enables or disables it and sets its Base and Text colours from
 * the application's palette for that widget.
 */
#include "widgets/control_look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace cadenzor {

void SetUsable(QWidget& control, bool usable) {
    const QPalette system = QApplication::palette(&control);
    QPalette palette = control.palette();
    const QColor background = usable ? system.color(QPalette::Active, QPalette::Base)
                                     : system.color(QPalette::Active, QPalette::Button);
    const QColor text = usable ? system.color(QPalette::Active, QPalette::Text)
                               : system.color(QPalette::Disabled, QPalette::Text);
    // The same two colours go into all three groups, so a disabled control shows the button face
    // and disabled text chosen here.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
    }
    control.setPalette(palette);
    control.setEnabled(usable);
}

}  // namespace cadenzor
