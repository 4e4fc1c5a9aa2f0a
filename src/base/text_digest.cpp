/*
 * Folds each byte in with xor then multiply, so Add("ab") followed by Add("c") digests like
 * Add("abc"); Text prints the length and the hash.
 */
#include "base/text_digest.h"

#include <cstdio>

namespace cadenzor {

TextDigest& TextDigest::Add(std::string_view part) {
    for (const char c : part) {
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ULL;
    }
    length_ += part.size();
    return *this;
}

std::string TextDigest::Text() const {
    char text[48];
    std::snprintf(text, sizeof text, "%zu-%016llx", length_, static_cast<unsigned long long>(hash_));
    return text;
}

}  // namespace cadenzor
