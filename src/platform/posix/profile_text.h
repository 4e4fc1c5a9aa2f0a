#pragma once

// The text of a private-profile (INI) file and the two operations the
// Windows calls perform on it, without any file access, so that the same
// logic serves the POSIX platform, the fuzzer and table-driven tests.
//
// Reading, as GetPrivateProfileStringA does: sections and keys match without
// regard to (ASCII) case and with the blanks around them ignored; only the
// first section of a name and the first key of a name in it count; the value
// loses the blanks around it and then one pair of enclosing single or double
// quotes, and is cut to the buffer (bufferSize - 1 bytes, never splitting a
// UTF-8 sequence, since UTF-8 is the code page here). A missing section or
// key reads as the empty text.
//
// Writing, as WritePrivateProfileStringA does: an existing key's line becomes
// "key=value" (the key keeps the spelling found in the file); a new key is
// inserted at the end of its section, after its last line that is not blank
// (comments included), so that blank lines between sections stay between
// them; a new section is appended to the end of the text as "[section]"
// followed by the key line. Every other line keeps its
// bytes, blank lines and comments included: unlike Wine, which drops blank
// lines and adds one before every header when it rewrites a file, we follow
// Windows' in-place editing and never add, drop or move a blank line. Lines
// that are written get CR LF; a last line without a line end gets CR LF when
// something is added behind it.
//
// Lines are split at LF; a CR before it belongs to the line end. A line whose
// first non-blank character is "[" is a section header (its name runs to the
// first "]"), one starting with ";" is a comment, and any other line holding
// "=" is a key line. Other lines are kept but never match.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::posix {

class ProfileText {
public:
    explicit ProfileText(std::string_view text = {});

    std::string Get(std::string_view section, std::string_view key, std::size_t bufferSize) const;
    // True when the text changed; setting a key to the value it already has
    // changes nothing.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

private:
    enum class Kind { Other, Header, Key };
    struct Line {
        std::string content;  // without the line end
        std::string end;      // "\r\n", "\n" or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name;     // section or key name, trimmed, lower case
        std::string keyText;  // the key as spelt in the file, trimmed
        std::string value;    // the text after "=", trimmed of blanks
    };

    static Line Classify(std::string content, std::string end, bool firstLine);
    // The header line of the first section of that name, or npos.
    std::size_t FindSection(const std::string& lowerSection) const;
    // One past the last line of the section whose header is at headerIndex.
    std::size_t SectionEnd(std::size_t headerIndex) const;
    std::size_t FindKey(std::size_t headerIndex, const std::string& lowerKey) const;
    void Insert(std::size_t index, std::string content);

    std::vector<Line> lines_;
};

// The value as the reader returns it (blanks and one pair of enclosing
// quotes dropped), cut to bufferSize - 1 bytes at a UTF-8 boundary.
std::string ProfileValueAsRead(std::string_view storedValue, std::size_t bufferSize);

}  // namespace cadenzor::posix
