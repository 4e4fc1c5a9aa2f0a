// The file list's buttons and drops: adding through the open-file dialog or
// by dropping files and folders, removing the selection and clearing, and
// bringing the list up to date with the folders dropped on it.

#include "base/text_helpers.h"
#include "mainwindow/dropped_folders.h"
#include "mainwindow/file_list_sources.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/main_window.h"
#include "platform/qt/open_paths_link.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/dialog_seams.h"
#include "settings/dialog_folders.h"

namespace cadenzor {

void frmMain::AddFilesThroughDialog() {
    Platform& platform = CurrentPlatform();
    const OpenDialogResult result =
        ShowOpenDialog(this, AddFilesFilter(), LastDialogFolder(platform, "frmMain", "cmdAdd"));
    RememberDialogFolder(platform, "frmMain", "cmdAdd", result.Folder);
    const std::string folder = AddBackslash(result.Folder);
    std::vector<JobItem> items;
    for (const std::string& name : result.Files) items.push_back({folder, name});
    DroppedItems added;
    added.special = LeaveOutSpecialFiles(platform, items);
    added.items = std::move(items);
    added.leftOut = result.LeftOut;
    lvMp3_->AddFiles(added.items);
    lvMp3_->FitLastColumn();
    if (QTreeWidgetItem* current = lvMp3_->currentItem()) current->setSelected(false);
    if (!result.Files.empty()) ReportListed(added);
}

void frmMain::AddDroppedPaths(const QStringList& nativePaths) {
    Platform& platform = CurrentPlatform();
    std::vector<std::string> paths;
    paths.reserve(std::size_t(nativePaths.size()));
    for (const QString& path : nativePaths) paths.push_back(ToAnsi(path));
    const DroppedItems dropped = ItemsForDrop(platform, paths);
    droppedFolders_.Remember(platform, paths, dropped.items);
    lvMp3_->AddFiles(dropped.items);
    lvMp3_->FitLastColumn();
    ReportListed(dropped);
}

// How many files were listed, beside the list's caption; what was left out,
// and why, in one message.
void frmMain::ReportListed(const DroppedItems& listed) {
    lvMp3_->ShowNotice(FromAnsi(ListedText(listed)));
    const std::string leftOut = LeftOutReport(listed);
    if (!leftOut.empty())
        ShowMessage(this, leftOut, listed.unreadable.empty() ? MessageIcon::Information : MessageIcon::Warning);
}

void frmMain::AcceptPathsFrom(const QString& serverName) {
    new OpenPathsServer(
        serverName,
        [this](const QStringList& paths) {
            AddDroppedPaths(paths);
            if (isMinimized()) showNormal();
            raise();
            activateWindow();
        },
        this);
}

void frmMain::RemoveSelectedFiles() {
    lvMp3_->RemoveSelected();
    lvMp3_->FitLastColumn();
}

void frmMain::ClearFiles() {
    lvMp3_->clear();
    lvMp3_->FitLastColumn();
    droppedFolders_.Forget();
}

void frmMain::RefreshDroppedFolders(bool asked) {
    if (droppedFolders_.Empty()) return;
    const ListUpdate update = droppedFolders_.Refresh(CurrentPlatform(), lvMp3_->Files());
    if (!update.Empty()) {
        lvMp3_->Update(update.removed, update.added);
        lvMp3_->FitLastColumn();
    }
    // Beside the list's caption, not in a box: Go goes on with the job.
    const std::string changed = ListUpdateText(update);
    if (!changed.empty())
        lvMp3_->ShowNotice(FromAnsi(changed + " on disk"));
    else if (asked)
        lvMp3_->ShowNotice(QStringLiteral("nothing changed on disk"));
}

}  // namespace cadenzor
