// The folder box: browsing for a folder, the form it shows folders in,
// "Input dir:" and the box's own focus and tooltip behaviour.

#include "base/text_helpers.h"
#include "jobscript/build_job_script.h"
#include "jobscript/catalogue.h"
#include "mainwindow/main_window.h"
#include "platform/display_path.h"
#include "platform/qt/ansi_text.h"
#include "platform/platform.h"
#include "platform/qt/dialog_seams.h"
#include "settings/dialog_folders.h"

namespace cadenzor {

std::string frmMain::TypedFolderText() const {
    return NormaliseFolderText(ParseTypedPath(TrimAll(ToAnsi(txtPath_->text()))));
}

std::string frmMain::TypedFolderThatExists() const {
    Platform& platform = CurrentPlatform();
    const std::string text = TypedFolderText();
    if (text.empty() || !platform.PassesFaithfully(platform.ToNativePath(text))) return {};
    const std::optional<std::string> folder = platform.ResolveTypedFolder(text);
    if (!folder || !platform.IsFolder(*folder)) return {};
    std::string native = platform.ToNativePath(*folder);
    // As a dialog's answer is remembered: without a separator at the end,
    // unless it is a root.
    while (native.size() > 1 && (native.back() == '/' || native.back() == '\\') && native[native.size() - 2] != ':')
        native.pop_back();
    return native;
}

void frmMain::BrowseFolder() {
    const ToolEntry* tool = FindByCodecName(SelectedCodecName());
    const bool gainTool = tool && ModeOf(*tool) == WindowMode::InputFolder;
    Platform& platform = CurrentPlatform();
    // The folder already typed is where the user means to be; else where
    // the browser was last left.
    std::string start = TypedFolderThatExists();
    if (start.empty()) start = LastDialogFolder(platform, "frmMain", "Command1");
    const std::string folder =
        BrowseForFolder(this, gainTool ? "Select an input folder" : "Select an output folder", start);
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
