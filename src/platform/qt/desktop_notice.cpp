#include "platform/qt/desktop_notice.h"

#ifndef _WIN32
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#endif

namespace cadenzor {

void NotifyDesktop(const QString& summary, const QString& body) {
#ifdef _WIN32
    (void)summary;
    (void)body;
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Not asked whether the service runs: many desktops start it on the
    // first call. Where none can, the bus's error answer is dropped unread.
    const QString service = QString::fromLatin1(kNotificationService);
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QString::fromLatin1(kNotificationPath), service, QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    call << QStringLiteral("Cadenzor") << 0u << QStringLiteral("cadenzor") << summary << body << QStringList()
         << QVariantMap() << -1;
    bus.send(call);
#endif
}

}  // namespace cadenzor
