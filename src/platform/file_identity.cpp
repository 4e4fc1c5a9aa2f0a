#include "platform/file_identity.h"

#include <vector>

#include "base/text_helpers.h"

namespace cadenzor {

namespace {

// The path's names; empty names (doubled or trailing separators) and "."
// name nothing of their own.
std::vector<std::string> NamesOf(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".") names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

// The path of the first count names. A drive ("Z:") or a leading separator
// keeps its root form.
std::string Joined(const std::vector<std::string>& names, std::size_t count, bool fromRoot) {
    std::string path = fromRoot ? "\\" : "";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) path += '\\';
        path += names[i];
    }
    if (count == 1 && path.size() == 2 && path[1] == ':') path += '\\';
    return path;
}

}  // namespace

FileIdentity IdentityOf(Platform& platform, const std::string& windowsPath) {
    const std::vector<std::string> names = NamesOf(windowsPath);
    const bool fromRoot = !windowsPath.empty() && (windowsPath[0] == '\\' || windowsPath[0] == '/');
    FileIdentity identity;
    for (std::size_t count = names.size(); count > 0 || fromRoot; --count) {
        if (const std::optional<FileId> id = platform.ExistingFileId(Joined(names, count, fromRoot))) {
            identity.nearest = *id;
            identity.anchored = true;
            for (std::size_t i = count; i < names.size(); ++i) {
                if (!identity.rest.empty()) identity.rest += '\\';
                identity.rest += LowerAscii(names[i]);
            }
            return identity;
        }
        if (count == 0) break;
    }
    identity.rest = LowerAscii(windowsPath);
    return identity;
}

}  // namespace cadenzor
