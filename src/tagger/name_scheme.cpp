#include "tagger/name_scheme.h"

#include <algorithm>

namespace cadenzor::tagger {
namespace {

constexpr std::size_t kNoEnd = std::string::npos;

// What a letter's field may hold: a run of minDigits..maxDigits digits,
// taken as long as the rest of the scheme allows; or, for maxDigits 0, any
// text within one level, taken as short as the rest allows.
struct SchemeLetter {
    char letter;
    std::size_t minDigits;
    std::size_t maxDigits;
    std::optional<TagField> field;
};

constexpr SchemeLetter kLetters[] = {
    {'A', 0, 0, TagField::Artist}, {'L', 0, 0, TagField::Album}, {'N', 1, 3, TagField::Track},
    {'T', 0, 0, TagField::Title},  {'Y', 4, 4, TagField::Year},  {'C', 0, 0, TagField::Comment},
    {'G', 0, 0, TagField::Genre},  {'X', 0, 0, std::nullopt},
};

const SchemeLetter* FindLetter(char c) {
    const auto* found = std::find_if(std::begin(kLetters), std::end(kLetters),
                                     [c](const SchemeLetter& l) { return l.letter == c; });
    return found == std::end(kLetters) ? nullptr : found;
}

// Facts about the joined parts that every step asks for at every position.
struct NameText {
    explicit NameText(std::string_view joined)
        : text(joined), levelEnd(joined.size() + 1), digitRun(joined.size() + 1) {
        const std::size_t n = text.size();
        levelEnd[n] = n;
        digitRun[n] = 0;
        for (std::size_t p = n; p-- > 0;) {
            levelEnd[p] = text[p] == '/' ? p : levelEnd[p + 1];
            digitRun[p] = text[p] >= '0' && text[p] <= '9' ? digitRun[p + 1] + 1 : 0;
        }
    }
    std::string_view text;
    std::vector<std::size_t> levelEnd;  // the first "/" at or after a position, or the end
    std::vector<std::size_t> digitRun;  // how many digits start at a position
};

// For each start position, where the step ends in the first match a
// backtracking matcher would find: its most wanted end from which the rest
// of the scheme can still finish the text (restFinishes), or kNoEnd.
std::vector<std::size_t> FirstEnds(const NameScheme::Step& step, const NameText& name,
                                   const std::vector<bool>& restFinishes) {
    const std::size_t n = name.text.size();
    std::vector<std::size_t> ends(n + 1, kNoEnd);
    const SchemeLetter* letter = step.letter != 0 ? FindLetter(step.letter) : nullptr;
    if (letter == nullptr) {
        for (std::size_t p = 0; p < n; ++p) {
            if (name.text[p] == step.literal && restFinishes[p + 1]) ends[p] = p + 1;
        }
    } else if (letter->maxDigits > 0) {
        for (std::size_t p = 0; p < n; ++p) {
            // minDigits is at least 1, so the count never wraps.
            for (std::size_t length = std::min(letter->maxDigits, name.digitRun[p]);
                 length >= letter->minDigits; --length) {
                if (restFinishes[p + length]) {
                    ends[p] = p + length;
                    break;
                }
            }
        }
    } else {
        // The shortest non-empty text: the nearest position after p from
        // which the rest finishes, if no "/" comes first.
        std::size_t nearest = kNoEnd;
        for (std::size_t p = n; p-- > 0;) {
            if (restFinishes[p + 1]) nearest = p + 1;
            if (nearest != kNoEnd && nearest <= name.levelEnd[p] && name.text[p] != '/') ends[p] = nearest;
        }
    }
    return ends;
}

}  // namespace

NameScheme::NameScheme(std::vector<Step> steps, std::size_t levels)
    : steps_(std::move(steps)), levels_(levels) {}

std::optional<NameScheme> NameScheme::Parse(std::string_view scheme) {
    std::vector<Step> steps;
    std::size_t levels = 1;
    bool levelEmpty = true;
    bool anyLetter = false;
    for (const char c : scheme) {
        if (c == '\\') {
            if (levelEmpty) return std::nullopt;
            steps.push_back({0, '/'});
            ++levels;
            levelEmpty = true;
            continue;
        }
        levelEmpty = false;
        const bool isLetter = FindLetter(c) != nullptr;
        anyLetter = anyLetter || isLetter;
        steps.push_back(isLetter ? Step{c, 0} : Step{0, c});
    }
    if (levelEmpty || !anyLetter) return std::nullopt;
    return NameScheme(std::move(steps), levels);
}

// The match is the one a backtracking matcher finds first, with earlier
// fields choosing before later ones; but instead of trying the rest again
// for every choice, the ends of each step are worked out once, from the last
// step back, so the time grows with steps times name length.
std::optional<TagValues> NameScheme::Match(const std::vector<std::string>& pathParts) const {
    if (pathParts.size() < levels_) return std::nullopt;
    const std::size_t first = pathParts.size() - levels_;
    std::string joined = pathParts[first];
    for (std::size_t i = first + 1; i < pathParts.size(); ++i) joined += '/' + pathParts[i];
    const NameText name(joined);

    std::vector<std::vector<std::size_t>> ends(steps_.size());
    std::vector<bool> finishes(joined.size() + 1, false);
    finishes[joined.size()] = true;
    for (std::size_t k = steps_.size(); k-- > 0;) {
        ends[k] = FirstEnds(steps_[k], name, finishes);
        std::transform(ends[k].begin(), ends[k].end(), finishes.begin(),
                       [](std::size_t end) { return end != kNoEnd; });
    }
    if (!finishes[0]) return std::nullopt;

    TagValues values;
    std::size_t at = 0;
    for (std::size_t k = 0; k < steps_.size(); ++k) {
        const std::size_t end = ends[k][at];
        if (steps_[k].letter != 0) {
            if (const auto field = FindLetter(steps_[k].letter)->field)
                values[*field] = joined.substr(at, end - at);
        }
        at = end;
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
