#pragma once

// Output to a file descriptor, for the small programs that are handed their
// standard descriptors rather than streams.

#include <ostream>
#include <streambuf>
#include <string_view>

namespace cadenzor::posix {

// Writes all of a text, again after an interruption by a signal; false when
// the descriptor takes no more.
bool WriteAll(int fd, std::string_view text);

// Passes every character straight on, so that what goes to two descriptors
// keeps its order.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    int fd_;
};

// A std::ostream over a descriptor, which it does not close.
class DescriptorStream : private DescriptorBuffer, public std::ostream {
public:
    explicit DescriptorStream(int fd) : DescriptorBuffer(fd), std::ostream(static_cast<DescriptorBuffer*>(this)) {}
};

}  // namespace cadenzor::posix
