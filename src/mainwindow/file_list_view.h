#pragma once

// The file list: one column "Files"; each item's text is a file name, after
// its relative folder for an item from a dropped folder tree (in the
// system's own form), its tooltip the whole path, and its hidden tags the
// file's folder and relative folder ending in "\" (Windows form, ANSI bytes
// converted once on the way in). Files and folders dropped on it are
// reported, not added: the window decides what a drop adds. While a job
// runs, each item can show its state at the right of its name.

#include <QStringList>
#include <QTreeWidget>
#include <string>
#include <utility>
#include <vector>

#include "jobscript/job_record.h"

namespace cadenzor {

class FileListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);
    ~FileListView() override;

    // An item's job state: its word (also the item's accessible text),
    // empty when it has none, and whether it is a failure.
    static constexpr int kJobStateRole = Qt::UserRole + 2;
    static constexpr int kJobFailedRole = Qt::UserRole + 3;
    // A failure shows its explanation as the item's tooltip.
    struct RowJobState {
        QString state;
        bool failed = false;
        QString failure;
    };
    // The states of the first rows.size() rows, all at once.
    void ShowJobStates(const std::vector<RowJobState>& rows);
    // Back to names alone, each tooltip its path again.
    void ClearJobStates();
    // While a job runs the list keeps its running rows in view, until the
    // user scrolls it: from then on it stays where the user put it.
    void FollowJob();
    void KeepInView(int firstRow, int lastRow);
    // Scrolls a row into view whatever the user did.
    void ShowRow(int row);

    void AddFile(const std::string& folder, const std::string& name);
    // Appends the files; the first item becomes current, without being
    // selected, when the list had no current item.
    void AddFiles(const std::vector<JobItem>& files);
    // Every item as the job reads it, in list order.
    std::vector<JobItem> Files() const;

    // Takes out the rows flagged and puts each new item before the row
    // paired with it (the row count: at the end), in one batch. The current
    // item stays current when it stays.
    void Update(const std::vector<bool>& removed, const std::vector<std::pair<std::size_t, JobItem>>& added);
    // A short notice beside the column's caption ("Files — 3 files added"),
    // until the list changes again.
    void ShowNotice(const QString& notice);

    // Removes the selected items, last to first, then selects the current
    // item that remains.
    void RemoveSelected();
    void SelectCurrent();
    // Makes the last column fill the rest of the list's width.
    void FitLastColumn();

signals:
    // Local paths of files and folders dropped on the list, in drop order.
    void PathsDropped(const QStringList& nativePaths);
    void DeleteKeyReleased();
    // F5: look again at the dropped folders.
    void RefreshRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClearNotice();

    bool showsJobStates_ = false;
    QString caption_;  // the column's own caption, while a notice shows
    bool followsJob_ = false;
    bool scrollingItself_ = false;
};

}  // namespace cadenzor
