#pragma once

// A notice through the desktop's notification service: the
// org.freedesktop.Notifications service on the session bus, where there is
// one. Without a session bus or the service, and on Windows, nothing is
// shown and nothing waits: a notice is a courtesy, never a step a job needs.

#include <QString>

namespace cadenzor {

inline constexpr const char* kNotificationService = "org.freedesktop.Notifications";
inline constexpr const char* kNotificationPath = "/org/freedesktop/Notifications";

// Sends the notice and returns at once; the service's answer is not waited for.
void NotifyDesktop(const QString& summary, const QString& body);

}  // namespace cadenzor
