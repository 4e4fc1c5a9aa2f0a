#pragma once

// The tags the tagger reads and writes, whatever the file's format: the
// seven its switches set, and those --fromfile carries besides.

#include <map>
#include <string>
#include <string_view>

namespace cadenzor::tagger {

enum class TagField {
    Title,
    Artist,
    Album,
    Year,
    Track,
    Genre,
    Comment,
    // Only from a source file's tags:
    AlbumArtist,
    Composer,
    TrackTotal,
    Disc,
    DiscTotal,
};

// Only the fields that are known; a field that is absent is left as the
// file has it.
using TagValues = std::map<TagField, std::string>;

// Whether a text is a number: digits only, at least one.
bool IsNumber(std::string_view text);

// Adds the fields of `from` that `into` lacks: the values already in `into`
// win.
void FillMissing(TagValues& into, const TagValues& from);

// Values as they are written: track and disc numbers and totals without
// leading zeros (and dropped when they are no numbers), a genre number or
// name of the list in the list's spelling, blanks trimmed, empty values
// dropped.
TagValues Normalised(const TagValues& values);

}  // namespace cadenzor::tagger
