#pragma once

// The one meeting point of the core's ANSI bytes and Qt's QString. Nothing
// else converts between them (the build forbids implicit casts), so the code
// page is decided here only: UTF-8 on POSIX, the ANSI code page on Windows.

#include <QString>
#include <string>

namespace cadenzor {

QString FromAnsi(const std::string& bytes);
std::string ToAnsi(const QString& text);

}  // namespace cadenzor
