// The states of the job this window started: after Go, the window follows
// the job's journal and shows each listed item's state and the progress in
// its title, keeping the running rows in view. At the end the title tells
// how the job fared until the list changes or Go is pressed again, and so do
// the states; they never change what Go builds.

#include <QDateTime>
#include <algorithm>
#include <map>

#include "journal/journal.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/go_journal.h"
#include "mainwindow/job_item_states.h"
#include "mainwindow/job_watcher.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_design.h"
#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/desktop_notice.h"

namespace cadenzor {

namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The reason above the command line that failed, each when the
// interpreter gave one (a failed check of the output names no command).
QString FailureText(const ItemStatus& status) {
    const std::string separator = status.reason.empty() || status.failingLine.empty() ? "" : "\n";
    return Utf8(status.reason + separator + status.failingLine);
}

}  // namespace

void frmMain::ConnectJobStates() {
    jobWatcher_ = new JobWatcher(this);
    connect(jobWatcher_, &JobWatcher::Changed, this, &frmMain::ShowJobProgress);
    // Rows of a changed list no longer match the job's items.
    QAbstractItemModel* model = lvMp3_->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &frmMain::ForgetJobStates);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &frmMain::ForgetJobStates);
    connect(model, &QAbstractItemModel::modelReset, this, &frmMain::ForgetJobStates);
}

void frmMain::WatchJob(const std::string& scriptPath, WrittenJournal written, JobShape shape) {
    jobShape_ = std::move(shape);
    Platform& platform = CurrentPlatform();
    jobFinishShown_ = false;
    lvMp3_->FollowJob();
    jobWatcher_->Watch(platform.ToNativePath(journal::JournalPathFor(scriptPath)),
                       platform.ToNativePath(journal::LockPathFor(scriptPath)), std::move(written.plan),
                       written.bytes);
}

void frmMain::ShowJobProgress() {
    const journal::Journal* journal = jobWatcher_->Current();
    if (!journal) return;
    const JobProgress progress = ProgressOf(*journal, std::size_t(lvMp3_->topLevelItemCount()),
                                            jobWatcher_->InterpreterGone(), QDateTime::currentMSecsSinceEpoch(), jobShape_);
    std::vector<FileListView::RowJobState> rows;
    rows.reserve(progress.rows.size());
    // Each state's word made once and shared by its rows.
    std::map<ItemState, QString> words;
    for (const ItemStatus& status : progress.rows) {
        const bool failed = status.state == ItemState::Failed;
        auto word = words.find(status.state);
        if (word == words.end()) word = words.emplace(status.state, Utf8(ItemStateName(status.state))).first;
        rows.push_back({word->second, failed, failed ? FailureText(status) : QString()});
    }
    lvMp3_->ShowJobStates(rows);
    const std::string caption(kMainWindowCaption);
    if (!progress.over) {
        setWindowTitle(Utf8(ProgressTitle(caption, progress)));
        const auto converting = [](const ItemStatus& status) { return status.state == ItemState::Converting; };
        const auto first = std::ranges::find_if(progress.rows, converting);
        if (first == progress.rows.end()) return;
        const auto last = std::ranges::find_if(progress.rows.rbegin(), progress.rows.rend(), converting);
        lvMp3_->KeepInView(int(first - progress.rows.begin()), int(progress.rows.rend() - last - 1));
        return;
    }
    setWindowTitle(Utf8(FinishTitle(caption, progress)));
    if (!jobFinishShown_) ShowJobFinish(progress);
}

// The end of a job, where the user will look: the first failure in the
// list, and a notice on the desktop when the window is not in front.
void frmMain::ShowJobFinish(const JobProgress& progress) {
    jobFinishShown_ = true;
    const auto failed = std::ranges::find_if(
        progress.rows, [](const ItemStatus& status) { return status.state == ItemState::Failed; });
    if (failed != progress.rows.end()) lvMp3_->ShowRow(int(failed - progress.rows.begin()));
    if (!isActiveWindow()) NotifyDesktop(QStringLiteral("The job is finished"), Utf8(FinishCounts(progress)));
}

void frmMain::ForgetJobStates() {
    if (!jobWatcher_) return;
    jobWatcher_->Stop();
    lvMp3_->ClearJobStates();
    setWindowTitle(Utf8(std::string(kMainWindowCaption)));
}

}  // namespace cadenzor
