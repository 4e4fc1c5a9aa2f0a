#pragma once

// A file opened for reading by ranges, for files that others append to
// (the job journal): which file it is and how long, then any span of it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace cadenzor::posix {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& posixPath);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The file's device and inode, and its length, at this moment; nothing
    // when it could not be opened.
    struct Facts {
        FileId id;
        std::uint64_t length = 0;
    };
    std::optional<Facts> Look() const;
    // The bytes from one offset to another, fewer when the file ends first;
    // nothing on a read error.
    std::optional<std::string> Bytes(std::uint64_t from, std::uint64_t to) const;

private:
    int fd_;
};

}  // namespace cadenzor::posix
