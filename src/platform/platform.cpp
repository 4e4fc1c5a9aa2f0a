#include "platform/platform.h"

namespace cadenzor {

std::vector<std::string> Platform::GetPrivateProfileStrings(const std::vector<ProfileKey>& keys,
                                                            std::size_t bufferSize,
                                                            const std::string& file) {
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const ProfileKey& k : keys) values.push_back(GetPrivateProfileString(k.section, k.key, bufferSize, file));
    return values;
}

bool Platform::WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& file) {
    bool ok = true;
    for (const ProfileEntry& e : entries) ok = WritePrivateProfileString(e.section, e.key, e.value, file) && ok;
    return ok;
}

}  // namespace cadenzor
