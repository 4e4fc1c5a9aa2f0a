// Codec selection: the window mode, the one visible options box with its
// presets, the preset buttons and "Add tags" follow the chosen codec.

#include <QLineEdit>

#include "mainwindow/file_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"
#include "mainwindow/preset_file.h"
#include "mainwindow/window_layout.h"
#include "mainwindow/window_mode.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "widgets/control_look.h"
#include "widgets/twips.h"

namespace cadenzor {

// Null when the codec name finds no tool or the tool's options box is not registered by name.
OptionsBox* frmMain::OptionsBoxFor(const std::string& codecName) const {
    const ToolEntry* tool = FindByCodecName(codecName);
    return tool ? OptionsBoxOf(*tool) : nullptr;
}

OptionsBox* frmMain::OptionsBoxOf(const ToolEntry& tool) const {
    auto found = optionsBoxByName_.find(tool.optionsBox);
    return found == optionsBoxByName_.end() ? nullptr : found->second;
}

void frmMain::SelectCodec() {
    const ToolEntry* tool = FindByCodecName(ToAnsi(cmbEnc_->currentText()));
    // A codec name the tool list does not know changes nothing.
    if (!tool) return;

    // The output label and the "Input dir:" tick share one place, so exactly one of them is shown.
    const ModeControls mode = ControlsForMode(ModeOf(*tool), chkInput_->isChecked());
    lblDesc2_->setVisible(mode.outputLabelShown);
    chkInput_->setVisible(!mode.outputLabelShown);
    lblDesc2_->setEnabled(mode.outputLabelEnabled);
    chkDel_->setEnabled(mode.deleteEnabled);
    ApplyInputControls(mode.input);

    // Every box is hidden before the chosen one is shown, and both preset buttons start enabled; a
    // tool without a preset file disables them below.
    for (OptionsBox* box : optionsBoxes_) box->hide();
    cmd_AddPreset_->setEnabled(true);
    cmd_RmvPreset_->setEnabled(true);

    OptionsBox* box = OptionsBoxFor(std::string(tool->codecName));
    box->show();
    QRect place = box->geometry();
    // The box's width follows the window's outer width, converted from twips, while its position
    // and height are kept.
    place.setWidth(TwipsToPixels(OuterWidthTwips() - kOptionsBoxWidthOffset));
    box->setGeometry(place);
    box->lineEdit()->deselect();
    if (tool->presetFile.empty()) {
        cmd_AddPreset_->setEnabled(false);
        cmd_RmvPreset_->setEnabled(false);
    } else if (box->count() == 0) {
        if (auto presets = ReadPresetFile(CurrentPlatform(), PresetPathFor(*tool))) {
            QStringList entries;
            for (const std::string& preset : *presets) entries << FromAnsi(preset);
            box->AppendEntries(entries);
        }
    }
    chkTag_->setEnabled(tool->addTags);
}

// "Input dir:" decides between the file list and the folder box.
void frmMain::ApplyInputTick() { ApplyInputControls(ControlsForInputTick(chkInput_->isChecked())); }

// The file list and its Add and Remove buttons go one way, and the folder box and its button the
// other, as the tick's controls say.
void frmMain::ApplyInputControls(const InputTickControls& input) {
    SetUsable(*lvMp3_, input.fileListUsable);
    cmdAdd_->setEnabled(input.fileListUsable);
    cmdRmv_->setEnabled(input.fileListUsable);
    SetUsable(*txtPath_, input.folderUsable);
    Command1_->setEnabled(input.folderUsable);
}

}  // namespace cadenzor
