#include "mainwindow/open_paths_link.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/qt/ansi_text.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace cadenzor {

namespace {

constexpr int kWaitMs = 2000;
// A client sends its paths as UTF-8, one a line, and closes.
constexpr char kSeparator = '\n';

QString UserPart() {
#ifdef _WIN32
    return QString();
#else
    return QString::number(::getuid()) + QLatin1Char('-');
#endif
}

}  // namespace

QString OpenPathsServerName(const std::string& dataFolder) {
    const QByteArray digest = QCryptographicHash::hash(FromAnsi(dataFolder).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("cadenzor-") + UserPart() + QString::fromLatin1(digest.toHex().left(16));
}

bool SendPathsToRunningWindow(const QString& serverName, const QStringList& nativePaths) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kWaitMs)) return false;
    QByteArray message;
    for (const QString& path : nativePaths) message += path.toUtf8() + kSeparator;
    socket.write(message);
    const bool sent = socket.waitForBytesWritten(kWaitMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWaitMs);
    return sent;
}

OpenPathsServer::OpenPathsServer(const QString& serverName, std::function<void(const QStringList&)> onPaths,
                                 QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onPaths_(std::move(onPaths)) {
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
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // The paths are taken when the client has said all and closed.
        connect(client, &QLocalSocket::readChannelFinished, this, [this, client] {
            QStringList paths;
            for (const QByteArray& line : client->readAll().split(kSeparator)) {
                if (!line.isEmpty()) paths << QString::fromUtf8(line);
            }
            if (!paths.isEmpty()) onPaths_(paths);
        });
    }
}

}  // namespace cadenzor
