/*
 * Holds the genre names in ID3v1 number order and answers three lookups from that one table:
 * number to name, name to number, and a sorted copy for the genre box. Name comparisons fold only
 * ASCII A to Z, so other bytes must match exactly. Each lookup reads the constexpr array and
 * changes nothing.
 */
#include "genres/genre_list.h"

#include <algorithm>
#include <array>

namespace cadenzor {
namespace {

// Numbered as the ID3v1 table; 81, 84, 128, 133, 136, 140 and 147 are
// spelt the way the tagger's list has always spelt them.
constexpr std::array<std::string_view, kGenreCount> kGenres{
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    // 80 onwards: Winamp's extensions.
    "Folk",
    "Folk/Rock",
    "National Folk",
    "Swing",
    "Fast-Fusion",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",
    "Avantgarde",
    "Gothic Rock",
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "A capella",
    "Euro-House",
    "Dance Hall",
    "Goa",
    "Drum & Bass",
    "Club House",
    "Hardcore",
    "Terror",
    "Indie",
    "BritPop",
    "NegerPunk",
    "Polsk Punk",
    "Beat",
    "Christian Gangsta",
    "Heavy Metal",
    "Black Metal",
    "Crossover",
    "Contemporary C",
    "Christian Rock",
    "Merengue",
    "Salsa",
    "Thrash Metal",
    "Anime",
    "JPop",
    "SynthPop",
};

// Folds only ASCII capitals; every other byte, including those above 127, is returned unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares case-folded bytes in order, and a prefix sorts first: "Alternative" precedes
// "AlternRock" because 'a' is less than 'r' at their seventh letters.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

}  // namespace

std::string_view GenreName(int number) {
    // Any number outside 0 to 147, such as −1 or 148, gives an empty view.
    if (number < 0 || number >= kGenreCount) return {};
    return kGenres[static_cast<std::size_t>(number)];
}

int GenreNumber(std::string_view name) {
    // Two names are equal when neither sorts before the other, which is equality after case
    // folding; "rock" finds "Rock" at 17.
    const auto equal = [name](std::string_view genre) {
        return !LessIgnoringCase(genre, name) && !LessIgnoringCase(name, genre);
    };
    // A linear search returning the first match; a name matching none gives −1.
    const auto found = std::find_if(kGenres.begin(), kGenres.end(), equal);
    return found == kGenres.end() ? -1 : static_cast<int>(found - kGenres.begin());
}

std::vector<std::string_view> GenreList() {
    std::vector<std::string_view> names(kGenres.begin(), kGenres.end());
    // stable_sort keeps names that are equal ignoring case in their table order, so the list
    // always comes out the same.
    std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace cadenzor
