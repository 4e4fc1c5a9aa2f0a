#pragma once

// TagLib's file access over an open file descriptor, with every read and
// write checked. TagLib's own stream drops write errors, so a save on a full
// disk looked like a success; here the first error is kept, later writes are
// skipped, and the caller asks Error() once TagLib is done.

#include <sys/types.h>
#include <taglib/tiostream.h>

#include <string>

namespace cadenzor::tagger {

class CheckedStream : public TagLib::IOStream {
public:
    // The descriptor stays the caller's; name is what name() reports.
    CheckedStream(int descriptor, std::string name);

    // The first read or write that failed, as a message; empty when none did.
    const std::string& Error() const { return error_; }

    TagLib::FileName name() const override { return name_.c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override { return false; }
    bool isOpen() const override { return descriptor_ >= 0; }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return static_cast<long>(position_); }
    long length() override;
    void truncate(long length) override;

private:
    bool Fail(const char* what);
    bool WriteAt(off_t offset, const char* data, std::size_t size);
    std::size_t ReadAt(off_t offset, char* data, std::size_t size);
    // Moves count bytes from one offset to another; the ranges may overlap.
    void Move(off_t from, off_t to, off_t count);

    int descriptor_;
    std::string name_;
    off_t position_ = 0;
    std::string error_;
};

}  // namespace cadenzor::tagger
