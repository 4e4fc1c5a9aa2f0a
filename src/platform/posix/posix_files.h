#pragma once

// Whole-file reads and writes on POSIX paths.

#include <optional>
#include <string>

namespace cadenzor::posix {

// Regular files only, opened without waiting: nothing (or false) for a
// pipe, a socket or a device.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Everything left to read from an open file; nothing on a read error.
std::optional<std::string> ReadAll(int fd);

// Writes the bytes, appending or replacing; false on any failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes, bool append);
// Writes all the bytes at the file's offset, however many calls it takes.
bool WriteAll(int fd, const std::string& bytes);

}  // namespace cadenzor::posix
