/*
 * Converts between the core's byte strings and QString: UTF-8 on POSIX, the local 8-bit code page
 * on Windows. Explicit lengths keep embedded NUL bytes.
 */
#include "platform/qt/ansi_text.h"

#include <QByteArray>

namespace cadenzor {

QString FromAnsi(const std::string& bytes) {
#ifdef _WIN32
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
#else
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
#endif
}

std::string ToAnsi(const QString& text) {
#ifdef _WIN32
    const QByteArray bytes = text.toLocal8Bit();
#else
    const QByteArray bytes = text.toUtf8();
#endif
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace cadenzor
