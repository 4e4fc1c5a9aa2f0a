#pragma once

// The open-file dialog as Qt builds it: several files may be chosen, titled
// "Open", its filters the caller's description and pattern pairs, the first
// one selected. The patterns mean what they mean to Windows: on POSIX "*.*"
// matches every name, dot or not, and "*.exe", the program filter, shows the
// files that may be run, since POSIX programs carry no extension.

#include <QFileDialog>
#include <memory>
#include <string>
#include <vector>

namespace cadenzor {

// filterPieces: description, patterns (";" between), description, ...
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const std::vector<std::string>& filterPieces);

}  // namespace cadenzor
