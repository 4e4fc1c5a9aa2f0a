/*
 * Splits INI text into lines that keep their exact bytes and line end, each tagged with a kind, a
 * lowercased trimmed name and, for key lines, the key's spelling and trimmed value. FindSection
 * takes the first header of a name, SectionEnd runs to the next header, and FindKey searches
 * between the two. Get passes the found value through ProfileValueAsRead, Set rewrites one line or
 * inserts new ones through Insert, and Text joins every content and end, so untouched lines come
 * back byte for byte.
 */
#include "platform/posix/profile_text.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace cadenzor::posix {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanksAndTabs(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    return LowerAscii(std::string(text));
}

std::string Joined(std::string_view a, std::string_view b, std::string_view c) {
    std::string text;
    text.reserve(a.size() + b.size() + c.size());
    text.append(a).append(b).append(c);
    return text;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string ProfileValueAsRead(std::string_view storedValue, std::size_t bufferSize) {
    std::string_view value = TrimBlanksAndTabs(storedValue);
    // Quotes come off only when the trimmed value has two or more characters and ends with the
    // quote it starts with: 'a' gives a, while 'a" and a lone quote stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // Checked before the cut, since bufferSize - 1 would wrap around for zero.
    if (bufferSize == 0) return {};
    std::size_t cut = std::min(value.size(), bufferSize - 1);
    while (cut > 0 && cut < value.size() && IsUtf8Continuation(value[cut])) --cut;
    return std::string(value.substr(0, cut));
}

ProfileText::ProfileText(std::string_view text) {
    // Text ending in LF yields no empty last line, and empty text yields no lines: "a\nb" gives
    // "a" with end "\n" and "b" with end "".
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        std::string content(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
        std::string end;
        if (lf != std::string_view::npos) {
            end = "\n";
            // Only a CR just before LF joins the line end; a CR elsewhere stays in the content.
            if (!content.empty() && content.back() == '\r') {
                content.pop_back();
                end = "\r\n";
            }
        }
        lines_.push_back(Classify(std::move(content), std::move(end), lines_.empty()));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
}

ProfileText::Line ProfileText::Classify(std::string content, std::string end, bool firstLine) {
    Line line;
    std::string_view body = content;
    // The BOM is skipped only for classifying; content keeps it, so Text writes it back.
    if (firstLine && body.starts_with(kUtf8Bom)) body.remove_prefix(kUtf8Bom.size());
    body = TrimBlanksAndTabs(body);
    if (body.starts_with('[')) {
        std::string_view name = body.substr(1);
        name = name.substr(0, name.find(']'));
        line.kind = Kind::Header;
        line.name = Lower(TrimBlanksAndTabs(name));
    } else if (!body.starts_with(';')) {
        std::size_t equals = body.find('=');
        if (equals != std::string_view::npos) {
            line.kind = Kind::Key;
            line.keyText = std::string(TrimBlanksAndTabs(body.substr(0, equals)));
            line.name = Lower(line.keyText);
            line.value = std::string(TrimBlanksAndTabs(body.substr(equals + 1)));
        }
    }
    line.content = std::move(content);
    line.end = std::move(end);
    return line;
}

std::size_t ProfileText::FindSection(const std::string& lowerSection) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Header && lines_[i].name == lowerSection) return i;
    }
    return std::string::npos;
}

std::size_t ProfileText::SectionEnd(std::size_t headerIndex) const {
    std::size_t i = headerIndex + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Header) ++i;
    return i;
}

// Keys are sought only in the first section of a name, so keys in a later section of the same name
// are never found.
std::size_t ProfileText::FindKey(std::size_t headerIndex, const std::string& lowerKey) const {
    std::size_t end = SectionEnd(headerIndex);
    for (std::size_t i = headerIndex + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && lines_[i].name == lowerKey) return i;
    }
    return std::string::npos;
}

std::string ProfileText::Get(std::string_view section, std::string_view key, std::size_t bufferSize) const {
    std::size_t header = FindSection(Lower(TrimBlanksAndTabs(section)));
    if (header == std::string::npos) return {};
    std::size_t line = FindKey(header, Lower(TrimBlanksAndTabs(key)));
    if (line == std::string::npos) return {};
    return ProfileValueAsRead(lines_[line].value, bufferSize);
}

void ProfileText::Insert(std::size_t index, std::string content) {
    // The line before the new one must end, or the two would merge.
    if (index > 0 && lines_[index - 1].end.empty()) lines_[index - 1].end = kLineEnd;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  Classify(std::move(content), std::string(kLineEnd), index == 0));
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view trimmedKey = TrimBlanksAndTabs(key);
    std::size_t header = FindSection(Lower(TrimBlanksAndTabs(section)));
    // A missing section is appended with the section name as given, untrimmed; on empty text,
    // Set("Main", "Key", "1") gives "[Main]\r\nKey=1\r\n".
    if (header == std::string::npos) {
        Insert(lines_.size(), Joined("[", section, "]"));
        Insert(lines_.size(), Joined(trimmedKey, "=", value));
        return true;
    }
    std::size_t existing = FindKey(header, Lower(trimmedKey));
    if (existing != std::string::npos) {
        Line& line = lines_[existing];
        std::string content = Joined(line.keyText, "=", value);
        // A line that already holds the value, however spaced, stays as it is.
        if (line.value == value || line.content == content) return false;
        // The rewritten line's end becomes CR LF, also for a last line that had none or had LF.
        line = Classify(std::move(content), std::string(kLineEnd), false);
        return true;
    }
    // At the end of the section, before the blank lines that close it.
    std::size_t insertAt = SectionEnd(header);
    while (insertAt > header + 1 && TrimBlanksAndTabs(lines_[insertAt - 1].content).empty()) --insertAt;
    Insert(insertAt, Joined(trimmedKey, "=", value));
    return true;
}

std::string ProfileText::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.content;
        text += line.end;
    }
    return text;
}

}  // namespace cadenzor::posix
