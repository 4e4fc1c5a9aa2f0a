/*
 * Carries out TagLib's stream calls with pread, pwrite, fstat and ftruncate at a position the
 * object keeps itself, so each call names its offset and seek never moves the descriptor. Every
 * failure passes through Fail, which keeps only the first message. After that, WriteAt and
 * truncate do nothing and Move stops. insert and removeBlock shift the file's tail with Move, in
 * chunks of at most kChunk bytes, before writing or cutting the file.
 */
#include "tagger/checked_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace cadenzor::tagger {
namespace {

// One mebibyte: the largest buffer Move allocates, however many bytes it moves.
constexpr off_t kChunk = off_t{1} << 20;

}  // namespace

CheckedStream::CheckedStream(int descriptor, std::string name)
    : descriptor_(descriptor), name_(std::move(name)) {}

// Reads errno, so it must run right after the call that failed; it returns false so that WriteAt
// can return its result.
bool CheckedStream::Fail(const char* what) {
    if (error_.empty()) error_ = std::string(what) + " failed: " + std::strerror(errno);
    return false;
}

bool CheckedStream::WriteAt(off_t offset, const char* data, std::size_t size) {
    if (!error_.empty()) return false;
    while (size > 0) {
        const ssize_t written = ::pwrite(descriptor_, data, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes would loop forever, so it is reported as a full disk.
            if (written == 0) errno = ENOSPC;
            return Fail("writing the copy");
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

std::size_t CheckedStream::ReadAt(off_t offset, char* data, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const ssize_t got =
            ::pread(descriptor_, data + total, size - total, offset + static_cast<off_t>(total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail("reading the copy");
        // Zero bytes means end of file: the loop stops short without an error, and the caller gets
        // the count read so far.
        if (got <= 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

TagLib::ByteVector CheckedStream::readBlock(unsigned long length) {
    TagLib::ByteVector block(static_cast<unsigned>(length), '\0');
    // A read past the end gives a shorter block, and the position moves on only by what was read.
    const std::size_t got = ReadAt(position_, block.data(), block.size());
    block.resize(static_cast<unsigned>(got));
    position_ += static_cast<off_t>(got);
    return block;
}

void CheckedStream::writeBlock(const TagLib::ByteVector& data) {
    if (WriteAt(position_, data.data(), data.size())) position_ += static_cast<off_t>(data.size());
}

void CheckedStream::Move(off_t from, off_t to, off_t count) {
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kChunk)));
    // Copying from the end when moving towards it never overwrites bytes
    // that are still to be read.
    const bool backwards = to > from;
    for (off_t done = 0; done < count && error_.empty();) {
        const off_t size = std::min(kChunk, count - done);
        // Going backwards, the chunks run from the last one: for 2.5 MiB they start at 1.5 MiB,
        // then 0.5 MiB, then 0 with 0.5 MiB.
        const off_t at = backwards ? count - done - size : done;
        const std::size_t got = ReadAt(from + at, buffer.data(), static_cast<std::size_t>(size));
        if (static_cast<off_t>(got) != size) {
            errno = EIO;  // a short read inside the file
            Fail("reading the copy");
            return;
        }
        WriteAt(to + at, buffer.data(), got);
        done += size;
    }
}

void CheckedStream::insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) {
    const off_t end = length();
    // Example: in a 100-byte file, 10 bytes at 40 replacing 4 move the 56-byte tail from 44 to 50,
    // and then the data fills 40..49. The tail moves first so that the data cannot overwrite it.
    const off_t tailStart = std::min(end, static_cast<off_t>(start + replace));
    const off_t tailLength = end - tailStart;
    const off_t newTailStart = static_cast<off_t>(start + data.size());
    if (newTailStart != tailStart) Move(tailStart, newTailStart, tailLength);
    WriteAt(static_cast<off_t>(start), data.data(), data.size());
    // Shrinking leaves stale bytes past the new end: 2 bytes in place of 4 cut the file to 42 + 56
    // = 98 bytes.
    if (newTailStart < tailStart) truncate(static_cast<long>(newTailStart + tailLength));
    position_ = newTailStart;
}

void CheckedStream::removeBlock(unsigned long start, unsigned long length) {
    const off_t end = this->length();
    if (static_cast<off_t>(start) >= end) return;
    const off_t from = std::min(end, static_cast<off_t>(start + length));
    // Removing 10 bytes at 20 from 100 moves 80 bytes from 30 to 20 and cuts the file to 90; the
    // position is not changed.
    Move(from, static_cast<off_t>(start), end - from);
    truncate(static_cast<long>(static_cast<off_t>(start) + end - from));
}

void CheckedStream::seek(long offset, Position p) {
    const off_t base = p == Beginning ? 0 : p == Current ? position_ : length();
    // A seek before the start stops at 0.
    position_ = std::max(off_t{0}, base + offset);
}

long CheckedStream::length() {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        Fail("reading the copy's size");
        return 0;
    }
    return static_cast<long>(status.st_size);
}

void CheckedStream::truncate(long length) {
    if (error_.empty() && ::ftruncate(descriptor_, length) != 0) Fail("cutting the copy");
}

}  // namespace cadenzor::tagger
