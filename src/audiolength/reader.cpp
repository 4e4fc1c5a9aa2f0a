/*
 * Serves small byte ranges of a file, or of bytes in memory, through one cached window, and
 * decodes integers and ID3v2 tag sizes from them. Bytes clips each request to the data's size and
 * to kMaxRead. When the range lies outside the window, it refills the window through the
 * subclass's Fill. FileReader's Fill seeks and reads a stdio stream, and MemoryReader's Fill
 * copies from a view. Id3v2Size walks tags through Bytes alone.
 */
#include "audiolength/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace cadenzor::audiolength {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

std::string_view Reader::Bytes(std::uint64_t offset, std::size_t count) {
    if (offset >= size_) return {};
    // The count is the smallest of the request, the bytes left and kMaxRead: with size_ 100 and
    // offset 90, a request for 16 gives 10.
    count = static_cast<std::size_t>(std::min<std::uint64_t>({count, size_ - offset, kMaxRead}));
    const bool inWindow = offset >= windowStart_ && offset - windowStart_ + count <= window_.size();
    if (!inWindow) {
        // At least kChunk bytes are read, so later small reads nearby come from the window: 10
        // bytes at offset 0 of a 1 MiB file read 65536.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, kChunk), size_ - offset));
        window_.resize(want);
        // The window shrinks to what Fill delivered, which is empty when the read fails.
        window_.resize(Fill(offset, window_.data(), want));
        windowStart_ = offset;
        if (window_.size() < count) count = window_.size();
    }
    // The view points into window_, so the next call, which may refill it, invalidates it.
    return std::string_view(window_).substr(static_cast<std::size_t>(offset - windowStart_), count);
}

bool FileReader::Open(const std::string& path, std::FILE*& file, std::uint64_t& size) {
    // Opened without waiting, and read only when a regular file: a pipe put
    // in a source's place must not hang the window's check at Go.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // On success the stream owns fd; only the failure path closes it here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(file = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return false;
    }
    // The size is fixed at opening, so later growth of the file stays unread.
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

std::size_t FileReader::Fill(std::uint64_t offset, char* to, std::size_t count) {
    // A failed seek gives 0 bytes, which Bytes turns into an empty view.
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
    return std::fread(to, 1, count, file_);
}

std::size_t MemoryReader::Fill(std::uint64_t offset, char* to, std::size_t count) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(count, bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(to, bytes_.data() + offset, n);
    return n;
}

std::uint64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t n) {
    // The checks avoid computing at + n, which could overflow; a range that is out of bounds gives
    // 0, like real zero bytes.
    if (at > bytes.size() || n > bytes.size() - at || n > 8) return 0;
    std::uint64_t value = 0;
    // For the bytes 01 02 this gives 0x0102, which is 258.
    for (std::size_t i = 0; i < n; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t n) {
    if (at > bytes.size() || n > bytes.size() - at || n > 8) return 0;
    std::uint64_t value = 0;
    // The same bytes 01 02 give 0x0201 here, which is 513.
    for (std::size_t i = n; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint64_t Id3v2Size(Reader& reader, std::uint64_t offset) {
    std::uint64_t total = 0;
    for (;;) {
        const std::string_view header = reader.Bytes(offset + total, 10);
        if (header.size() < 10 || header.substr(0, 3) != "ID3") return total;
        std::uint64_t body = 0;
        // Each size byte adds 7 bits: 00 00 02 01 gives 2 << 7 | 1, which is 257.
        for (std::size_t i = 6; i < 10; ++i) {
            const auto byte = static_cast<unsigned char>(header[i]);
            if (byte & 0x80) return total;  // not a sync-safe size: no tag
            body = body << 7 | byte;
        }
        const bool footer = static_cast<unsigned char>(header[5]) & 0x10;
        // The 10 counts the tag's own header; the footer flag adds 10 more.
        total += 10 + body + (footer ? 10 : 0);
    }
}

}  // namespace cadenzor::audiolength
