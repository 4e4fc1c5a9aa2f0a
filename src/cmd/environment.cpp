#include "cmd/environment.h"

#include "cmd/cmd_text.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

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

}  // namespace

std::string WindowsSearchPath(std::string_view posixPath) {
    std::string result;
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
        if (auto mapped = posix::ToPosixPath(folder)) folders.push_back(std::move(*mapped));
    }
    return folders;
}

Environment Environment::FromPosix(const char* const* block) {
    Environment environment;
    for (; block != nullptr && *block != nullptr; ++block) {
        const std::string_view entry = *block;
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        const std::string_view name = entry.substr(0, equals);
        std::string value(entry.substr(equals + 1));
        if (name == "PATH") value = WindowsSearchPath(value);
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

void Environment::Set(std::string_view name, std::string value) {
    posixBlock_.reset();
    for (auto it = variables_.begin(); it != variables_.end(); ++it) {
        if (!SameWord(it->first, name)) continue;
        if (value.empty()) {
            variables_.erase(it);
        } else {
            it->second = std::move(value);
        }
        return;
    }
    if (!value.empty()) variables_.emplace_back(std::string(name), std::move(value));
}

std::vector<std::string> Environment::PosixSearchPath() const {
    return PosixFolders(Get("PATH").value_or(""));
}

const std::vector<std::string>& Environment::PosixBlock() const {
    if (posixBlock_) return *posixBlock_;
    std::vector<std::string> block;
    block.reserve(variables_.size());
    for (const auto& [name, value] : variables_) {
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
    return posixBlock_.emplace(std::move(block));
}

}  // namespace cadenzor::cmd
