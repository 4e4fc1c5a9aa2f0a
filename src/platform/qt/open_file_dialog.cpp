#include "platform/qt/open_file_dialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStringList>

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

}  // namespace

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner,
                                                const std::vector<std::string>& filterPieces) {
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
    if (kPosixNames) {
        // Qt's own dialog, the one that filters through a proxy model.
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        if (!programFilters.isEmpty()) dialog->setProxyModel(new ProgramFilter(dialog.get(), programFilters));
    }
    dialog->setNameFilters(filters);
    return dialog;
}

}  // namespace cadenzor
