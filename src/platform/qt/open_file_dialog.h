#pragma once

// The open-file dialog as Qt builds it: several files may be chosen, titled
// "Open", its filters the caller's description and pattern pairs, the first
// one selected. The patterns mean what they mean to Windows: on POSIX "*.*"
// matches every name, dot or not, and "*.exe", the program filter, shows the
// files that may be run, since POSIX programs carry no extension. On POSIX,
// Qt's own dialog is used; its detail view's columns fit what they show.

#include <QFileDialog>
#include <memory>
#include <string>
#include <vector>

namespace cadenzor {

// filterPieces: description, patterns (";" between), description, ...
// startFolder: the native folder it opens in (OpeningFolder).
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const std::vector<std::string>& filterPieces,
                                                const std::string& startFolder = {});

// The folder browser, titled as given, showing folders only.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const QString& title,
                                              const std::string& startFolder = {});

// Where a dialog asked to start in a native folder opens: that folder when
// it exists, else, on POSIX, the home folder. On Windows, where the system's
// own dialog keeps its folders, the folder given (empty: the dialog's own
// choice).
std::string OpeningFolder(const std::string& startFolder);

}  // namespace cadenzor
