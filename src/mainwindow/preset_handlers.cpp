// The "+" and "-" buttons: save the options line as a preset, remove the
// picked preset; each rewrites the tool's whole preset file from the list.

#include "base/text_helpers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"
#include "mainwindow/preset_file.h"
#include "platform/display_path.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"

namespace cadenzor {

namespace {

// The codec whose presets the buttons act on: one that has a preset file.
const ToolEntry* PresetTool(const std::string& codecName) {
    const ToolEntry* tool = FindByCodecName(codecName);
    return tool && !tool->presetFile.empty() ? tool : nullptr;
}

}  // namespace

void frmMain::AddPreset() {
    const ToolEntry* tool = PresetTool(SelectedCodecName());
    if (!tool) return;
    OptionsBox* box = OptionsBoxFor(std::string(tool->codecName));
    const std::string text = ToAnsi(box->currentText());
    if (text.empty()) return;
    // Blanks only: a saved options line keeps its tabs.
    box->AppendEntries({FromAnsi(std::string(TrimBlanks(text)))});
    SavePresets(*tool, *box);
}

void frmMain::RemovePreset() {
    const ToolEntry* tool = PresetTool(SelectedCodecName());
    if (!tool) return;
    OptionsBox* box = OptionsBoxFor(std::string(tool->codecName));
    if (!box->RemovePickedEntry()) return;
    SavePresets(*tool, *box);
}

void frmMain::SavePresets(const ToolEntry& tool, const OptionsBox& box) {
    std::vector<std::string> presets;
    for (const QString& entry : box.Entries()) presets.push_back(ToAnsi(entry));
    const std::string path = PresetPathFor(tool);
    if (!WritePresetFile(CurrentPlatform(), path, presets))
        ShowMessage(this, "The preset was not saved: " + DisplayPath(path) + " could not be written.",
                    MessageIcon::Warning);
}

}  // namespace cadenzor
