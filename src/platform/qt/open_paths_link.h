#pragma once

// One window per data folder for files opened from outside: `cadenzor
// PATH...` while a window of the same data folder runs hands the paths to
// that window over a local socket instead of opening a second window. The
// socket is the user's alone (platform/private_socket.h): another user can
// neither listen in the window's place nor send it paths.

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

class QLocalServer;

namespace cadenzor {

// The socket's name for a data folder: one per user and data folder; empty
// when the user has no private place for it, and then no window listens and
// each start opens a window of its own.
QString OpenPathsServerName(const std::string& dataFolder);

// Hands native paths to the window listening under the name; false when no
// window of this user listens there (none runs, it ended without tidying
// up, or the other end is another user's).
bool SendPathsToRunningWindow(const QString& serverName, const QStringList& nativePaths);

// Listens under the name and gives each batch of paths a client of this
// user sends to the callback; a client of another user is cut off unheard.
class OpenPathsServer : public QObject {
public:
    OpenPathsServer(const QString& serverName, std::function<void(const QStringList&)> onPaths,
                    QObject* parent);
    bool Listening() const;

private:
    void Accept();
    QLocalServer* server_;
    std::function<void(const QStringList&)> onPaths_;
};

}  // namespace cadenzor
