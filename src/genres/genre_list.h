#pragma once

// The genre names the Options dialog offers: the ID3v1 genres 0 to 147 with
// Winamp's extensions, in the tagger's spellings.

#include <string_view>
#include <vector>

namespace cadenzor {

// By genre number, 0 to 147.
std::string_view GenreName(int number);
inline constexpr int kGenreCount = 148;

// The number of a name, compared without regard to case; -1 for a name
// that is not in the list.
int GenreNumber(std::string_view name);

// All names in case-insensitive alphabetical order, as the genre box lists them.
std::vector<std::string_view> GenreList();

}  // namespace cadenzor
