#pragma once

// File name schemes: a letter code for the parts of a path that hold tags.
// A artist, L album, N track number, T title, Y year, C comment, G genre,
// X a part to disregard; "\" is a folder boundary and every other character
// stands for itself. "A\L\N - T" reads .../Artist/Album/03 - Title.mp3.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tagger/tag_values.h"

namespace cadenzor::tagger {

class NameScheme {
public:
    // Nothing for a scheme that cannot match a path: one without a letter
    // code, or with an empty folder level (a leading, trailing or doubled "\").
    static std::optional<NameScheme> Parse(std::string_view scheme);

    // The tags of a path's last parts (folders, then the file name without
    // its extension), as many as the scheme has levels; nothing when they do
    // not fit the scheme. Parts are matched whole; a track number is one to
    // three digits, a year four.
    std::optional<TagValues> Match(const std::vector<std::string>& pathParts) const;

    // A scheme character: a letter's field, or one that stands for itself
    // ("/" between levels, since parts are matched joined by "/").
    struct Step {
        char letter = 0;  // 0 for a character that stands for itself
        char literal = 0;
    };

private:
    NameScheme(std::vector<Step> steps, std::size_t levels);

    std::vector<Step> steps_;
    std::size_t levels_;
};

// A POSIX path as scheme parts: its folders and its file name without the
// extension.
std::vector<std::string> PathParts(const std::string& posixPath);

}  // namespace cadenzor::tagger
