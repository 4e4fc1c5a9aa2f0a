/*
 * Passes paths from a second start to the window that is already running for the same data folder,
 * over a local socket. Both ends derive the same server name from the data folder, and an empty
 * name, given when no private socket folder is available, makes sending fail and the server stay
 * silent. Each end drops a peer that runs as another user. The sender writes UTF-8 lines and
 * closes, and the server hands the lines to its callback once the client has finished.
 */
#include "platform/qt/open_paths_link.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/private_socket.h"
#include "platform/qt/ansi_text.h"

namespace cadenzor {

namespace {

// Bounds each blocking wait of the sender (connect, write, disconnect), so a second start waits at
// most three such periods.
constexpr int kWaitMs = 2000;
// A client sends its paths as UTF-8, one a line, and closes.
constexpr char kSeparator = '\n';

}  // namespace

QString OpenPathsServerName(const std::string& dataFolder) {
    // The hash is taken over UTF-8, so the same data folder gives the same name on both sides;
    // only the first 16 hex digits are used.
    const QByteArray digest =
        QCryptographicHash::hash(FromAnsi(dataFolder).toUtf8(), QCryptographicHash::Sha1);
    const std::optional<std::string> address =
        PrivateSocketAddress("cadenzor-" + digest.toHex().left(16).toStdString());
    return address ? QFile::decodeName(QByteArray::fromStdString(*address)) : QString();
}

bool SendPathsToRunningWindow(const QString& serverName, const QStringList& nativePaths) {
    if (serverName.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kWaitMs)) return false;
    // Paths can tell much about a user: none go to anybody else.
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    QByteArray message;
    for (const QString& path : nativePaths) message += path.toUtf8() + kSeparator;
    socket.write(message);
    // Also counts as sent when nothing is left to write, as when the bytes went out before the
    // wait began.
    const bool sent = socket.waitForBytesWritten(kWaitMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWaitMs);
    return sent;
}

OpenPathsServer::OpenPathsServer(const QString& serverName, std::function<void(const QStringList&)> onPaths,
                                 QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onPaths_(std::move(onPaths)) {
    // With no name the server never listens, and Listening reports false.
    if (serverName.isEmpty()) return;
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left behind by a window that was killed answers nobody.
    if (!server_->listen(serverName) && server_->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(serverName);
        server_->listen(serverName);
    }
    connect(server_, &QLocalServer::newConnection, this, &OpenPathsServer::Accept);
}

bool OpenPathsServer::Listening() const { return server_->isListening(); }

void OpenPathsServer::Accept() {
    // Drains every pending connection, since one signal may stand for several.
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        if (!PeerIsThisUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // The paths are taken when the client has said all and closed.
        connect(client, &QLocalSocket::readChannelFinished, this, [this, client] {
            QStringList paths;
            // The trailing separator leaves an empty last piece, and blank lines are skipped, so a
            // message with no paths never calls onPaths_.
            for (const QByteArray& line : client->readAll().split(kSeparator)) {
                if (!line.isEmpty()) paths << QString::fromUtf8(line);
            }
            if (!paths.isEmpty()) onPaths_(paths);
        });
    }
}

}  // namespace cadenzor
