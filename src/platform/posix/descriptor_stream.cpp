/*
 * Sends stream output straight to a file descriptor with no buffer of its own, repeating writes
 * that are cut short or interrupted by a signal.
 */
#include "platform/posix/descriptor_stream.h"

#include <unistd.h>

#include <cerrno>

namespace cadenzor::posix {

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        // A write that returns zero counts as failure, so the loop cannot spin forever.
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    // An eof argument is only a flush request, and with nothing buffered it succeeds.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return WriteAll(fd_, {&one, 1}) ? c : traits_type::eof();
}

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize count) {
    return WriteAll(fd_, {text, static_cast<std::size_t>(count)}) ? count : 0;
}

}  // namespace cadenzor::posix
