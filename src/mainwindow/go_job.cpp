// The Go button: gather the job from the window and the dialogs, build the
// script, write go.bat (and the tagger's list file) and start it.

#include <algorithm>

#include "base/text_helpers.h"
#include "dialogs/dialog_settings.h"
#include "jobscript/build_job_script.h"
#include "jobscript/job_files.h"
#include "journal/journal.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/go_journal.h"
#include "mainwindow/job_file_check.h"
#include "mainwindow/job_program_check.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"
#include "mainwindow/output_folders.h"
#include "mainwindow/refusal_message.h"
#include "platform/display_path.h"
#include "platform/file_facts.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"

namespace cadenzor {

namespace {

constexpr const char* kJobStillRunning =
    "A job is still running in its console window. Wait for it to end, or close that window first.";

bool RunsHidden(const ToolEntry* codec) { return codec && codec->runsHidden; }
bool WritesListFile(const ToolEntry* codec) { return codec && codec->role == ToolRole::Tagger; }

TagFields TrimmedTagFields(const OptionsValues& options) {
    return {TrimAll(options.scheme), TrimAll(options.otherOptions), TrimAll(options.artist),
            TrimAll(options.album),  TrimAll(options.year),         TrimAll(options.comment),
            TrimAll(options.genre)};
}

Refusal UnusableFolder(const std::string& folder) {
    return {"The folder \"" + DisplayPath(folder) +
                "\" is not a full path, so the job was not started. Please type the whole path (starting with "
                "\"/\" or \"~\") or choose the folder with the browse button.",
            MessageIcon::Warning};
}

Refusal UnfaithfulFolder(const std::string& folder) {
    return {"The folder \"" + DisplayPath(folder) +
                "\" holds characters that are not UTF-8, which cannot be passed to the programs as they are, "
                "so the job was not started.",
            MessageIcon::Warning};
}

// The typed folder in the form the job uses, or why it cannot be used. A
// relative folder would be resolved against whatever folder each program
// runs in, so it is refused before anything is made.
std::optional<Refusal> ResolveFolder(Platform& platform, std::string& folderText) {
    if (folderText.empty()) return std::nullopt;
    if (!platform.PassesFaithfully(platform.ToNativePath(folderText))) return UnfaithfulFolder(folderText);
    const std::optional<std::string> resolved = platform.ResolveTypedFolder(folderText);
    if (!resolved) return UnusableFolder(folderText);
    folderText = *resolved;
    return std::nullopt;
}

}  // namespace

void frmMain::Go() {
    Platform& platform = CurrentPlatform();
#ifndef _WIN32
    ForgetJobStates();
#endif
    // A new album in a dropped library is converted without a second drop.
    RefreshDroppedFolders(false);

    // Read in any form the platform takes ("/home/u/out/", "~/out"), then
    // given its one trailing backslash.
    std::string folderText = TypedFolderText();
    if (txtPath_->isEnabled()) {
        if (const auto refusal = ResolveFolder(platform, folderText)) {
            ShowFolder(folderText);
            ShowMessage(this, RefusalMessage(*refusal), refusal->icon);
            return;
        }
    }
    ShowFolder(folderText);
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
    record.ansiCodePage = platform.AnsiCodePage();
#ifndef _WIN32
    record.posix = true;  // Debian's programs run the job
#endif

    JobOutcome outcome = BuildJobScript(record);
    if (outcome.Refused()) {
        ShowMessage(this, RefusalMessage(*outcome.refusal), outcome.refusal->icon);
        return;
    }
    if (const auto refusal = CheckJobNeeds(platform, record, outcome)) {
        ShowMessage(this, RefusalMessage(*refusal), refusal->icon);
        return;
    }
    // The files each item touches, from the script just built, each looked
    // at once for all the checks below.
    std::vector<ItemFiles> files = JobFilesOfAccepted(record);
    FileFactsCache facts(platform);
    if (const auto refusal = CheckJobFiles(facts, record, files)) {
        ShowMessage(this, RefusalMessage(*refusal), refusal->icon);
        return;
    }
    // The script's header still changes to the executable's folder, where
    // programs placed beside Cadenzor are found.
    const std::string scriptPath = platform.DataFolder() + "\\go.bat";
#ifndef _WIN32
    if (const auto refusal = CheckSourcesDeclareLength(platform, files)) {
        ShowMessage(this, RefusalMessage(*refusal), refusal->icon);
        return;
    }
    // What the window's estimate of the time left weighs each row by.
    JobShape shape{.weights = {}, .atATime = std::size_t(std::max(ReadOptions().filesAtATime, 1))};
    for (const ItemFiles& item : files) {
        const std::optional<FileFacts>& source = facts.Of(item.source);
        shape.weights.push_back(source ? double(source->size) : 0);
    }
    const SkipDecision skips = DecideSkips(facts, scriptPath, files, outcome.scriptText, ReadOptions().skipUpToDate);
    if (!files.empty() && skips.kept.empty()) {
        ShowMessage(this, "Every output is up to date.", MessageIcon::Information);
        return;
    }
    if (skips.kept.size() < files.size()) {
        std::vector<JobItem> kept;
        for (const std::size_t index : skips.kept) kept.push_back(record.items[index]);
        record.items = std::move(kept);
        outcome = BuildJobScript(record);
        files = JobFilesOfAccepted(record);
    }
#endif

    const ToolEntry* codec = FindByCodecName(record.codecName);
    // Without a temporary folder of our own the list file would land in the
    // current folder, which may be anybody's.
    if (WritesListFile(codec) && record.tempFolder.empty()) {
        ShowMessage(this, "There is no temporary folder for " + std::string(kListFileName) +
                              ", so the job was not started.",
                    MessageIcon::Warning);
        return;
    }
    // Before anything is written: a job that is starting or running must
    // not have its script and outputs written over by a second one.
    const std::string jobId = journal::NewJobId();
    if (!platform.MarkJobStarting(scriptPath, jobId)) {
        ShowMessage(this, kJobStillRunning, MessageIcon::Warning);
        return;
    }
    // Only now that every check has passed, so that a refused job leaves
    // nothing behind.
    if (const auto refusal = MakeOutputFolders(facts, record)) {
        platform.ClearJobStart(scriptPath, jobId);
        ShowMessage(this, RefusalMessage(*refusal), refusal->icon);
        return;
    }
    std::string writing;
#ifndef _WIN32
    std::optional<WrittenJournal> written;
#endif
    try {
        if (WritesListFile(codec)) {
            writing = record.tempFolder + kListFileName;
            WriteTextFile(platform, outcome.listFileText, writing, false);
        }
#ifndef _WIN32
        writing = journal::JournalPathFor(scriptPath);
        written = WriteJobJournal(platform, scriptPath, jobId, files, outcome.scriptText, skips, record.items);
        if (!written) throw WriteError(writing);
#endif
        writing = scriptPath;
        WriteTextFile(platform, outcome.scriptText, scriptPath, false);
    } catch (const WriteError&) {
        platform.ClearJobStart(scriptPath, jobId);
        ShowMessage(this, "Could not write " + DisplayPath(writing) + ", so the job was not started.",
                    MessageIcon::Warning);
        return;
    }

    const bool started = Starter().Start({.scriptPath = scriptPath,
                                          .console = !RunsHidden(codec),
                                          .idle = record.idlePriority,
                                          .filesAtATime = ReadOptions().filesAtATime});
    if (!started) {
        platform.ClearJobStart(scriptPath, jobId);
        ShowMessage(this, "The job script " + DisplayPath(scriptPath) + " was written but could not be started.",
                    MessageIcon::Warning);
        return;
    }
#ifndef _WIN32
    WatchJob(scriptPath, std::move(*written), std::move(shape));
#endif
}

}  // namespace cadenzor
