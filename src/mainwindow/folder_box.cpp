// The folder box: browsing for a folder, the form it shows folders in,
// "Input dir:" and the box's own focus and tooltip behaviour.

#include "jobscript/catalogue.h"
#include "mainwindow/main_window.h"
#include "platform/display_path.h"
#include "platform/qt/ansi_text.h"
#include "platform/platform.h"
#include "platform/qt/dialog_seams.h"
#include "settings/dialog_folders.h"

namespace cadenzor {

void frmMain::BrowseFolder() {
    const ToolEntry* tool = FindByCodecName(SelectedCodecName());
    const bool gainTool = tool && ModeOf(*tool) == WindowMode::InputFolder;
    Platform& platform = CurrentPlatform();
    const std::string folder = BrowseForFolder(this, gainTool ? "Select an input folder" : "Select an output folder",
                                               LastDialogFolder(platform, "frmMain", "Command1"));
    RememberDialogFolder(platform, "frmMain", "Command1", folder);
    if (!folder.empty()) ShowFolder(folder);
}

// The box shows, and the settings file stores, the folder as a person reads
// it; a "Z:" folder stored by an earlier version reads the same once shown.
void frmMain::ShowFolder(const std::string& windowsFolder) {
    const QString shown = FromAnsi(DisplayPath(windowsFolder));
    if (shown != txtPath_->text()) txtPath_->setText(shown);
}

void frmMain::ShowTypedFolder() { ShowFolder(ParseTypedPath(ToAnsi(txtPath_->text()))); }

// The hint about an empty box belongs to the output folder only.
void frmMain::UpdatePathToolTip() {
    txtPath_->setToolTip(lblDesc2_->isHidden()
                             ? QString()
                             : FromAnsi("Leave this field empty if you want the output files in the same "
                                        "folder as the source files"));
}

}  // namespace cadenzor
