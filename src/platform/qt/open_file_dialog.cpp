#include "platform/qt/open_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTreeView>

#include "platform/qt/ansi_text.h"

namespace cadenzor {
namespace {

#ifdef Q_OS_WIN
constexpr bool kPosixNames = false;
#else
constexpr bool kPosixNames = true;
#endif

const QString kEveryName = QStringLiteral("*.*");
const QString kPrograms = QStringLiteral("*.exe");

// Shows, while one of the program filters is selected, only folders and
// the files that may be run. The dialog names the selected filter by its
// whole text or, with the patterns hidden, by its description alone; both
// are listed.
class ProgramFilter : public QSortFilterProxyModel {
public:
    ProgramFilter(QFileDialog* dialog, QStringList programFilters)
        : QSortFilterProxyModel(dialog), dialog_(dialog), programFilters_(std::move(programFilters)) {
        connect(dialog, &QFileDialog::filterSelected, this, [this] { invalidateFilter(); });
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!programFilters_.contains(dialog_->selectedNameFilter())) return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }

private:
    QFileDialog* dialog_;
    QStringList programFilters_;
};

// Qt sizes the detail view's columns for sample texts ("128.88 GB"), which
// cut longer sizes and dates ("100…KiB"). Each folder's listing, once loaded,
// sets the column widths to what they show; the user may still drag them.
void FitColumnsToContents(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!view || !files) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 0; column < view->header()->count(); ++column) view->resizeColumnToContents(column);
    });
}

// Qt's own dialog, opening where OpeningFolder says.
void UseOwnDialog(QFileDialog& dialog, const std::string& startFolder) {
    if (!kPosixNames) return;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDirectory(FromAnsi(OpeningFolder(startFolder)));
    FitColumnsToContents(dialog);
}

}  // namespace

std::string OpeningFolder(const std::string& startFolder) {
    if (!kPosixNames) return startFolder;
    if (!startFolder.empty() && QFileInfo(FromAnsi(startFolder)).isDir()) return startFolder;
    return ToAnsi(QDir::homePath());
}

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const QString& title,
                                              const std::string& startFolder) {
    auto dialog = std::make_unique<QFileDialog>(owner, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    UseOwnDialog(*dialog, startFolder);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const std::vector<std::string>& filterPieces,
                                                const std::string& startFolder) {
    auto dialog = std::make_unique<QFileDialog>(owner, QStringLiteral("Open"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setOption(QFileDialog::DontResolveSymlinks, true);

    // Qt shows only the description; the patterns follow it in brackets.
    QStringList filters;
    QStringList programFilters;
    for (std::size_t i = 0; i + 1 < filterPieces.size(); i += 2) {
        QStringList patterns = FromAnsi(filterPieces[i + 1]).split(QLatin1Char(';'));
        const bool programs = kPosixNames && patterns == QStringList{kPrograms};
        if (kPosixNames)
            for (QString& pattern : patterns)
                if (pattern == kEveryName || pattern == kPrograms) pattern = QStringLiteral("*");
        const QString description = FromAnsi(filterPieces[i]);
        const QString filter =
            description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        filters << filter;
        if (programs) programFilters << filter << description;
    }
    // Qt's own dialog, the one that filters through a proxy model.
    UseOwnDialog(*dialog, startFolder);
    if (kPosixNames && !programFilters.isEmpty())
        dialog->setProxyModel(new ProgramFilter(dialog.get(), programFilters));
    dialog->setNameFilters(filters);
    return dialog;
}

}  // namespace cadenzor
