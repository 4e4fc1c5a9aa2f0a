#pragma once

// A digest of text given in parts: its length and 64-bit FNV-1a hash,
// enough to tell two texts apart that nobody made alike on purpose; not a
// defence against anybody.

#include <cstdint>
#include <string>
#include <string_view>

namespace cadenzor {

class TextDigest {
public:
    TextDigest& Add(std::string_view part);
    // "<length>-<16 lower-case hex digits>".
    std::string Text() const;

private:
    std::uint64_t hash_ = 1469598103934665603ULL;
    std::size_t length_ = 0;
};

}  // namespace cadenzor
