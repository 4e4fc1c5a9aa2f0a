/*
 * Cleans tag values and merges sets of them. Normalised trims spaces and tabs and drops empty
 * values. It keeps track and disc numbers and totals only when they are all digits, and strips
 * their leading zeros. It also puts a genre into the genre list's spelling. FillMissing adds only
 * the fields the target lacks.
 */
#include "tagger/tag_values.h"

#include <algorithm>
#include <cctype>

#include "genres/genre_list.h"

namespace cadenzor::tagger {
namespace {

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::string WithoutLeadingZeros(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    // "007" gives "7", and "000" gives "0" rather than an empty string.
    return first == std::string::npos ? "0" : digits.substr(first);
}

bool IsCount(TagField field) {
    return field == TagField::Track || field == TagField::TrackTotal || field == TagField::Disc ||
           field == TagField::DiscTotal;
}

}  // namespace

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

void FillMissing(TagValues& into, const TagValues& from) { into.insert(from.begin(), from.end()); }

TagValues Normalised(const TagValues& values) {
    TagValues result;
    for (const auto& [field, raw] : values) {
        std::string value = Trimmed(raw);
        if (value.empty()) continue;
        const bool numeric = IsNumber(value);
        if (IsCount(field)) {
            if (!numeric) continue;
            value = WithoutLeadingZeros(value);
        }
        if (field == TagField::Genre) {
            // A number or a name of the list, in the list's spelling.
            const int number = numeric && value.size() <= 3 ? std::stoi(value) : GenreNumber(value);
            if (number >= 0 && number < kGenreCount) value = GenreName(number);
        }
        result[field] = value;
    }
    return result;
}

}  // namespace cadenzor::tagger
