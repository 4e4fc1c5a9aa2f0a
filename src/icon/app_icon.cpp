#include "icon/app_icon.h"

namespace cadenzor {

QIcon CadenzorIcon() {
    QIcon icon;
    // Drawn as PNGs from the SVG, which Qt could read only through a plugin
    // that not every system has.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/cadenzor-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace cadenzor
