#pragma once

// Bounded reads from an audio file or from bytes in memory. Parsers ask for
// small ranges; a window of the file is kept so that walking many frame
// headers reads the file in chunks, not header by header.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace cadenzor::audiolength {

class Reader {
public:
    explicit Reader(std::uint64_t size) : size_(size) {}
    virtual ~Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::uint64_t Size() const { return size_; }

    // The bytes [offset, offset + count) that exist: shorter at the end of
    // the file, empty past it or when reading fails. Valid until the next call.
    std::string_view Bytes(std::uint64_t offset, std::size_t count);

    // The largest range one call serves.
    static constexpr std::size_t kMaxRead = 16u << 20;

protected:
    // Copies up to `count` bytes at `offset` into `to`; returns how many.
    virtual std::size_t Fill(std::uint64_t offset, char* to, std::size_t count) = 0;

private:
    std::uint64_t size_;
    std::string window_;
    std::uint64_t windowStart_ = 0;
};

class FileReader final : public Reader {
public:
    // Open() is false when the file cannot be opened or is not a regular
    // file (a pipe, a socket, a device).
    static bool Open(const std::string& path, std::FILE*& file, std::uint64_t& size);
    FileReader(std::FILE* file, std::uint64_t size) : Reader(size), file_(file) {}
    ~FileReader() override { std::fclose(file_); }
    // The open file's descriptor, which stays the reader's.
    int Descriptor() const { return fileno(file_); }

private:
    std::size_t Fill(std::uint64_t offset, char* to, std::size_t count) override;
    std::FILE* file_;
};

class MemoryReader final : public Reader {
public:
    explicit MemoryReader(std::string_view bytes) : Reader(bytes.size()), bytes_(bytes) {}

private:
    std::size_t Fill(std::uint64_t offset, char* to, std::size_t count) override;
    std::string_view bytes_;
};

// Unsigned integers of `n` bytes (at most 8) at `at`; 0 where the bytes run out.
std::uint64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t n);
std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t n);

// The size of the ID3v2 tags at `offset` (several may follow each other), 0 when none.
std::uint64_t Id3v2Size(Reader& reader, std::uint64_t offset);

}  // namespace cadenzor::audiolength
