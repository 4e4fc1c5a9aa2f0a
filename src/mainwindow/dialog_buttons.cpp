// The buttons that open the dialogs and the tools' own help.

#include "dialogs/dialog_windows.h"
#include "dialogs/tool_help.h"
#include "mainwindow/main_window.h"
#include "platform/platform.h"
#include "settings/qt/stored_form.h"

namespace cadenzor {

void frmMain::OpenOptions() { ShowOptionsDialog(); }

// The Locations dialog's OK rebuilds the codec list and restores this
// window from the settings file, so the current state is saved first.
void frmMain::OpenLocations() {
    SaveFormState(*this);
    ShowLocationsDialog();
}

void frmMain::OpenAbout() { ShowAboutBox(); }
void frmMain::OpenCodecHelp() { ShowCodecHelp(SelectedCodecName(), Starter()); }
void frmMain::OpenProgramWindow(const ToolEntry& tool) { StartProgramWindow(tool.key, Starter()); }

ScriptStarter& frmMain::Starter() { return StarterOrPlatform(starter_); }

}  // namespace cadenzor
