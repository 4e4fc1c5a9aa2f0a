#include "mainwindow/file_list_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>

#include "platform/display_path.h"
#include "platform/qt/ansi_text.h"

namespace cadenzor {

namespace {

constexpr int kFolderRole = Qt::UserRole;
constexpr int kRelativeFolderRole = Qt::UserRole + 1;

bool CarriesFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// The file's whole path, and in the list its path below a dropped folder,
// as the user's system writes paths.
QString PathToolTip(const JobItem& file) { return FromAnsi(DisplayPath(file.folder + file.name)); }
QString ListedPath(const JobItem& file) { return FromAnsi(DisplayPath(file.relativeFolder + file.name)); }

JobItem FileOf(const QTreeWidgetItem& item) {
    std::string folder = ToAnsi(item.data(0, kFolderRole).toString());
    std::string relative = ToAnsi(item.data(0, kRelativeFolderRole).toString());
    // The text shows the relative folder before the name.
    std::string name = ToAnsi(item.text(0)).substr(relative.size());
    return {std::move(folder), std::move(name), std::move(relative)};
}

// A listed file. Its job state is held as members the item's data reads,
// not set as item data: each setData tells the model, which for a
// library's states at once cost more than drawing them.
class FileListItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType;
    FileListItem() : QTreeWidgetItem(kType) {}

    QVariant data(int column, int role) const override {
        if (column == 0 && showsState_) {
            if (role == FileListView::kJobStateRole || role == Qt::AccessibleTextRole) return state_;
            if (role == FileListView::kJobFailedRole) return failed_;
        }
        return QTreeWidgetItem::data(column, role);
    }

    bool ShowsState() const { return showsState_; }
    bool Failed() const { return showsState_ && failed_; }
    // False when it already showed this state.
    bool ShowState(const FileListView::RowJobState& wanted) {
        if (showsState_ && state_ == wanted.state && failed_ == wanted.failed &&
            (!wanted.failed || toolTip(0) == wanted.failure))
            return false;
        showsState_ = true;
        state_ = wanted.state;
        failed_ = wanted.failed;
        if (wanted.failed) setToolTip(0, wanted.failure);
        return true;
    }
    void ClearState() {
        showsState_ = false;
        state_.clear();
        failed_ = false;
    }

private:
    bool showsState_ = false;
    QString state_;
    bool failed_ = false;
};

QTreeWidgetItem* NewItem(const JobItem& file) {
    auto* item = new FileListItem;
    item->setText(0, ListedPath(file));
    item->setToolTip(0, PathToolTip(file));
    item->setData(0, kFolderRole, FromAnsi(file.folder));
    item->setData(0, kRelativeFolderRole, FromAnsi(file.relativeFolder));
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    return item;
}

FileListItem* AsFileItem(QTreeWidgetItem* item) {
    return item && item->type() == FileListItem::kType ? static_cast<FileListItem*>(item) : nullptr;
}

// No theme colour says "error" in Qt's palette; dark red reads on light and
// mid-tone bases alike.
const QColor kFailedColour(Qt::darkRed);

// Draws an item's job state, when it has one, right-aligned beside its name.
class JobStateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString state = index.data(FileListView::kJobStateRole).toString();
        if (state.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem whole = option;
        initStyleOption(&whole, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &whole, painter, widget);

        const int margin = option.fontMetrics.horizontalAdvance(QLatin1Char(' ')) * 2;
        const int stateWidth = option.fontMetrics.horizontalAdvance(state) + margin;
        QStyleOptionViewItem name = option;
        name.rect.setRight(option.rect.right() - stateWidth);
        QStyledItemDelegate::paint(painter, name, index);

        const bool selected = option.state & QStyle::State_Selected;
        QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        if (index.data(FileListView::kJobFailedRole).toBool()) colour = kFailedColour;
        painter->save();
        painter->setPen(colour);
        painter->drawText(option.rect.adjusted(0, 0, -margin / 2, 0), Qt::AlignRight | Qt::AlignVCenter, state);
        painter->restore();
    }
};

}  // namespace

FileListView::FileListView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    header()->setStretchLastSection(false);
    setItemDelegate(new JobStateDelegate(this));
    // Every row is one line of text. Told so, the view finds a row's place
    // without adding up the heights of the rows above it, which made showing
    // the job states of a library (each row changed once) quadratic.
    setUniformRowHeights(true);
    // A notice is about the list as it was.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model(), change, this, &FileListView::ClearNotice);
    connect(model(), &QAbstractItemModel::modelReset, this, &FileListView::ClearNotice);
    // Any scrolling but the list's own is the user's.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!scrollingItself_) followsJob_ = false;
    });
}

// The items, deleted after this destructor, must not call back into it.
FileListView::~FileListView() { model()->disconnect(this); }

void FileListView::AddFile(const std::string& folder, const std::string& name) {
    AddFiles({JobItem{folder, name}});
}

void FileListView::AddFiles(const std::vector<JobItem>& files) {
    // One batch: the view lays out once for a large drop.
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(files.size()));
    for (const JobItem& file : files) items << NewItem(file);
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
    for (int i = 0; i < topLevelItemCount(); ++i) files.push_back(FileOf(*topLevelItem(i)));
    return files;
}

void FileListView::ShowJobStates(const std::vector<RowJobState>& rows) {
    showsJobStates_ = true;
    // The view hears of the changed span once: a library's job changes
    // thousands of rows at once. Only a failure's tooltip is item data, so
    // the model keeps quiet while it changes.
    int first = -1;
    int last = -1;
    {
        const QSignalBlocker quiet(model());
        for (int row = 0; row < int(rows.size()) && row < topLevelItemCount(); ++row) {
            FileListItem* item = AsFileItem(topLevelItem(row));
            if (!item || !item->ShowState(rows[std::size_t(row)])) continue;
            if (first < 0) first = row;
            last = row;
        }
    }
    if (first >= 0) emit model()->dataChanged(indexFromItem(topLevelItem(first)), indexFromItem(topLevelItem(last)));
}

void FileListView::ClearJobStates() {
    if (!showsJobStates_) return;
    showsJobStates_ = false;
    int first = -1;
    int last = -1;
    {
        const QSignalBlocker quiet(model());  // the view hears of the span once, as in ShowJobStates
        for (int i = 0; i < topLevelItemCount(); ++i) {
            FileListItem* item = AsFileItem(topLevelItem(i));
            if (!item || !item->ShowsState()) continue;
            // Only a failure's tooltip was changed.
            if (item->Failed()) item->setToolTip(0, PathToolTip(FileOf(*item)));
            item->ClearState();
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first >= 0) emit model()->dataChanged(indexFromItem(topLevelItem(first)), indexFromItem(topLevelItem(last)));
}

void FileListView::Update(const std::vector<bool>& removed,
                          const std::vector<std::pair<std::size_t, JobItem>>& added) {
    // As in RemoveSelected: everything out at once and the rows kept back.
    QTreeWidgetItem* current = currentItem();
    setUpdatesEnabled(false);
    clearSelection();
    const QList<QTreeWidgetItem*> taken = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(taken.size() + qsizetype(added.size()));
    auto next = added.begin();
    for (qsizetype row = 0; row <= taken.size(); ++row) {
        for (; next != added.end() && next->first == std::size_t(row); ++next) rows << NewItem(next->second);
        if (row == taken.size()) break;
        if (std::size_t(row) < removed.size() && removed[std::size_t(row)]) {
            if (taken[row] == current) current = nullptr;
            delete taken[row];
        } else {
            rows << taken[row];
        }
    }
    for (; next != added.end(); ++next) rows << NewItem(next->second);
    addTopLevelItems(rows);
    if (!current) current = topLevelItem(0);
    if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    setUpdatesEnabled(true);
}

void FileListView::ShowNotice(const QString& notice) {
    if (caption_.isEmpty()) caption_ = headerItem()->text(0);
    headerItem()->setText(0, caption_ + QStringLiteral(" \u2014 ") + notice);
}

void FileListView::ClearNotice() {
    if (caption_.isEmpty()) return;
    headerItem()->setText(0, caption_);
    caption_.clear();
}

void FileListView::FollowJob() { followsJob_ = true; }

void FileListView::KeepInView(int firstRow, int lastRow) {
    if (!followsJob_) return;
    // The last first, so that the first stays in view when not all fit.
    ShowRow(lastRow);
    ShowRow(firstRow);
}

void FileListView::ShowRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    scrollingItself_ = true;
    scrollToItem(item, QAbstractItemView::EnsureVisible);
    scrollingItself_ = false;
}

void FileListView::RemoveSelected() {
    // Removed row by row, a scattered selection costs the selection model
    // an update per row; taking every item out at once and putting the
    // others back costs one each way. The current item ends as the removal
    // row by row would leave it: itself, else the first item kept below it,
    // else the last one kept above it.
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> kept;
    QList<QTreeWidgetItem*> removed;
    QTreeWidgetItem* keptAfterCurrent = nullptr;
    QTreeWidgetItem* keptBeforeCurrent = nullptr;
    bool pastCurrent = false;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        pastCurrent = pastCurrent || item == current;
        if (item->isSelected()) {
            removed << item;
            continue;
        }
        kept << item;
        if (!pastCurrent) keptBeforeCurrent = item;
        else if (!keptAfterCurrent) keptAfterCurrent = item;
    }
    if (removed.isEmpty()) {
        SelectCurrent();
        return;
    }
    setUpdatesEnabled(false);
    clearSelection();
    invisibleRootItem()->takeChildren();
    qDeleteAll(removed);
    addTopLevelItems(kept);
    if (QTreeWidgetItem* next = keptAfterCurrent ? keptAfterCurrent : keptBeforeCurrent)
        setCurrentItem(next, 0, QItemSelectionModel::NoUpdate);
    setUpdatesEnabled(true);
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
    if (event->key() == Qt::Key_F5 && !event->isAutoRepeat()) emit RefreshRequested();
}

void FileListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitLastColumn();
}

}  // namespace cadenzor
