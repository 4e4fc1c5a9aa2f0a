#include "tagger/name_scheme.h"

#include <algorithm>
#include <regex>

namespace cadenzor::tagger {
namespace {

struct SchemeLetter {
    char letter;
    const char* group;  // what the letter's part may hold
    std::optional<TagField> field;
};

// Parts are joined with "/", which no file or folder name holds, so a field
// never reaches into the next level.
constexpr SchemeLetter kLetters[] = {
    {'A', "([^/]+?)", TagField::Artist},    {'L', "([^/]+?)", TagField::Album},
    {'N', "([0-9]{1,3})", TagField::Track}, {'T', "([^/]+?)", TagField::Title},
    {'Y', "([0-9]{4})", TagField::Year},    {'C', "([^/]+?)", TagField::Comment},
    {'G', "([^/]+?)", TagField::Genre},     {'X', "([^/]+?)", std::nullopt},
};

const SchemeLetter* FindLetter(char c) {
    const auto* found = std::find_if(std::begin(kLetters), std::end(kLetters),
                                     [c](const SchemeLetter& l) { return l.letter == c; });
    return found == std::end(kLetters) ? nullptr : found;
}

std::string Escaped(char c) {
    static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}";
    return kSpecial.find(c) == std::string_view::npos ? std::string(1, c) : std::string{'\\', c};
}

}  // namespace

NameScheme::NameScheme(std::string pattern, std::vector<char> letters, std::size_t levels)
    : pattern_(std::move(pattern)), letters_(std::move(letters)), levels_(levels) {}

std::optional<NameScheme> NameScheme::Parse(std::string_view scheme) {
    std::string pattern;
    std::vector<char> letters;
    std::size_t levels = 1;
    bool levelEmpty = true;
    for (const char c : scheme) {
        if (c == '\\') {
            if (levelEmpty) return std::nullopt;
            pattern += '/';
            ++levels;
            levelEmpty = true;
            continue;
        }
        levelEmpty = false;
        if (const SchemeLetter* letter = FindLetter(c)) {
            pattern += letter->group;
            letters.push_back(c);
        } else {
            pattern += Escaped(c);
        }
    }
    if (levelEmpty || letters.empty()) return std::nullopt;
    return NameScheme(std::move(pattern), std::move(letters), levels);
}

std::optional<TagValues> NameScheme::Match(const std::vector<std::string>& pathParts) const {
    if (pathParts.size() < levels_) return std::nullopt;
    const std::size_t first = pathParts.size() - levels_;
    std::string joined = pathParts[first];
    for (std::size_t i = first + 1; i < pathParts.size(); ++i) joined += '/' + pathParts[i];
    std::smatch groups;
    if (!std::regex_match(joined, groups, std::regex(pattern_))) return std::nullopt;
    TagValues values;
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        const auto field = FindLetter(letters_[i])->field;
        if (field) values[*field] = groups[i + 1].str();
    }
    return Normalised(values);
}

std::vector<std::string> PathParts(const std::string& posixPath) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= posixPath.size()) {
        const auto end = std::min(posixPath.find('/', start), posixPath.size());
        if (end > start) parts.push_back(posixPath.substr(start, end - start));
        start = end + 1;
    }
    if (!parts.empty()) {
        std::string& name = parts.back();
        const auto dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0) name.erase(dot);
    }
    return parts;
}

}  // namespace cadenzor::tagger
