#pragma once

// Opening the dialogs from the main window, and their pictures.

#include <QString>
#include <QStringList>

namespace cadenzor {

// Shows the loaded (or newly loaded) dialog modally; nothing is restored
// again when it already exists. The caller saves the main window's state
// before the Locations dialog opens.
void ShowLocationsDialog();
void ShowOptionsDialog();
// A new About box each time, owned by the main window.
void ShowAboutBox();

// Renders every dialog (each Locations tab on its own) to PNG files in the
// folder: frmLocations-1.png .. -3.png, frmTag.png, frmAbout.png. Uses fresh
// hidden instances, so the loaded dialogs are untouched. Returns the files.
QStringList RenderDialogPictures(const QString& folder);

}  // namespace cadenzor
