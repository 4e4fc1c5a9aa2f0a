// The Go button: gather the job from the window and the dialogs, build the
// script, write go.bat (and the tagger's list file) and start it.

#include "dialogs/dialog_settings.h"
#include "jobscript/build_job_script.h"
#include "jobscript/text_helpers.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"

namespace cadenzor {

namespace {

// QuickTime converts in its own player, so its script needs no console.
bool RunsHidden(const ToolEntry* codec) { return codec && codec->key == "quicktime"; }
bool WritesListFile(const ToolEntry* codec) { return codec && codec->role == ToolRole::Tagger; }

TagFields TrimmedTagFields(const OptionsValues& options) {
    return {TrimAll(options.scheme), TrimAll(options.otherOptions), TrimAll(options.artist),
            TrimAll(options.album),  TrimAll(options.year),         TrimAll(options.comment),
            TrimAll(options.genre)};
}

// An intermediate WAV file that exists before the job would be overwritten
// and then deleted by it; such a job is not started.
std::optional<std::string> ExistingIntermediateFile(Platform& platform, const JobRecord& record) {
    for (const std::string& wav : IntermediateWavFiles(record))
        if (PathExists(platform, wav)) return wav;
    return std::nullopt;
}

}  // namespace

void frmMain::Go() {
    Platform& platform = CurrentPlatform();

    const std::string folderText = NormaliseFolderText(ToAnsi(txtPath_->text()));
    txtPath_->setText(FromAnsi(folderText));
    if (txtPath_->isEnabled() && chkInput_->isHidden() && !folderText.empty())
        MakeFolders(platform, folderText);
    if (chkTag_->isChecked()) WriteTagFields(TrimmedTagFields(ReadOptions()));

    JobRecord record;
    record.codecName = SelectedCodecName();
    if (OptionsBox* box = OptionsBoxFor(record.codecName)) record.optionsLine = ToAnsi(box->currentText());
    record.items = lvMp3_->Files();
    record.folderText = folderText;
    record.folderEnabled = txtPath_->isEnabled();
    record.inputBoxShown = !chkInput_->isHidden();
    record.inputFolderTicked = chkInput_->isChecked();
    record.deleteSources = chkDel_->isChecked();
    record.tagsEnabled = chkTag_->isEnabled();
    record.tagsTicked = chkTag_->isChecked();
    FillJobSettings(record);
    record.appFolder = AppFolder();
    record.tempFolder = TempFolder(platform);
    const VersionInfo version = platform.GetVersion();
    record.os = OsFactsFor(version.ok, version.platformId, version.major, version.minor);

    const JobOutcome outcome = BuildJobScript(record);
    if (outcome.Refused()) {
        ShowMessage(this, outcome.refusal->message, outcome.refusal->icon);
        return;
    }
    if (const auto existing = ExistingIntermediateFile(platform, record)) {
        ShowMessage(this,
                    "The intermediate file " + *existing +
                        " already exists. The job would overwrite it and then delete it, so it was not "
                        "started.",
                    MessageIcon::Warning);
        return;
    }

    const ToolEntry* codec = FindByCodecName(record.codecName);
    const std::string scriptPath = record.appFolder + "\\go.bat";
    std::string writing;
    try {
        if (WritesListFile(codec)) {
            writing = record.tempFolder + kListFileName;
            WriteTextFile(platform, outcome.listFileText, writing, false);
        }
        writing = scriptPath;
        WriteTextFile(platform, outcome.scriptText, scriptPath, false);
    } catch (const WriteError&) {
        ShowMessage(this, "Could not write " + writing + ", so the job was not started.",
                    MessageIcon::Warning);
        return;
    }

    const bool started = RunsHidden(codec) ? platform.StartHidden(scriptPath)
                                           : platform.StartScript(scriptPath, record.idlePriority);
    if (!started)
        ShowMessage(this, "The job script " + scriptPath + " was written but could not be started.",
                    MessageIcon::Warning);
}

}  // namespace cadenzor
