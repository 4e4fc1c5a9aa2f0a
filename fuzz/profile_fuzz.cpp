// Fuzzes the INI text logic: any text must survive parsing byte for byte,
// and a write of a well-formed key must read back as the reader cuts it
// without disturbing the other keys.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/posix/profile_text.h"

namespace {

// Names and values that a line can hold as such: no line breaks, a section
// name without "]", a key without "=" that does not look like a header or
// a comment.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

bool UsableKey(const std::string& key) {
    std::size_t first = key.find_first_not_of(" \t");
    if (key.find('=') != std::string::npos) return false;
    return first == std::string::npos || (key[first] != '[' && key[first] != ';');
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = OneLine(input.ConsumeRandomLengthString(40));
    const std::string key = OneLine(input.ConsumeRandomLengthString(40));
    const std::string value = OneLine(input.ConsumeRandomLengthString(300));
    const std::string otherKey = input.ConsumeRandomLengthString(40);
    const std::size_t buffer = input.ConsumeIntegralInRange<std::size_t>(0, 400);
    const std::string text = input.ConsumeRemainingBytesAsString();

    cadenzor::posix::ProfileText profile(text);
    Check(profile.Text() == text);
    Check(profile.Get(section, key, buffer).size() + 1 <= std::max<std::size_t>(buffer, 1));

    if (section.find(']') != std::string::npos || !UsableKey(key)) return 0;
    const std::string otherBefore = profile.Get(section, otherKey, 255);
    const bool sameKey = cadenzor::posix::ProfileText("[s]\r\n" + key + "=1\r\n").Get("s", otherKey, 255) == "1";

    profile.Set(section, key, value);
    cadenzor::posix::ProfileText reread(profile.Text());
    Check(reread.Get(section, key, buffer) == cadenzor::posix::ProfileValueAsRead(value, buffer));
    if (!sameKey) Check(reread.Get(section, otherKey, 255) == otherBefore);
    Check(!reread.Set(section, key, value));
    return 0;
}
