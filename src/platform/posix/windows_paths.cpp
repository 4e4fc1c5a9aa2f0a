/*
 * Converts paths between Windows form, where drive Z: stands for the POSIX root, and POSIX form,
 * by swapping separators and adding or dropping "Z:". ToPosixPath and ToWindowsPath do the
 * converting, while DisplayPath, ParseTypedPath and ResolveTypedFolder build on them for what a
 * person reads or types. IsFaithfulPosixPath walks a POSIX path one UTF-8 sequence at a time to
 * judge whether it survives that trip unchanged.
 */
#include "platform/posix/windows_paths.h"

#include <algorithm>
#include <cctype>

namespace cadenzor::posix {

namespace {

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsDriveLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The length of the UTF-8 sequence at pos, or 0 when it is not one.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // A byte below 0x80 is ASCII and stands alone.
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 up would
    // lie beyond 0x10FFFF, so the ranges leave them out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // A sequence must be the shortest form: E0 80 80 decodes to 0, below 0x800, and is refused as
    // overlong.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF || code == 0xFFFD) return 0;
    return length;
}

bool IsHomePrefix(const std::string& text) {
    return !text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '\\' || text[1] == '/');
}

}  // namespace

bool IsFaithfulPosixPath(const std::string& posixPath) {
    for (std::size_t pos = 0; pos < posixPath.size();) {
        if (posixPath[pos] == '\\') return false;
        const std::size_t length = Utf8SequenceAt(posixPath, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string DisplayPath(const std::string& windowsPath) {
    return ToPosixPath(windowsPath).value_or(windowsPath);
}

std::string ParseTypedPath(const std::string& typedText, const std::string& homeFolder) {
    if (IsHomePrefix(typedText)) {
        // A home that is not absolute would give a path off drive Z:, so the "~" text is then kept
        // as typed.
        if (homeFolder.empty() || homeFolder[0] != '/') return typedText;
        std::string home = homeFolder;
        while (home.size() > 1 && home.back() == '/') home.pop_back();
        if (home == "/") home.clear();
        return ToWindowsPath(home + Slashes(typedText.substr(1)));
    }
    const bool posixForm = !typedText.empty() && (typedText[0] == '/' || typedText[0] == '\\');
    if (posixForm) return ToWindowsPath(Slashes(typedText));
    return typedText;
}

std::optional<std::string> ResolveTypedFolder(const std::string& folderText, const std::string& homeFolder) {
    const std::string path = ParseTypedPath(folderText, homeFolder);
    // Only an absolute Z: path is accepted, so "C:\x" and relative text both give nothing.
    if (IsDrivePathAt(path, 0) && (path[0] == 'Z' || path[0] == 'z')) return path;
    return std::nullopt;
}

bool IsDrivePathAt(const std::string& text, std::size_t pos) {
    return pos + 2 < text.size() && IsDriveLetter(text[pos]) && text[pos + 1] == ':' &&
           (text[pos + 2] == '\\' || text[pos + 2] == '/');
}

std::optional<std::string> ToPosixPath(const std::string& windowsPath) {
    if (windowsPath.size() >= 2 && IsDriveLetter(windowsPath[0]) && windowsPath[1] == ':') {
        if (windowsPath[0] != 'Z' && windowsPath[0] != 'z') return std::nullopt;
        std::string rest = Slashes(windowsPath.substr(2));
        // "Z:" alone and "Z:name" both mean the root here: the personality
        // keeps no current folder per drive.
        if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
        return rest;
    }
    return Slashes(windowsPath);
}

std::string ToWindowsPath(const std::string& posixPath) {
    std::string path = posixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    // Only an absolute path gets the drive, so "a/b" becomes "a\b" and stays relative.
    if (!path.empty() && path[0] == '\\') path.insert(0, "Z:");
    return path;
}

}  // namespace cadenzor::posix
