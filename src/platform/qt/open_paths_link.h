#pragma once

// One window per data folder for files opened from outside: `cadenzor
// PATH...` while a window of the same data folder runs hands the paths to
// that window over a local socket, which only the same user may reach,
// instead of opening a second window.

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

class QLocalServer;

namespace cadenzor {

// The socket's name for a data folder: one per user and data folder.
QString OpenPathsServerName(const std::string& dataFolder);

// Hands native paths to the window listening under the name; false when no
// window listens there (none runs, or it ended without tidying up).
bool SendPathsToRunningWindow(const QString& serverName, const QStringList& nativePaths);

// Listens under the name and gives each batch of paths a client sends to
// the callback.
class OpenPathsServer : public QObject {
public:
    OpenPathsServer(const QString& serverName, std::function<void(const QStringList&)> onPaths, QObject* parent);
    bool Listening() const;

private:
    void Accept();
    QLocalServer* server_;
    std::function<void(const QStringList&)> onPaths_;
};

}  // namespace cadenzor
