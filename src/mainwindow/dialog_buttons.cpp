// The buttons that open the dialogs and the tools' own help.

#include "mainwindow/main_window.h"
#include "settings/qt/stored_form.h"

namespace cadenzor {

void frmMain::OpenOptions() {}

// The Locations dialog's OK rebuilds the codec list and restores this
// window from the settings file, so the current state is saved first.
void frmMain::OpenLocations() { SaveFormState(*this); }

void frmMain::OpenAbout() {}
void frmMain::ShowCodecHelp() {}
void frmMain::StartNEncode() {}

}  // namespace cadenzor
