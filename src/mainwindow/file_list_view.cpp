#include "mainwindow/file_list_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "platform/qt/ansi_text.h"

namespace cadenzor {

namespace {

constexpr int kFolderRole = Qt::UserRole;

bool CarriesFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace

FileListView::FileListView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    header()->setStretchLastSection(false);
}

void FileListView::AddFile(const std::string& folder, const std::string& name) {
    AddFiles({JobItem{folder, name}});
}

void FileListView::AddFiles(const std::vector<JobItem>& files) {
    // One batch: the view lays out once for a large drop.
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(files.size()));
    for (const JobItem& file : files) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, FromAnsi(file.name));
        item->setData(0, kFolderRole, FromAnsi(file.folder));
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        items << item;
    }
    addTopLevelItems(items);
    // A filled list always has a current item, selected or not, as the
    // removal relies on: Remove with nothing selected then selects it.
    if (!currentItem() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    setUpdatesEnabled(true);
}

std::vector<JobItem> FileListView::Files() const {
    std::vector<JobItem> files;
    files.reserve(std::size_t(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        files.push_back({ToAnsi(item->data(0, kFolderRole).toString()), ToAnsi(item->text(0))});
    }
    return files;
}

void FileListView::RemoveSelected() {
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        if (topLevelItem(i)->isSelected()) delete takeTopLevelItem(i);
    SelectCurrent();
}

void FileListView::SelectCurrent() {
    if (QTreeWidgetItem* current = currentItem()) current->setSelected(true);
}

void FileListView::FitLastColumn() {
    const int last = columnCount() - 1;
    int others = 0;
    for (int i = 0; i < last; ++i) others += columnWidth(i);
    setColumnWidth(last, std::max(0, viewport()->width() - others));
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    if (CarriesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (CarriesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dropEvent(QDropEvent* event) {
    if (!CarriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    event->acceptProposedAction();
    emit PathsDropped(paths);
}

void FileListView::keyReleaseEvent(QKeyEvent* event) {
    QTreeWidget::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Delete) emit DeleteKeyReleased();
}

void FileListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitLastColumn();
}

}  // namespace cadenzor
