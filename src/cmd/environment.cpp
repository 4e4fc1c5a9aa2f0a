/*
 * Holds the interpreter's variables in the order they were added, with names compared without
 * regard to case and PATH kept in Windows form. FromPosix loads the process block and converts
 * PATH. Set enforces a per-value character limit and a total block size tracked in blockBytes_.
 * PosixBlock builds the "NAME=value" list for POSIX processes and caches it until the next
 * successful Set.
 */
#include "cmd/environment.h"

#include <algorithm>

#include "cmd/cmd_text.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

// Empty parts are kept: "a::b" gives "a", "" and "b", and empty text gives one empty part.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A variable's share of the environment block: "NAME=value" and its NUL.
std::size_t EntryBytes(std::string_view name, std::string_view value) {
    // "A" with value "bc" takes 1 + 2 + 2 = 5 bytes.
    return name.size() + value.size() + 2;
}

// UTF-8 characters: every byte that does not continue a sequence.
std::size_t Characters(std::string_view text) {
    // The two bytes of "é" count as one character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string WindowsSearchPath(std::string_view posixPath) {
    std::string result;
    // Empty folders are skipped, so "/bin::/usr/bin" gives two entries.
    for (const std::string& folder : SplitAt(posixPath, ':')) {
        if (folder.empty()) continue;
        if (!result.empty()) result += ';';
        result += posix::ToWindowsPath(folder);
    }
    return result;
}

std::vector<std::string> PosixFolders(std::string_view windowsPath) {
    std::vector<std::string> folders;
    for (std::string folder : SplitAt(windowsPath, ';')) {
        // Windows 9x scripts quote a folder with blanks in it.
        std::erase(folder, '"');
        if (folder.empty()) continue;
        // Folders that ToPosixPath cannot map are dropped.
        if (auto mapped = posix::ToPosixPath(folder)) folders.push_back(std::move(*mapped));
    }
    return folders;
}

Environment Environment::FromPosix(const char* const* block) {
    Environment environment;
    for (; block != nullptr && *block != nullptr; ++block) {
        const std::string_view entry = *block;
        const std::size_t equals = entry.find('=');
        // Entries without '=' or with an empty name are skipped. Duplicate names are both kept,
        // and Get finds the first.
        if (equals == std::string_view::npos || equals == 0) continue;
        const std::string_view name = entry.substr(0, equals);
        std::string value(entry.substr(equals + 1));
        // Only an exactly uppercase "PATH" is converted while loading.
        if (name == "PATH") value = WindowsSearchPath(value);
        environment.blockBytes_ += EntryBytes(name, value);
        environment.variables_.emplace_back(std::string(name), std::move(value));
    }
    return environment;
}

std::optional<std::string> Environment::Get(std::string_view name) const {
    for (const auto& [key, value] : variables_) {
        if (SameWord(key, name)) return value;
    }
    return std::nullopt;
}

SetResult Environment::Set(std::string_view name, std::string value) {
    // The length is checked before anything changes, so a value that is too long leaves the
    // variable as it was.
    if (Characters(value) > kMaxValueCharacters) return SetResult::ValueTooLong;
    const auto it = std::find_if(variables_.begin(), variables_.end(),
                                 [name](const auto& variable) { return SameWord(variable.first, name); });
    const std::size_t oldBytes = it == variables_.end() ? 0 : EntryBytes(it->first, it->second);
    // An empty value removes the variable, so it adds no bytes. An existing variable keeps the
    // case of its first name.
    const std::size_t newBytes =
        value.empty() ? 0 : EntryBytes(it == variables_.end() ? name : std::string_view(it->first), value);
    const std::size_t total = blockBytes_ - oldBytes + newBytes;
    // A change that does not grow the block succeeds even when the total is over the limit, so a
    // full environment can still shrink or lose variables.
    if (total > kMaxEnvironmentBytes && newBytes > oldBytes) return SetResult::EnvironmentFull;
    blockBytes_ = total;
    posixBlock_.reset();
    if (it == variables_.end()) {
        if (!value.empty()) variables_.emplace_back(std::string(name), std::move(value));
    } else if (value.empty()) {
        variables_.erase(it);
    } else {
        it->second = std::move(value);
    }
    return SetResult::Done;
}

std::vector<std::string> Environment::PosixSearchPath() const {
    return PosixFolders(Get("PATH").value_or(""));
}

const std::vector<std::string>& Environment::PosixBlock() const {
    if (posixBlock_) return *posixBlock_;
    std::vector<std::string> block;
    block.reserve(variables_.size());
    for (const auto& [name, value] : variables_) {
        // PATH is found here without regard to case and written as its POSIX folders joined with
        // ':'.
        if (SameWord(name, "PATH")) {
            std::string joined;
            for (const std::string& folder : PosixFolders(value)) {
                if (!joined.empty()) joined += ':';
                joined += folder;
            }
            block.push_back("PATH=" + joined);
        } else {
            block.push_back(name + "=" + value);
        }
    }
    // The returned reference stays valid until the next successful Set resets the cache.
    return posixBlock_.emplace(std::move(block));
}

}  // namespace cadenzor::cmd
