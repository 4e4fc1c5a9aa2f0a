#pragma once

// Cadenzor's own icon (data/icons), for the window frames and task bar.

#include <QIcon>

namespace cadenzor {

// Every size drawn for it, so that each place picks a sharp one.
QIcon CadenzorIcon();

}  // namespace cadenzor
