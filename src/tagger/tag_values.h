#pragma once

// The seven tags the tagger reads and writes, whatever the file's format.

#include <map>
#include <string>
#include <string_view>

namespace cadenzor::tagger {

enum class TagField { Title, Artist, Album, Year, Track, Genre, Comment };

// Only the fields that are known; a field that is absent is left as the
// file has it.
using TagValues = std::map<TagField, std::string>;

// Whether a text is a number: digits only, at least one.
bool IsNumber(std::string_view text);

// Adds the fields of `from` that `into` lacks: the values already in `into`
// win.
void FillMissing(TagValues& into, const TagValues& from);

// Values as they are written: a track number without leading zeros, a
// genre number or name of the list in the list's spelling, blanks trimmed, empty values dropped.
TagValues Normalised(const TagValues& values);

}  // namespace cadenzor::tagger
